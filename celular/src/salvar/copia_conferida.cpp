#include "celular/src/salvar/copia_conferida.hpp"

#include <fcntl.h>


#include "celular/src/salvar/arquivo_novo.hpp"
#include "celular/src/salvar/gravador_com_hash.hpp"
#include "nucleo/src/hash/sha256.hpp"
#include "nucleo/src/idioma/traduzir.hpp"

namespace pelorin {

namespace fs = std::filesystem;

std::optional<std::string> sha256_do_arquivo(const fs::path& caminho, std::vector<char>& buffer) {
  const auto fd = Descritor::abrir(caminho.c_str(), O_RDONLY);
  if (!fd) return std::nullopt;
  Sha256 hash;
  for (;;) {
    const auto n = fd.valor().ler(buffer.data(), buffer.size());
    if (!n) return std::nullopt;
    if (n.valor() == 0) break;
    hash.atualizar(buffer.data(), n.valor());
  }
  return hex_minusculo(hash.terminar());
}

namespace {

// The reason noted for a copy that Fonte::copiar gave up on: which side failed.
std::string motivo_da_copia_interrompida(const ErroEs& falha_da_fonte, const GravadorComHash& gravador) {
  if (const auto& escrita = gravador.falha_de_escrita())
    return traduzir("problema-gravacao-parou", {{"detalhe", escrita->texto()}});
  // Not as many bytes as listed: the file is not the one the analysis saw.
  if (falha_da_fonte.tipo() == TipoErroEs::OrigemMudou) return traduzir("problema-sha-origem");
  if (gravador.bytes() == 0) return traduzir("problema-origem-ilegivel", {{"detalhe", falha_da_fonte.texto()}});
  return traduzir("problema-leitura-parou", {{"detalhe", falha_da_fonte.texto()}});
}

}  // namespace

Resultado<ArquivoNovo, ErroEs> criar_copia(const fs::path& base, NomesLivres& nomes, const Arquivo& arquivo,
                                           const fs::path& pasta) {
  if (!dentro_da_pasta(base, pasta)) return erro_fora_da_pasta();
  return criar_arquivo_unico(pasta, arquivo.nome, &nomes);
}

bool copiar_e_conferir(Salvamento& s, const Arquivo& arquivo, const fs::path& pasta, AoListar ao_listar,
                       const ProximaCopia* proxima) {
  if (const auto& calada = s.calada()) {
    s.desfazer_criacao();
    s.anotar_problema(arquivo.nome, traduzir("problema-origem-ilegivel", {{"detalhe", calada->texto()}}));
    return true;
  }
  std::optional<ArquivoNovo> adiantado = s.tomar_criacao(arquivo, pasta);
  auto criado = adiantado ? Resultado<ArquivoNovo, ErroEs>(std::move(*adiantado))
                          : criar_copia(s.registro().pasta, s.nomes(), arquivo, pasta);
  if (!criado) {
    s.anotar_problema(arquivo.nome, traduzir("problema-criar-arquivo", {{"detalhe", criado.erro().texto()}}));
    return true;
  }
  ArquivoNovo arquivo_novo = std::move(criado).valor();
  if (!adiantado) s.em_curso(arquivo_novo.caminho());  // one made ahead was told when made
  if (proxima) s.adiantar_criacao(*proxima->arquivo, proxima->pasta);

  GravadorComHash gravador(arquivo_novo.fd(), s.ajuda_da_copia(), arquivo_novo.caminho());
  gravador.interromper_com(s.sinal_de_interrupcao());
  std::optional<std::string> motivo;
  bool calou = false;
  if (auto copia = s.fonte().copiar(arquivo, gravador); !copia) {
    motivo = motivo_da_copia_interrompida(copia.erro(), gravador);
    // The source stopped answering, or left.
    if (origem_fora(copia.erro())) {
      s.origem_calada(copia.erro());
      calou = true;
    }
  } else if (auto d = gravador.descarregar(); !d) {
    motivo = traduzir("problema-gravacao-parou", {{"detalhe", d.erro().texto()}});
  }
  if (motivo) {
    s.descartar(arquivo_novo);
    // A copy stopped by the user's cancel or the program's end is no problem of the item:
    // the save ends too.
    if (!calou && (gravador.interrompido() || s.deve_parar())) return false;
    s.anotar_problema(arquivo.nome, *motivo);
    return true;
  }
  s.fora_de_curso(arquivo_novo.caminho());  // every byte is in the file

  CopiaPendente copia;
  copia.nome = arquivo.nome;
  copia.categoria = arquivo.categoria;
  copia.bytes = gravador.bytes();
  copia.resumo = gravador.encerrar();  // made on the hashing thread while the copies go on
  copia.releitura = gravador.releitura();
  copia.na_origem = s.fonte().sha256_na_origem(arquivo);
  copia.ao_listar = std::move(ao_listar);
  s.enviar_copia(std::move(arquivo_novo), arquivo.data, std::move(copia));
  return true;
}

std::optional<fs::path> copiar_e_conferir(Salvamento& s, const Arquivo& arquivo, const fs::path& pasta) {
  std::optional<fs::path> listado;
  copiar_e_conferir(s, arquivo, pasta, [&listado](const fs::path& p) { listado = p; });
  s.concluir_copias();
  return listado;
}

}  // namespace pelorin
