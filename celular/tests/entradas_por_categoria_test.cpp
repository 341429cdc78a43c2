/*
 * Checks how the entries of an analysis are split by category, first on a small hand-made
 * analysis, then through the preview pages of a stored source. For the pages, seeded analyses are
 * built, a plain walk lists what each category must hold, and every page is compared with the
 * matching slice of that list. Within a category, conversations come before files, and attachments
 * are not listed.
 */
#include "celular/src/comum/entradas_por_categoria.hpp"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "celular/src/analise/previa.hpp"
#include "celular/src/analise/tarefa_analisar.hpp"
#include "celular/tests/apoio/idioma_fixo.hpp"

namespace {

using pelorin::Analise;
using pelorin::Categoria;
using pelorin::ItemPrevia;

// The same seed always builds the same analysis: mt19937's sequence is fixed by the standard, and
// the picks use % rather than a library distribution, whose results may differ between platforms.
// A failure under a traced seed can thus be repeated. About one file in four becomes an
// attachment, so the lists have gaps in their positions.
Analise analise_mista(unsigned semente, std::size_t arquivos, std::size_t conversas) {
  std::mt19937 gerador(semente);
  const Categoria de_arquivo[] = {Categoria::Fotos, Categoria::Mensagens, Categoria::Whatsapp,
                                  Categoria::Gravacoes, Categoria::Arquivos};
  Analise a;
  for (std::size_t i = 0; i < arquivos; ++i) {
    pelorin::Arquivo x;
    x.nome = "a" + std::to_string(i);
    x.categoria = de_arquivo[gerador() % 5];
    x.anexo = gerador() % 4 == 0;
    x.tamanho = i;
    a.arquivos.push_back(std::move(x));
  }
  for (std::size_t i = 0; i < conversas; ++i)
    a.conversas.push_back({"c" + std::to_string(i), {}, gerador() % 2 ? Categoria::Whatsapp : Categoria::Mensagens});
  return a;
}

TEST(EntradasPorCategoria, PosicoesPorCategoriaEmOrdemSemAnexos) {
  Analise a;
  const std::pair<Categoria, bool> itens[] = {{Categoria::Fotos, false},    {Categoria::Whatsapp, true},
                                              {Categoria::Whatsapp, false}, {Categoria::Fotos, false},
                                              {Categoria::Mensagens, true}, {Categoria::Arquivos, false}};
  for (const auto& [c, anexo] : itens) {
    pelorin::Arquivo x;
    x.categoria = c;
    x.anexo = anexo;
    a.arquivos.push_back(x);
  }
  a.conversas = {{"w", {}, Categoria::Whatsapp}, {"m", {}, Categoria::Mensagens}, {"w2", {}, Categoria::Whatsapp}};
  const auto e = pelorin::entradas_por_categoria(a);
  using V = std::vector<std::size_t>;
  // The numbers are positions in the whole vector, not counts within the category. Whatsapp gives
  // only 2, since the file at 1 is an attachment, and Mensagens gives none, since its one file is
  // an attachment too. Conversations are numbered apart, from 0.
  EXPECT_EQ(e.arquivos_de(Categoria::Fotos), (V{0, 3}));
  EXPECT_EQ(e.arquivos_de(Categoria::Whatsapp), (V{2}));
  EXPECT_EQ(e.arquivos_de(Categoria::Mensagens), (V{}));
  EXPECT_EQ(e.arquivos_de(Categoria::Arquivos), (V{5}));
  EXPECT_EQ(e.conversas_de(Categoria::Whatsapp), (V{0, 2}));
  EXPECT_EQ(e.conversas_de(Categoria::Mensagens), (V{1}));
  EXPECT_EQ(e.conversas_de(Categoria::Fotos), (V{}));
}

// The titles (conversations) and positions (files) of the entries of a category, by a plain
// walk over the whole analysis: what every page must be a slice of.
std::vector<std::string> entradas_esperadas(const Analise& a, Categoria c) {
  std::vector<std::string> r;
  for (const auto& conversa : a.conversas)
    if (conversa.categoria == c) r.push_back("conversa " + conversa.titulo);
  // i also advances over attachments and other categories, so the number written is the position
  // in a.arquivos, the same one a page item carries in indice.
  for (std::size_t i = 0; i < a.arquivos.size(); ++i)
    if (a.arquivos[i].categoria == c && !a.arquivos[i].anexo) r.push_back("arquivo " + std::to_string(i));
  return r;
}

// Writes page items in the same form as entradas_esperadas, so both can be compared as lists of
// strings. An item of any other kind adds nothing, which shows as a missing entry if it took the
// place of an expected one.
std::vector<std::string> entradas_da_pagina(const pelorin::RespostaPrevia& p) {
  std::vector<std::string> r;
  for (const ItemPrevia& i : p.itens) {
    if (const auto* x = std::get_if<ItemPrevia::Arquivo>(&i.v)) r.push_back("arquivo " + std::to_string(x->indice));
    else if (const auto* c = std::get_if<ItemPrevia::Conversa>(&i.v)) r.push_back("conversa " + c->titulo);
  }
  return r;
}

class PaginasPelasEntradas : public pelorin::teste::EmPtBr {};

TEST_F(PaginasPelasEntradas, IguaisAUmaVoltaPorTudo) {
  // Pages of every category, from every start, with the entries made as the source is stored.
  for (unsigned semente = 1; semente <= 3; ++semente) {
    SCOPED_TRACE("seed " + std::to_string(semente));
    // Seed 1 has 60 files and no conversations, so its pages hold files alone; seed 3 has 180
    // files and 14 conversations, so pages can cross from one kind to the other.
    const Analise a = analise_mista(semente, 60 * semente, 7 * (semente - 1));
    pelorin::Estado estado;
    {
      pelorin::FonteAberta f;
      f.analise = a;
      ASSERT_TRUE(pelorin::guardar_fonte_aberta(*estado.aberta, std::move(f)).ok());
    }
    for (Categoria c : {Categoria::Fotos, Categoria::Mensagens, Categoria::Whatsapp, Categoria::Gravacoes,
                        Categoria::Arquivos}) {
      const std::vector<std::string> todas = entradas_esperadas(a, c);
      // Goes one past the end on purpose: a start at or after the last entry must still succeed,
      // with no items and the full total.
      for (std::uint64_t inicio = 0; inicio <= todas.size() + 1; ++inicio) {
        for (std::uint64_t quantos : {0u, 1u, 3u, 10u, 600u}) {
          SCOPED_TRACE("category " + std::string(pelorin::chave(c)) + " from " + std::to_string(inicio) + ", " +
                       std::to_string(quantos));
          const auto p = pelorin::pagina_de_previa(*estado.aberta, c, inicio, quantos);
          ASSERT_TRUE(p.ok());
          EXPECT_EQ(p.valor().total, todas.size());
          // Both ends are clamped so the iterators below stay inside the list. With 12 entries,
          // start 10 and 3 asked for, de is 10 and ate is 12: two entries. Start 13 gives 12 and
          // 12, an empty slice.
          const std::size_t de = std::min<std::size_t>(inicio, todas.size());
          const std::size_t ate = std::min<std::size_t>(de + std::min<std::uint64_t>(quantos, 500), todas.size());
          EXPECT_EQ(entradas_da_pagina(p.valor()),
                    std::vector<std::string>(todas.begin() + static_cast<std::ptrdiff_t>(de),
                                             todas.begin() + static_cast<std::ptrdiff_t>(ate)));
        }
      }
    }
  }
}

}  // namespace
