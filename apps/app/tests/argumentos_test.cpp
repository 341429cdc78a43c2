/*
 * Checks how JSON text becomes typed command arguments or a failure text. ler_json parses the text
 * into a JsonLido, and a LeitorArgumentos built on it with a command name takes out one member as
 * the type asked for. The tables compare whole strings, so a change to one word of an error
 * message fails a case. The JsonLido tests look beneath the reader, at members given twice and at
 * values nested too deeply, which the parse records beside the value. The last test covers the
 * quoting of strings with escapes.
 */
#include "apps/app/src/comandos/argumentos.hpp"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include "nucleo/tests/apoio/processo_filho.hpp"

namespace {

using pelorin::JsonLido;
using pelorin::LeitorArgumentos;

// For texts that are meant to parse: a failure is reported with the text itself. Tests of
// malformed JSON call ler_json directly, since here a refusal would fail the test.
JsonLido ler(std::string_view t) {
  auto r = pelorin::ler_json(t);
  EXPECT_TRUE(r.ok()) << t;
  return std::move(r).valor();
}

TEST(LeitorArgumentos, Inteiros) {
  struct Caso {
    const char* args;
    const char* esperado;  // the value, or the whole failure text
  };
  // 18446744073709551615 is 2^64-1, the largest value a u64 holds. A decimal point or an exponent
  // makes a number floating even when it is whole, so 1e2 is refused and reported as `100.0`. Keys
  // match by case, and a root that is not an object gives the missing-key error rather than a type
  // error.
  const Caso casos[] = {
      {R"({"quantos":60})", "60"},
      {R"({"quantos":0})", "0"},
      {R"({"quantos":18446744073709551615})", "18446744073709551615"},
      {R"({"quantos":-0})", "0"},
      {R"({"quantos":-1})", "invalid args `quantos` for command `previa`: invalid value: integer `-1`, expected u64"},
      {R"({"quantos":60.0})", "invalid args `quantos` for command `previa`: invalid type: floating point `60.0`, expected u64"},
      {R"({"quantos":1e2})", "invalid args `quantos` for command `previa`: invalid type: floating point `100.0`, expected u64"},
      {R"({"quantos":2.5})", "invalid args `quantos` for command `previa`: invalid type: floating point `2.5`, expected u64"},
      {R"({"quantos":"60"})", "invalid args `quantos` for command `previa`: invalid type: string \"60\", expected u64"},
      {R"({"quantos":null})", "invalid args `quantos` for command `previa`: invalid type: null, expected u64"},
      {R"({"quantos":true})", "invalid args `quantos` for command `previa`: invalid type: boolean `true`, expected u64"},
      {R"({"quantos":[1]})", "invalid args `quantos` for command `previa`: invalid type: sequence, expected u64"},
      {R"({"quantos":{}})", "invalid args `quantos` for command `previa`: invalid type: map, expected u64"},
      {R"({"Quantos":1})", "invalid args `quantos` for command `previa`: command previa missing required key quantos"},
      {R"({})", "invalid args `quantos` for command `previa`: command previa missing required key quantos"},
      {R"([1,2])", "invalid args `quantos` for command `previa`: command previa missing required key quantos"},
      {R"(null)", "invalid args `quantos` for command `previa`: command previa missing required key quantos"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.args);
    // A local of the loop body, so the parsed document is still alive when the result is compared,
    // whether or not the reader keeps a copy.
    const JsonLido lido = ler(c.args);
    const auto r = LeitorArgumentos("previa", lido).inteiro("quantos");
    EXPECT_EQ(r.ok() ? std::to_string(r.valor()) : r.erro().texto, c.esperado);
  }
}

TEST(LeitorArgumentos, Textos) {
  struct Caso {
    const char* args;
    const char* esperado;
  };
  const Caso casos[] = {
      {R"({"caminho":"/tmp/a b","outro":1})", "/tmp/a b"},
      {R"({"caminho":""})", ""},
      {R"({"caminho":"ação \u00e7"})", "ação ç"},
      {R"({"caminho":5})", "invalid args `caminho` for command `abrir`: invalid type: integer `5`, expected a string"},
      {R"({"caminho":null})", "invalid args `caminho` for command `abrir`: invalid type: null, expected a string"},
      {R"({"caminho":["a"]})", "invalid args `caminho` for command `abrir`: invalid type: sequence, expected a string"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.args);
    const JsonLido lido = ler(c.args);
    const auto r = LeitorArgumentos("abrir", lido).texto("caminho");
    EXPECT_EQ(r.ok() ? r.valor() : r.erro().texto, c.esperado);
  }
}

TEST(LeitorArgumentos, Categorias) {
  const std::string lista = "expected one of `fotos`, `mensagens`, `whatsapp`, `contatos`, `chamadas`, `gravacoes`, `arquivos`";
  struct Caso {
    std::string args;
    std::string esperado;  // keys joined by "," or the failure text
  };
  // Failures name the argument `categorias` and not the position of the element at fault.
  const std::string pre = "invalid args `categorias` for command `salvar`: ";
  // An element may be a string or an object with one key whose value is null, so `{"fotos":null}`
  // means the same as `"fotos"`. Order and duplicates are kept; the reader does not make a set of
  // them.
  const Caso casos[] = {
      {R"({"categorias":["fotos","whatsapp"]})", "fotos,whatsapp"},
      {R"({"categorias":["fotos","fotos"]})", "fotos,fotos"},
      {R"({"categorias":[{"fotos":null},"arquivos"]})", "fotos,arquivos"},
      {R"({"categorias":[]})", ""},
      {R"({"categorias":["Fotos"]})", pre + "unknown variant `Fotos`, " + lista},
      {R"({"categorias":[{"fotos":1}]})", pre + "invalid type: integer `1`, expected unit"},
      {R"({"categorias":[{}]})", pre + "invalid value: map, expected map with a single key"},
      {R"({"categorias":[{"fotos":null,"arquivos":null}]})", pre + "invalid value: map, expected map with a single key"},
      {R"({"categorias":[3]})", pre + "invalid type: integer `3`, expected enum Categoria"},
      {R"({"categorias":"fotos"})", pre + "invalid type: string \"fotos\", expected a sequence"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.args);
    const JsonLido lido = ler(c.args);
    const auto r = LeitorArgumentos("salvar", lido).categorias("categorias");
    std::string obtido;
    if (r.ok()) {
      // The comma goes in only once something has been written: `fotos`, then `,whatsapp`. An
      // empty list leaves the text empty, which no failure text here is.
      for (auto cat : r.valor()) obtido += (obtido.empty() ? "" : ",") + std::string(pelorin::chave(cat));
    } else {
      obtido = r.erro().texto;
    }
    EXPECT_EQ(obtido, c.esperado);
  }
}

// The third constructor argument is the path of the object that holds the arguments, as in a
// driver line with `cmd` and `args`. A path that leads nowhere gives the same error as a missing
// key.
TEST(LeitorArgumentos, DentroDeOutroObjeto) {
  const JsonLido lido = ler(R"({"cmd":"miniatura","args":{"indice":7}})");
  const auto r = LeitorArgumentos("miniatura", lido, "/args").inteiro("indice");
  ASSERT_TRUE(r.ok());
  EXPECT_EQ(r.valor(), 7u);
  const auto faltando = LeitorArgumentos("miniatura", lido, "/nada").inteiro("indice");
  EXPECT_EQ(faltando.erro().texto, "invalid args `indice` for command `miniatura`: command miniatura missing required key indice");
}

TEST(JsonLido, MembrosRepetidos) {
  const JsonLido lido = ler(R"({"a":1,"a":2,"escolha":{"tipo":"pasta","tipo":"iphone","x":[{"k":1,"k":2}]}})");
  EXPECT_EQ(lido.valor["a"], 2);
  // The path "" is the root, and array elements go by index. The answer covers one object's own
  // members: the repeated `tipo` inside `escolha` does not show up here.
  EXPECT_EQ(lido.repetidos_em(""), (std::set<std::string>{"a"}));
  EXPECT_EQ(lido.repetidos_em("/escolha"), (std::set<std::string>{"tipo"}));
  EXPECT_EQ(lido.repetidos_em("/escolha/x/0"), (std::set<std::string>{"k"}));
  EXPECT_TRUE(lido.repetidos_em("/escolha/x").empty());
  // An object given twice: only the last one counts.
  const JsonLido duas = ler(R"({"escolha":{"tipo":"a","tipo":"b"},"escolha":{"tipo":"pasta"}})");
  EXPECT_TRUE(duas.repetidos_em("/escolha").empty());
  EXPECT_FALSE(pelorin::ler_json("{\"a\":").ok());
  EXPECT_FALSE(pelorin::ler_json("\"\\ud800\"").ok());
}

// One deeply nested line: refused where it is read, in time and memory that grow only with its
// length (depth 40,000 once took gigabytes), with the argument-error text; what is not read
// does not matter, and a depth any command could use is read as usual.
TEST(JsonLido, AninhamentoFundoDemais) {
  // Run in a child because the hard limit is lowered too, and a process without privileges cannot
  // raise it again: the tests after this one would inherit it. An empty answer means that all went
  // well.
  const std::string r = pelorin::teste::no_filho([]() -> std::string {
    // 512 << 20 is 536,870,912 bytes (512 MiB), for both the soft and the hard limit.
    const rlimit pouca{std::size_t{512} << 20, std::size_t{512} << 20};
    if (::setrlimit(RLIMIT_AS, &pouca) != 0) return "setrlimit failed";
    const std::size_t n = 40000;
    for (const char* abre : {"[", "{\"a\":"}) {
      const char* fecha = abre[0] == '[' ? "]" : "}";
      std::string linha = R"({"cmd":"analisar","args":{"outro":1,"escolha":)";
      for (std::size_t i = 0; i < n; ++i) linha += abre;
      linha += "1";
      // Closing each level keeps the line well formed, so depth is the one reason left to refuse
      // it. With objects the nested part is 40,000 times 5 opening bytes and 1 closing byte, about
      // 240 KB.
      for (std::size_t i = 0; i < n; ++i) linha += fecha;
      linha += "}}";
      auto lido = pelorin::ler_json(linha);
      // Parsing as a whole must succeed; the refusal comes when the deep member is asked for.
      if (!lido.ok()) return "not read: " + lido.erro();
      const LeitorArgumentos args("analisar", lido.valor(), "/args");
      const auto escolha = args.membro("escolha");
      if (escolha.ok()) return "read a value nested too deeply";
      if (escolha.erro().texto != "invalid args `escolha` for command `analisar`: recursion limit exceeded")
        return escolha.erro().texto;
      if (!args.inteiro("outro").ok()) return "a member beside it was lost";
    }
    return "";
  });
  EXPECT_EQ(r, "");
  // 100 arrays inside the outer object make 101 levels, which must not be marked as too deep.
  std::string rasa;
  for (int i = 0; i < 100; ++i) rasa += "[";
  for (int i = 0; i < 100; ++i) rasa += "]";
  const JsonLido lido = ler(R"({"x":)" + rasa + "}");
  EXPECT_TRUE(lido.fundos.empty());
  EXPECT_TRUE(LeitorArgumentos("c", lido).membro("x").ok());
}

TEST(TextoCitado, EscapesDoRuntime) {
  EXPECT_EQ(pelorin::texto_citado("a\"b\\c\nd\te\r\x01\x7f é"), "\"a\\\"b\\\\c\\nd\\te\\r\\u{1}\\u{7f} é\"");
  // The length is given because a string_view made from the bare literal would stop at the NUL and
  // be empty.
  EXPECT_EQ(pelorin::texto_citado(std::string_view("\0", 1)), "\"\\0\"");
}

}  // namespace
