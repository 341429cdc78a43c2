/*
 * Turns the record of a save into JSON text and writes it into the save folder.
 * gravar_relatorio_json builds the whole text first and hands it to gravar_substituindo, so the
 * file is opened only once the content is complete.
 */
#include "celular/src/salvar/relatorio_json.hpp"

#include <fcntl.h>

#include "celular/src/salvar/arquivo_novo.hpp"
#include "nucleo/src/arquivos/descritor.hpp"
#include "nucleo/src/texto/utf8.hpp"

namespace pelorin {

// Adds a member to the object open in `j`, so the caller must have opened one and must close it.
void serializar_arquivos_salvos(EscritorJson& j, const std::vector<ArquivoSalvo>& arquivos) {
  j.chave("arquivos").abrir_lista();
  for (const ArquivoSalvo& a : arquivos) {
    j.abrir_objeto();
    j.campo("caminho", a.caminho).campo("tamanho", a.tamanho).campo("sha256", a.sha256);
    j.campo("conferido_na_origem", a.conferido_na_origem);
    j.fechar_objeto();
  }
  j.fechar_lista();
}

void serializar_problemas(EscritorJson& j, const std::vector<Problema>& problemas) {
  j.chave("problemas").abrir_lista();
  for (const Problema& p : problemas) j.abrir_objeto().campo("item", p.item).campo("motivo", p.motivo).fechar_objeto();
  j.fechar_lista();
}

std::string texto_relatorio_json(const RegistroSalvamento& s) {
  EscritorJson j(2);
  j.abrir_objeto();
  // Path bytes on Linux need not be UTF-8, but JSON text must be, so invalid bytes are replaced.
  j.campo("pasta", utf8_com_substituicao(s.pasta.native()));
  j.campo("relatorio", utf8_com_substituicao(s.relatorio.native()));
  j.campo("aparelho", s.aparelho).campo("inicio", s.inicio).campo("fim", s.fim);
  j.chave("por_categoria").abrir_objeto();
  for (const auto& [categoria, t] : s.por_categoria) {
    j.chave(chave(categoria)).abrir_objeto();
    j.campo("itens", t.itens).campo("arquivos", t.arquivos).campo("bytes", t.bytes);
    j.fechar_objeto();
  }
  j.fechar_objeto();
  serializar_arquivos_salvos(j, s.arquivos);
  serializar_problemas(j, s.problemas);
  j.fechar_objeto();
  return std::move(j).saida();
}

Resultado<void, ErroEs> gravar_substituindo(const std::filesystem::path& caminho, std::string_view conteudo) {
  // A failed open returns here, before the removal below, so whatever stood at the path is not
  // deleted.
  Descritor fd = TENTAR(Descritor::abrir(caminho.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW, 0666));
  auto gravado = fd.escrever_tudo(conteudo);
  // The close counts as part of the write, since some file systems report a write error only then.
  if (gravado) gravado = fd.fechar();
  if (!gravado) {
    (void)fd.fechar();
    // An error of the removal is dropped, so the caller gets the failure that caused it.
    std::error_code ec;
    std::filesystem::remove(caminho, ec);
    return ErroEs(gravado.erro());
  }
  return {};
}

Resultado<void, ErroEs> gravar_relatorio_json(const RegistroSalvamento& s) {
  const std::filesystem::path caminho = s.pasta / NOME_DO_REGISTRO;
  if (!dentro_da_pasta(s.pasta, caminho)) return erro_fora_da_pasta();
  return gravar_substituindo(caminho, texto_relatorio_json(s));
}

}  // namespace pelorin
