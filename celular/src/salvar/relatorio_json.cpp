#include "celular/src/salvar/relatorio_json.hpp"

#include <fcntl.h>

#include "celular/src/salvar/arquivo_novo.hpp"
#include "nucleo/src/texto/utf8.hpp"

namespace pelorin {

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

std::string texto_relatorio_json(const Salvamento& s) {
  EscritorJson j(2);
  j.abrir_objeto();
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
  const int fd = ::open(caminho.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0666);
  if (fd < 0) return ErroEs::do_errno();
  ArquivoNovo arquivo(caminho, fd);
  TENTAR(arquivo.escrever_tudo(conteudo));
  return arquivo.fechar();
}

void gravar_relatorio_json(const Salvamento& s) {
  if (!dentro_da_pasta(s.pasta, s.pasta / "relatorio.json")) return;
  (void)gravar_substituindo(s.pasta / "relatorio.json", texto_relatorio_json(s));
}

}  // namespace pelorin
