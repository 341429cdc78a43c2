#include "celular/src/analise/previa.hpp"

#include <algorithm>

#include "celular/src/analise/erro_com_codigo.hpp"
#include "nucleo/src/idioma/traduzir.hpp"
#include "nucleo/src/texto/utf8.hpp"

namespace pelorin {
namespace {

constexpr std::size_t CARACTERES_DO_TRECHO = 120;

ItemPrevia de_conversa(const Conversa& c) {
  ItemPrevia::Conversa p;
  p.titulo = c.titulo;
  p.mensagens = c.mensagens.size();
  const Mensagem* ultima_com_texto = nullptr;
  for (const Mensagem& m : c.mensagens) {
    if (m.data && (!p.ultima || *m.data > *p.ultima)) p.ultima = m.data;
    if (!m.texto.empty()) ultima_com_texto = &m;
    p.anexos += m.anexos.size();
  }
  if (ultima_com_texto) p.trecho = std::string(prefixo_de_caracteres(ultima_com_texto->texto, CARACTERES_DO_TRECHO));
  return p;
}

ItemPrevia de_contato(const Contato& c) {
  std::string detalhe;
  auto juntar = [&detalhe](const std::string& s) {
    if (!detalhe.empty()) detalhe += " \xC2\xB7 ";
    detalhe += s;
  };
  for (const auto& t : c.telefones) juntar(t);
  for (const auto& e : c.emails) juntar(e);
  return ItemPrevia::Contato{c.nome, std::move(detalhe)};
}

ItemPrevia de_chamada(const Chamada& c) {
  return ItemPrevia::Chamada{c.numero, c.nome, c.data, c.sentido, c.duracao_s};
}

// The slice [inicio, inicio + n) of a list, each element turned into an entry.
template <class T, class F>
void fatia(const std::vector<T>& lista, std::uint64_t inicio, std::uint64_t n, F converter,
           std::vector<ItemPrevia>& saida) {
  if (inicio >= lista.size()) return;
  const std::uint64_t fim = inicio + std::min<std::uint64_t>(n, lista.size() - inicio);
  for (std::uint64_t i = inicio; i < fim; ++i) saida.push_back(converter(lista[i]));
}

// The page of one category of `a`, whose entries are `e`.
RespostaPrevia pagina_da_analise(const Analise& a, const EntradasPorCategoria& e, Categoria categoria,
                                 std::uint64_t inicio, std::uint64_t quantos) {
  const std::uint64_t n = std::min(quantos, MAXIMO_DA_PAGINA);
  RespostaPrevia r;
  if (categoria == Categoria::Contatos) {
    r.total = a.contatos.size();
    fatia(a.contatos, inicio, n, de_contato, r.itens);
    return r;
  }
  if (categoria == Categoria::Chamadas) {
    r.total = a.chamadas.size();
    fatia(a.chamadas, inicio, n, de_chamada, r.itens);
    return r;
  }

  // Conversations first, then the files, found through the analysis' positions by category:
  // only the page is looked at.
  const std::vector<std::size_t>& conversas = e.conversas_de(categoria);
  const std::vector<std::size_t>& arquivos = e.arquivos_de(categoria);
  r.total = conversas.size() + arquivos.size();
  fatia(conversas, inicio, n, [&a](std::size_t i) { return de_conversa(a.conversas[i]); }, r.itens);
  const std::uint64_t primeiro_arquivo = inicio > conversas.size() ? inicio - conversas.size() : 0;
  fatia(arquivos, primeiro_arquivo, n - r.itens.size(),
        [&a](std::size_t i) {
          const Arquivo& x = a.arquivos[i];
          return ItemPrevia::Arquivo{i, x.nome, x.pasta, x.tamanho, x.data, x.apagado};
        },
        r.itens);
  return r;
}

}  // namespace

Resultado<RespostaPrevia, std::string> pagina_de_previa(SlotAberta& aberta, Categoria categoria,
                                                        std::uint64_t inicio, std::uint64_t quantos) {
  auto pagina = aberta.ver([&](const FonteCompartilhada* f) -> Resultado<RespostaPrevia, std::string> {
    if (!f) return traduzir("app-nada-aberto");
    return pagina_da_analise(f->analise(), f->entradas(), categoria, inicio, quantos);
  });
  if (!pagina) return erro_para_texto(TravaQuebrada{});
  return std::move(pagina).valor();
}

}  // namespace pelorin
