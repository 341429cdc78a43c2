/*
 * Checks the Fluent code at two levels: analisar_ftl, which turns resource text into messages and
 * errors with their lines, and PacoteFluent, which refuses a faulty resource or formats its
 * messages. The table of patterns goes the whole way through formatar_m, from text to bundle to
 * final string. Several syntax tests run the same text with LF and with CRLF, since the line
 * ending must change neither a result nor a line number. The later tests call the number, plural
 * and expansion-limit rules more directly.
 */
#include "nucleo/src/idioma/fluent_sintaxe.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "nucleo/src/idioma/fluent_pacote.hpp"

namespace {

using pelorin::Argumentos;
using pelorin::fluent::PacoteFluent;

// Expects text with bare LF: a "\r\n" already there would become "\r\r\n".
std::string com_crlf(const std::string& lf) {
  std::string s;
  for (char c : lf) {
    if (c == '\n') s += '\r';
    s += c;
  }
  return s;
}

// Builds a pt-BR bundle of `texto` and formats its message "m".
std::string formatar_m(const std::string& texto, const Argumentos& a, const char* codigo = "pt-BR") {
  auto pacote = PacoteFluent::montar(codigo, texto);
  // A bundle that fails to build, or one without "m", becomes a text that matches no expected
  // value, so the failing case shows its reason instead of dereferencing a missing bundle or
  // message.
  if (!pacote.ok()) return "ERRO: " + pacote.erro();
  const auto* m = pacote.valor()->mensagem("m");
  if (!m) return "SEM m";
  return pacote.valor()->formatar(m->valor, &a);
}

TEST(FluentSintaxe, PadroesComCrlfELf) {
  struct Caso {
    std::string texto;
    std::string esperado;
  };
  const Caso casos[] = {
      {"m = texto", "texto"},
      {"m =   texto com espaços no fim   \n", "texto com espaços no fim"},
      {"m =\n    bloco\n", "bloco"},
      {"m =\n\n\n    depois de linhas em branco\n", "depois de linhas em branco"},
      {"m =\n    linha 1\n    linha 2\n", "linha 1\nlinha 2"},
      {"m = primeira\n    segunda\n", "primeira\nsegunda"},
      {"m = primeira   \n    segunda\n", "primeira   \nsegunda"},
      {"m =\n    a\n      b\n    c\n", "a\n  b\nc"},
      {"m =\n      a\n    b\n", "  a\nb"},
      {"m = a\n\n    b\n", "a\n\nb"},
      {"m = a\n      \n    b\n", "a\n\nb"},
      {"m =\n    a\n\n\n", "a"},
      {"m = a\tb", "a\tb"},
      {"m = a { $x } b\n", "a X b"},
      {"m = { $x }\n", "X"},
      {"m =\n{ $x }\n", "X"},
      {"m =\n    a\n{ $x }\n", "    a\nX"},
      {"m =\n    a\n    { $x } b\n", "a\nX b"},
      {"m = a { $x }   \n", "a X"},
      {"m = { $x }   fim   \n", "X   fim"},
      {"m = {\n   $x\n   }\n", "X"},
      {"m = { { $x } }", "X"},
      {"m = { \"\\\"aspas\\\" \\\\ \\u00e9 \\U01F600\" }", "\"aspas\" \\ é 😀"},
      {"m = { \"\\uD800\" } { \"\\U110000\" }", "\xEF\xBF\xBD \xEF\xBF\xBD"},
      {"m = { \"{\" } e { \"}\" }", "{ e }"},
      {"m = { 5 } e { -1.50 } e { 0.0004 }", "5 e -1,50 e 0,0004"},
      {"a = A { $x }\nm = { a } e { b }\nb = B\n", "A X e B"},
      {"m = { nada } e { $nada }", "{nada} e {$nada}"},
      {"m = x { m }", "x {???}"},
      {"a = { b }\nb = { a }\nm = { a }", "{???}"},
      {"# c\n## g\n### r\n#\nm = v\n# fim", "v"},
      {"\n\n   \nm = v\n\n", "v"},
      {"m = { $n ->\n    [0] zero\n    [one] um\n   *[other] outros\n}", "outros"},
      {"m = { $y ->\n    [a] A\n   *[b] B\n}", "A"},
      {"m = { $nada ->\n    [a] A\n   *[b] B\n}", "B"},
      {"m =\n    { $y ->\n        [a]\n            linha 1\n            linha 2\n       *[b] B\n    } fim\n",
       "linha 1\nlinha 2 fim"},
      {"m = { $y ->\n  *[b] B { $x ->\n      [X] xis\n     *[o] outro\n  }\n}", "B xis"},
      {"m = { 1 ->\n  [one] um\n *[other] outro\n}", "um"},
      {"m = { 1.0 ->\n  [1] exato\n *[other] outro\n}", "exato"},
  };
  // With n = 5 neither [zero] nor [one] fits in pt-BR, so the default is taken; y = "a" picks its
  // variant by plain text.
  const Argumentos args{{"x", "X"}, {"y", "a"}, {"n", 5}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.texto);
    EXPECT_EQ(formatar_m(c.texto, args), c.esperado);
    // The expected text keeps bare LF here too: line breaks inside a value come out as "\n"
    // whatever the resource used.
    EXPECT_EQ(formatar_m(com_crlf(c.texto), args), c.esperado) << "com CRLF";
  }
}

TEST(FluentSintaxe, MensagensEmOrdemComLinhaETextoSimples) {
  const auto r = pelorin::fluent::analisar_ftl("# x\r\nprimeira = um\r\n\r\nsegunda = { $a } dois\nterceira =\n  tres\n");
  ASSERT_TRUE(r.erros.empty());
  ASSERT_EQ(r.mensagens.size(), 3u);
  EXPECT_EQ(r.mensagens[0].id, "primeira");
  EXPECT_EQ(r.mensagens[0].linha, 2u);
  EXPECT_TRUE(r.mensagens[0].texto_simples());
  EXPECT_EQ(r.mensagens[1].id, "segunda");
  EXPECT_FALSE(r.mensagens[1].texto_simples());
  EXPECT_EQ(r.mensagens[2].linha, 5u);
  EXPECT_TRUE(r.mensagens[2].texto_simples());
  EXPECT_EQ(r.mensagens[2].texto(), "tres");
  EXPECT_EQ(pelorin::fluent::variaveis_de(r.mensagens[1].valor), std::vector<std::string>{"a"});
}

TEST(FluentSintaxe, ErrosComALinha) {
  struct Caso {
    std::string texto;
    std::size_t linha;
    std::string trecho;  // part of the error text
  };
  const Caso casos[] = {
      {"m", 1, "\"=\""},
      {"m x = a", 1, "\"=\""},
      {"ok = 1\nm =\n", 2, "não tem valor"},
      {"m = { $x", 1, "acabou"},
      {"m = { $x\n", 2, "acabou"},
      {"m = { $x y }", 1, "\"}\""},
      {"m = a } b", 1, "\"}\" sem"},
      {"-termo = x", 1, "termos"},
      {"m = { -termo }", 1, "termos"},
      {"m = x\n    .attr = y", 2, "atributos"},
      {"m =\n    .attr = y", 2, "atributos"},
      {"m = { a.b }", 1, "atributos"},
      {"m = { FUNC() }", 1, "funções"},
      {"m = { NUMBER($n) }", 1, "funções"},
      {"m = { $n -> *[other] x }", 1, "linha seguinte"},
      {"m = { $n ->\n  [one] x\n}", 3, "padrão"},
      {"m = { $n ->\n *[one] x\n *[other] y\n}", 3, "mais de uma"},
      {"m = { $n ->\n}", 2, "sem variantes"},
      {"m = { $n ->\n *[other]\n}", 2, "sem valor"},
      {"m = { $n ->\n *[] x\n}", 2, "nome"},
      {"m = { $n ->\n *[other x\n}", 2, "\"]\""},
      {"m = { a ->\n *[o] x\n}", 1, "mensagem não pode ser seletor"},
      {"m = { { $x } ->\n *[o] x\n}", 1, "entre chaves"},
      {"m = { \"x }", 1, "aspas"},
      {"m = { \"\\q\" }", 1, "escape"},
      {"m = { \"\\u12\" }", 1, "hexadecimais"},
      {"m = { 1. }", 1, "dígito"},
      {"m = { @ }", 1, "inválida"},
      {"m = {", 1, "acabou"},
      {"#comentário", 1, "comentário"},
      {"#### quatro", 1, "comentário"},
      {"  m = x", 1, "esperava uma mensagem"},
      {"m = a\n\tb", 2, "esperava uma mensagem"},
      {"1m = a", 1, "esperava uma mensagem"},
  };
  for (const auto& c : casos) {
    for (const bool crlf : {false, true}) {
      SCOPED_TRACE(c.texto + (crlf ? " (CRLF)" : ""));
      const auto r = pelorin::fluent::analisar_ftl(crlf ? com_crlf(c.texto) : c.texto);
      // Exactly one error: a fault must not set off others while the parser looks for the next
      // entry.
      ASSERT_EQ(r.erros.size(), 1u) << (r.erros.empty() ? "" : r.erros[0].texto);
      EXPECT_EQ(r.erros[0].linha, c.linha) << r.erros[0].texto;
      EXPECT_NE(r.erros[0].texto.find(c.trecho), std::string::npos) << r.erros[0].texto;
    }
  }
}

TEST(FluentSintaxe, EntradaQuebradaNaoLevaAsSeguintes) {
  // Each broken entry gives one error; the messages around it are kept.
  const auto r = pelorin::fluent::analisar_ftl(
      "a = ok\nquebrada\n  continua quebrada\nb = { $x\nc = ok\n-termo = t\n  .x = y\nd = fim\n");
  ASSERT_EQ(r.erros.size(), 3u);
  EXPECT_EQ(r.erros[0].linha, 2u);
  EXPECT_EQ(r.erros[1].linha, 5u);
  EXPECT_EQ(r.erros[2].linha, 6u);
  std::vector<std::string> ids;
  for (const auto& m : r.mensagens) ids.push_back(m.id);
  EXPECT_EQ(ids, (std::vector<std::string>{"a", "c", "d"}));
}

TEST(FluentSintaxe, LinhasCertasAoLongoDeUmRecursoGrande) {
  // Messages of one and of several lines, blank lines, comments and broken entries, many
  // times over: every message and every error names the line it stands on.
  std::string texto;
  std::size_t linha = 1;
  std::vector<std::size_t> linhas_mensagens, linhas_erros;
  for (int i = 0; i < 300; ++i) {
    const std::string n = std::to_string(i);
    linhas_mensagens.push_back(linha);
    texto += "m" + n + " = um\n";
    linha += 1;
    texto += "# comentario\n\n";
    linha += 2;
    linhas_mensagens.push_back(linha);
    texto += "v" + n + " =\n    linha\n\n    outra { $x }\n";
    linha += 4;
    if (i % 7 == 3) {
      linhas_erros.push_back(linha);
      texto += "quebrada" + n + "\n";
      linha += 1;
    }
    // Both faults meet when i is 38; the errors are noted in text order, as the comparison by
    // index below needs.
    if (i % 11 == 5) {
      texto += "s" + n + " = { $n ->\n";
      linha += 1;
      linhas_erros.push_back(linha);  // the error is where the variants should be
      texto += "}\n";
      linha += 1;
    }
  }
  for (const bool crlf : {false, true}) {
    SCOPED_TRACE(crlf ? "CRLF" : "LF");
    const auto r = pelorin::fluent::analisar_ftl(crlf ? com_crlf(texto) : texto);
    // The sizes are asserted before the loops because these index both vectors with the same k.
    ASSERT_EQ(r.mensagens.size(), linhas_mensagens.size());
    for (std::size_t k = 0; k < r.mensagens.size(); ++k)
      EXPECT_EQ(r.mensagens[k].linha, linhas_mensagens[k]) << r.mensagens[k].id;
    ASSERT_EQ(r.erros.size(), linhas_erros.size());
    for (std::size_t k = 0; k < r.erros.size(); ++k) EXPECT_EQ(r.erros[k].linha, linhas_erros[k]) << r.erros[k].texto;
  }
}

TEST(PacoteFluent, TextosDeParada) {
  struct Caso {
    // An empty comeco means the bundle must build; otherwise the error has to begin with it, and
    // what follows is free.
    std::string codigo, texto, comeco;
  };
  const Caso casos[] = {
      {"pt-BR", "a = 1\nb = 2\n", ""},
      {"pt-BR", "a = 1\nb = {\n", "erro em locales/pt-BR: linha 3: "},
      {"en", "a = 1\n-t = x\nb = y\n  .z = w\n", "erro em locales/en: linha 2: termos (-nome) não são aceitos: use só "
                                                  "mensagens; linha 4: atributos"},
      {"ja", "a = 1\nb = 2\na = 3\n", "frases repetidas no .ftl de ja: a"},
      {"x y", "a = 1\n", "código de idioma válido"},
      {"", "a = 1\n", "código de idioma válido"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.codigo + ": " + c.texto);
    auto r = PacoteFluent::montar(c.codigo, c.texto);
    if (c.comeco.empty()) {
      EXPECT_TRUE(r.ok()) << r.erro();
    } else {
      ASSERT_FALSE(r.ok());
      EXPECT_EQ(r.erro().substr(0, c.comeco.size()), c.comeco) << r.erro();
    }
  }
}

TEST(PacoteFluent, Numeros) {
  struct Caso {
    double valor;
    // Fewest decimal places to show. Up to three appear without asking, and a larger casas raises
    // that ceiling: 1.5 with 2 gives "1,50", 1.234567 with 5 gives "1.23457".
    int casas;
    char separador;
    std::string esperado;
  };
  const double inf = std::numeric_limits<double>::infinity();
  // The double for 1.0005 lies slightly below it, yet "1.001" is expected: rounding works on the
  // shortest decimal digits, not on the exact binary value. For the same reason 2^60 ends in 7000
  // instead of 6976. A negative number rounded to nothing keeps its sign, as in "-0", and
  // thousands are not grouped.
  const Caso casos[] = {
      {0, 0, ',', "0"},
      {1, 0, ',', "1"},
      {10000, 0, ',', "10000"},
      {1234567890123, 0, '.', "1234567890123"},
      {1e21, 0, '.', "1000000000000000000000"},
      {1152921504606846976.0, 0, '.', "1152921504606847000"},
      {1.5, 0, ',', "1,5"},
      {1.5, 0, '.', "1.5"},
      {2.25, 0, ',', "2,25"},
      {1.0005, 0, '.', "1.001"},
      {1.0004, 0, '.', "1"},
      {0.9995, 0, '.', "1"},
      {9.9999, 0, '.', "10"},
      {0.1 + 0.2, 0, '.', "0.3"},
      {1e-7, 0, '.', "0"},
      {-3, 0, '.', "-3"},
      {-0.0, 0, '.', "-0"},
      {-1e-7, 0, '.', "-0"},
      {1.5, 2, ',', "1,50"},
      {2, 1, '.', "2.0"},
      {1.23456, 5, '.', "1.23456"},
      {1.234567, 5, '.', "1.23457"},
      {std::nan(""), 0, '.', "NaN"},
      {inf, 0, '.', "∞"},
      {-inf, 0, '.', "-∞"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.esperado);
    EXPECT_EQ(pelorin::fluent::formatar_numero(c.valor, c.casas, c.separador), c.esperado);
  }
}

TEST(PacoteFluent, CategoriasDePluralPorIdioma) {
  struct Caso {
    std::string codigo;
    double valor;
    int casas;
    std::string categoria;
  };
  // The category follows the number as shown: in English 1 is "one", but with one decimal place it
  // reads 1.0 and is "other", while 1.0001 is shown as 1 and is "one" again. The two Portuguese
  // codes differ on 0 and 1.5.
  const Caso casos[] = {
      {"pt-BR", 0, 0, "one"},   {"pt-BR", 1, 0, "one"},   {"pt-BR", 2, 0, "other"}, {"pt-BR", 1.5, 0, "one"},
      {"pt-PT", 0, 0, "other"}, {"pt-PT", 1, 0, "one"},   {"pt-PT", 1.5, 0, "other"},
      {"fr", 0, 0, "one"},      {"fr", 1.5, 0, "one"},    {"fr", 2, 0, "other"},    {"fr", 1000000, 0, "many"},
      {"en", 0, 0, "other"},    {"en", 1, 0, "one"},      {"en", 1.0001, 0, "one"}, {"en", 1, 1, "other"},
      {"en", 10000, 0, "other"},
      {"es", 1, 0, "one"},      {"es", 0, 0, "other"},    {"es", 1000000, 0, "many"},
      {"de", 1, 0, "one"},      {"de", 0, 0, "other"},    {"it", 1, 0, "one"},      {"it", 2, 0, "other"},
      {"ja", 1, 0, "other"},
      {"ar", 0, 0, "zero"},     {"ar", 1, 0, "one"},      {"ar", 2, 0, "two"},      {"ar", 3, 0, "few"},
      {"ar", 11, 0, "many"},    {"ar", 100, 0, "other"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.codigo + " " + std::to_string(c.valor) + "/" + std::to_string(c.casas));
    // The message is a filler; the rules come from the code alone.
    auto p = PacoteFluent::montar(c.codigo, "a = 1\n");
    ASSERT_TRUE(p.ok());
    EXPECT_EQ(p.valor()->categoria_plural(c.valor, c.casas), c.categoria);
  }
}

TEST(PacoteFluent, LimiteDePlaceables) {
  // Ten references to a message of ten placeables: 110 expansions, past the limit of 100.
  const std::string dez = "a = { $x }{ $x }{ $x }{ $x }{ $x }{ $x }{ $x }{ $x }{ $x }{ $x }\n";
  const Argumentos args{{"x", "."}};
  EXPECT_EQ(formatar_m(dez + "m = { a }{ a }{ a }{ a }{ a }{ a }{ a }{ a }{ a }{ a }\n", args), "{???}");
  // Nine references cost 9 + 9 * 10 = 99 expansions, just inside the limit. Going past it replaces
  // the whole result, not only the tail.
  EXPECT_EQ(formatar_m(dez + "m = { a }{ a }{ a }{ a }{ a }{ a }{ a }{ a }{ a }\n", args), std::string(90, '.'));
}

TEST(PacoteFluent, SemArgumentos) {
  auto p = PacoteFluent::montar("pt-BR", "m = { $n ->\n [one] um\n *[other] { $n } outros\n}\n");
  ASSERT_TRUE(p.ok());
  // Null arguments act like missing ones: the selector falls to the default variant, where the
  // variable prints as its name.
  EXPECT_EQ(p.valor()->formatar(p.valor()->mensagem("m")->valor, nullptr), "{$n} outros");
}

}  // namespace
