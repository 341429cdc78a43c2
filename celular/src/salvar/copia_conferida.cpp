#include "celular/src/salvar/copia_conferida.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "celular/src/salvar/arquivo_novo.hpp"
#include "celular/src/salvar/gravador_com_hash.hpp"
#include "nucleo/src/hash/sha256.hpp"
#include "nucleo/src/idioma/traduzir.hpp"

namespace pelorin {

namespace fs = std::filesystem;

std::optional<std::string> sha256_do_arquivo(const fs::path& caminho, std::vector<char>& buffer) {
  const int fd = ::open(caminho.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  Sha256 hash;
  for (;;) {
    const ssize_t n = ::read(fd, buffer.data(), buffer.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      ::close(fd);
      return std::nullopt;
    }
    if (n == 0) break;
    hash.atualizar(buffer.data(), static_cast<std::size_t>(n));
  }
  ::close(fd);
  return hex_minusculo(hash.terminar());
}

void copiar_e_conferir(Salvamento& s, const Arquivo& arquivo, const fs::path& pasta, AoListar ao_listar) {
  if (!dentro_da_pasta(s.pasta, pasta)) {
    s.anotar_problema(arquivo.nome, traduzir("problema-criar-arquivo", {{"detalhe", erro_fora_da_pasta().texto()}}));
    return;
  }
  auto criado = criar_arquivo_unico(pasta, arquivo.nome);
  if (!criado) {
    s.anotar_problema(arquivo.nome, traduzir("problema-criar-arquivo", {{"detalhe", criado.erro().texto()}}));
    return;
  }
  ArquivoNovo arquivo_novo = std::move(criado).valor();

  GravadorComHash gravador(arquivo_novo.fd(), s.buffer_de_escrita());
  std::optional<ErroEs> falha;
  if (auto copia = s.fonte().copiar(arquivo, gravador); !copia) {
    falha = std::move(copia).erro();
  } else if (auto d = gravador.descarregar(); !d) {
    falha = std::move(d).erro();
  }
  if (falha) {
    const fs::path caminho = arquivo_novo.caminho();
    arquivo_novo = ArquivoNovo({}, -1);  // closes it
    std::error_code ec;
    fs::remove(caminho, ec);
    s.anotar_problema(arquivo.nome, traduzir("problema-leitura-parou", {{"detalhe", falha->texto()}}));
    return;
  }

  CopiaPendente copia;
  copia.nome = arquivo.nome;
  copia.categoria = arquivo.categoria;
  copia.bytes = gravador.bytes();
  copia.escrito = gravador.terminar_hash();
  copia.na_origem = s.fonte().sha256_na_origem(arquivo);
  copia.ao_listar = std::move(ao_listar);
  s.bytes += copia.bytes;
  s.enviar_copia(std::move(arquivo_novo), arquivo.data, std::move(copia));
}

std::optional<fs::path> copiar_e_conferir(Salvamento& s, const Arquivo& arquivo, const fs::path& pasta) {
  std::optional<fs::path> listado;
  copiar_e_conferir(s, arquivo, pasta, [&listado](const fs::path& p) { listado = p; });
  s.concluir_copias();
  return listado;
}

}  // namespace pelorin
