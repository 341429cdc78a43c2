/*
 * Checks how an open analysis is cut into preview pages, one category at a time. The tests build
 * an Analise by hand, store it in estado_.aberta through abrir, then call pagina_de_previa with a
 * start and a count and compare the total and the items that come back. Storing has to come first,
 * because a page asked for with nothing open is an error. The remaining tests cover the cap on a
 * page's size, the summaries of conversations, contacts and calls, a broken lock, and a page asked
 * for while the source is being read.
 */
#include "celular/src/analise/previa.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <future>

#include "celular/src/analise/tarefa_analisar.hpp"
#include "celular/tests/apoio/idioma_fixo.hpp"
#include "nucleo/src/idioma/traduzir.hpp"

namespace {

using pelorin::Analise;
using pelorin::Arquivo;
using pelorin::Categoria;
using pelorin::Conversa;
using pelorin::ItemPrevia;
using pelorin::Mensagem;
using pelorin::pagina_de_previa;

// The size is taken from a.nome, since nome has already been moved from. It makes tamanho
// predictable: "w0" has size 2.
Arquivo arquivo(Categoria c, std::string nome, bool anexo = false) {
  Arquivo a;
  a.categoria = c;
  a.nome = std::move(nome);
  a.anexo = anexo;
  a.tamanho = a.nome.size();
  return a;
}

Mensagem mensagem(pelorin::Data data, std::string texto, std::vector<std::uint64_t> anexos = {}) {
  Mensagem m;
  m.data = data;
  m.texto = std::move(texto);
  m.anexos = std::move(anexos);
  return m;
}

// Holds one Estado per test, so what one test opens or breaks does not reach the next. The
// expected error "Nada aberto." is Portuguese and relies on the language of the base fixture.
class Previa : public pelorin::teste::EmPtBr {
 protected:
  // The source may be null, as most pages here are built from the analysis alone. A failed
  // ASSERT_TRUE leaves only this helper, not the test that called it.
  void abrir(Analise a, std::unique_ptr<pelorin::Fonte> fonte = nullptr) {
    pelorin::FonteAberta f;
    f.analise = std::move(a);
    f.fonte = std::move(fonte);
    ASSERT_TRUE(pelorin::guardar_fonte_aberta(*estado_.aberta, std::move(f)).ok());
  }
  // The names (files) or titles (conversations) of a page, in order.
  static std::vector<std::string> nomes(const pelorin::RespostaPrevia& r) {
    // Contacts and calls match neither branch and are skipped, so the result can be shorter than
    // r.itens.
    std::vector<std::string> v;
    for (const ItemPrevia& i : r.itens) {
      if (auto* a = std::get_if<ItemPrevia::Arquivo>(&i.v)) v.push_back(a->nome);
      else if (auto* c = std::get_if<ItemPrevia::Conversa>(&i.v)) v.push_back(c->titulo);
    }
    return v;
  }
  pelorin::Estado estado_;
};

// Conversations of the category come first, then its files without the attachments. Here that
// gives c0, c1, c2, w0, w2, w3, w5 to w9: 3 conversations plus 8 files, a total of 11. Start 2
// with count 4 therefore crosses from c2 into the files.
TEST_F(Previa, ConversasDepoisArquivosEmPaginas) {
  Analise a;
  a.arquivos.push_back(arquivo(Categoria::Fotos, "foto0"));  // another category first
  for (int i = 0; i < 10; ++i)
    a.arquivos.push_back(arquivo(Categoria::Whatsapp, "w" + std::to_string(i), i == 1 || i == 4));
  a.conversas = {{"c0", {}, Categoria::Whatsapp}, {"m0", {}, Categoria::Mensagens},
                 {"c1", {}, Categoria::Whatsapp}, {"c2", {}, Categoria::Whatsapp}};
  abrir(std::move(a));

  // The start and the count are positions in the filtered sequence, not in a.arquivos. A start at
  // or past 11 gives an empty page, not an error, and the last case would wrap around if the two
  // numbers were simply added.
  struct Caso {
    std::uint64_t inicio, quantos;
    std::vector<std::string> esperado;
  };
  const Caso casos[] = {
      {2, 4, {"c2", "w0", "w2", "w3"}},
      {5, 60, {"w3", "w5", "w6", "w7", "w8", "w9"}},  // the last six files
      {0, 2, {"c0", "c1"}},
      {3, 1, {"w0"}},
      {0, 0, {}},
      {11, 5, {}},
      {1000, 5, {}},
      {UINT64_MAX, UINT64_MAX, {}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(std::to_string(c.inicio) + "+" + std::to_string(c.quantos));
    auto r = pagina_de_previa(*estado_.aberta, Categoria::Whatsapp, c.inicio, c.quantos);
    ASSERT_TRUE(r.ok());
    // The total stays 11 whatever the range, even for an empty page.
    EXPECT_EQ(r.valor().total, 11u);
    EXPECT_EQ(nomes(r.valor()), c.esperado);
  }
  // The index counts every item of the list, attachments and other categories included.
  auto r = pagina_de_previa(*estado_.aberta, Categoria::Whatsapp, 3, 2);
  ASSERT_TRUE(r.ok());
  // foto0 takes index 0, so w0 has index 1. The next item is w2, whose index is 3 because the
  // skipped attachment w1 still holds index 2.
  EXPECT_EQ(r.valor().itens[0], ItemPrevia(ItemPrevia::Arquivo{1, "w0", "", 2, std::nullopt, false}));
  EXPECT_EQ(std::get<ItemPrevia::Arquivo>(r.valor().itens[1].v).indice, 3u);

  auto fotos = pagina_de_previa(*estado_.aberta, Categoria::Fotos, 0, 10);
  EXPECT_EQ(fotos.valor().total, 1u);
  auto gravacoes = pagina_de_previa(*estado_.aberta, Categoria::Gravacoes, 0, 10);
  EXPECT_EQ(gravacoes.valor().total, 0u);
  EXPECT_TRUE(gravacoes.valor().itens.empty());
}

TEST_F(Previa, NoMaximo500) {
  Analise a;
  for (int i = 0; i < 1200; ++i) a.arquivos.push_back(arquivo(Categoria::Arquivos, "d" + std::to_string(i)));
  abrir(std::move(a));
  // The request for 1000 is cut to 500 items counted from the start, so the page runs from d100 to
  // d599 while the total still says 1200.
  auto r = pagina_de_previa(*estado_.aberta, Categoria::Arquivos, 100, 1000);
  ASSERT_TRUE(r.ok());
  EXPECT_EQ(r.valor().total, 1200u);
  ASSERT_EQ(r.valor().itens.size(), 500u);
  EXPECT_EQ(std::get<ItemPrevia::Arquivo>(r.valor().itens.back().v).nome, "d599");
}

TEST_F(Previa, ResumoDeConversa) {
  // 200 characters but 400 bytes in UTF-8, so a cut counted in bytes would give a different length
  // from one counted in characters.
  const std::string longo = [] {
    std::string s;
    for (int i = 0; i < 200; ++i) s += "é";
    return s;
  }();
  Analise a;
  a.conversas = {
      {"ola", {mensagem(5, "Olá"), mensagem(9, "", {0, 1}), mensagem(std::nullopt, "", {2})}, Categoria::Mensagens},
      {"longa", {mensagem(std::nullopt, "curta"), mensagem(std::nullopt, longo)}, Categoria::Mensagens},
      {"vazia", {}, Categoria::Mensagens},
  };
  abrir(std::move(a));
  auto r = pagina_de_previa(*estado_.aberta, Categoria::Mensagens, 0, 10);
  ASSERT_TRUE(r.ok());
  ASSERT_EQ(r.valor().itens.size(), 3u);
  // Three messages, 9 as the latest date although the last message has none, the only text that is
  // not empty, and 2 + 0 + 1 = 3 attachments.
  EXPECT_EQ(r.valor().itens[0], ItemPrevia(ItemPrevia::Conversa{"ola", 3, 9, "Olá", 3}));
  // The excerpt comes from the second message, not from "curta". With no dated message, ultima
  // stays absent.
  const auto& longa = std::get<ItemPrevia::Conversa>(r.valor().itens[1].v);
  EXPECT_EQ(longa.trecho.size(), 240u);  // 120 characters of two bytes each
  EXPECT_EQ(longa.ultima, std::nullopt);
  EXPECT_EQ(r.valor().itens[2], ItemPrevia(ItemPrevia::Conversa{"vazia", 0, std::nullopt, "", 0}));
}

TEST_F(Previa, ContatosEChamadas) {
  Analise a;
  a.contatos = {{"Ana", {"1", "2"}, {"ana@x.br"}, "Empresa"}, {"Bia", {}, {}, std::nullopt}};
  a.chamadas = {{7, "+55 11", "Ana", 30, pelorin::Sentido::Perdida}, {std::nullopt, "", std::nullopt, 0, {}}};
  abrir(std::move(a));
  auto c = pagina_de_previa(*estado_.aberta, Categoria::Contatos, 0, 10);
  ASSERT_TRUE(c.ok());
  EXPECT_EQ(c.valor().total, 2u);
  // Phones come first, then e-mails, joined by " · ". The organization "Empresa" is not part of
  // the line, and Bia, with neither phone nor e-mail, gets an empty one.
  EXPECT_EQ(c.valor().itens[0], ItemPrevia(ItemPrevia::Contato{"Ana", "1 · 2 · ana@x.br"}));
  EXPECT_EQ(c.valor().itens[1], ItemPrevia(ItemPrevia::Contato{"Bia", ""}));
  // Starting at 1 skips Ana's call, yet the total still counts both. The call left has no date and
  // no name, and both stay absent in the item.
  auto k = pagina_de_previa(*estado_.aberta, Categoria::Chamadas, 1, 10);
  ASSERT_TRUE(k.ok());
  EXPECT_EQ(k.valor().total, 2u);
  ASSERT_EQ(k.valor().itens.size(), 1u);
  EXPECT_EQ(k.valor().itens[0], ItemPrevia(ItemPrevia::Chamada{"", std::nullopt, std::nullopt, {}, 0}));
}

TEST_F(Previa, NadaAbertoETravaQuebrada) {
  auto r = pagina_de_previa(*estado_.aberta, Categoria::Fotos, 0, 60);
  ASSERT_FALSE(r.ok());
  EXPECT_EQ(r.erro(), "Nada aberto.");
  // The lock is broken only after something is stored, since abrir itself needs storing to
  // succeed. The error is then the lock's, not "Nada aberto.".
  abrir(Analise{});
  estado_.aberta->quebrar();
  r = pagina_de_previa(*estado_.aberta, Categoria::Fotos, 0, 60);
  ASSERT_FALSE(r.ok());
  EXPECT_EQ(r.erro(), "poisoned lock: another task failed inside");
}

// A page needs the analysis, not the source: a job that holds the source's reading for as
// long as it likes (a phone gone silent) does not hold the preview, and neither does a
// source closed meanwhile, which the page no longer sees.
TEST_F(Previa, NaoEsperaQuemLeAFonte) {
  class Nada : public pelorin::Fonte {
    pelorin::Resultado<std::uint64_t, pelorin::ErroEs> copiar(const Arquivo&, pelorin::Escritor&) override { return 0; }
  };
  Analise a;
  a.arquivos = {arquivo(Categoria::Fotos, "a.jpg")};
  abrir(std::move(a), std::make_unique<Nada>());
  // This shared hold keeps the source alive after trocar(nullptr) below, so fechada() can still be
  // asked.
  const auto fonte = estado_.aberta->compartilhar().valor();
  auto leitura = fonte->ler([] { return false; });
  ASSERT_TRUE(leitura.has_value());
  // The page runs on another thread while this one keeps leitura, so a wait on the reading shows
  // up as a timeout and not as a stuck test.
  auto pagina = std::async(std::launch::async, [&] { return pagina_de_previa(*estado_.aberta, Categoria::Fotos, 0, 60); });
  if (pagina.wait_for(std::chrono::seconds(30)) != std::future_status::ready) {
    ADD_FAILURE() << "the page waited for the reading";
    // Gives up the reading so a page that was waiting for it can finish; otherwise pagina.get()
    // below could block forever.
    leitura.reset();
  }
  auto r = pagina.get();
  ASSERT_TRUE(r.ok()) << r.erro();
  EXPECT_EQ(nomes(r.valor()), std::vector<std::string>{"a.jpg"});
  ASSERT_TRUE(estado_.aberta->trocar(nullptr).ok());
  EXPECT_TRUE(fonte->fechada());
  EXPECT_EQ(pagina_de_previa(*estado_.aberta, Categoria::Fotos, 0, 60).erro(), "Nada aberto.");
}

}  // namespace
