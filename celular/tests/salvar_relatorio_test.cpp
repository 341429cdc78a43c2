/*
 * Checks the two report writers, JSON and HTML, and the size text that the HTML table uses. A
 * fixture fills one save record with awkward characters, each test adds categories, files,
 * problems or warnings to it, and the output is compared as a whole string or by adjoining
 * fragments. The interface language is shared state: sizes, translated labels and the page
 * direction follow it, so a test sets it before it renders and builds its expected labels under
 * the same language. Tests that set none expect pt-BR.
 */
#include "celular/src/salvar/relatorio_html.hpp"

#include <gtest/gtest.h>

#include "celular/src/salvar/relatorio_json.hpp"
#include "celular/src/salvar/texto_html.hpp"
#include "celular/tests/apoio/idioma_fixo.hpp"
#include "celular/tests/apoio/impressao.hpp"
#include "celular/tests/salvar_apoio.hpp"
#include "nucleo/src/versao/versao.hpp"

namespace {

using namespace pelorin;
using Relatorio = teste::EmPtBr;

TEST_F(Relatorio, Tamanhos) {
  // The rows sit on the edges of the rule. The unit is chosen before rounding, so 1048575 bytes,
  // just under 1024 KB, reads 1024.0 KB and not 1.0 MB. TB is the last unit, so 2^50 bytes stays
  // 1024.0 TB and the largest 64-bit value gives 2^64 / 2^40 = 16777216.0 TB. Below 1024 the count
  // is exact, with no decimals.
  const struct {
    std::uint64_t bytes;
    const char* ponto;
  } casos[] = {
      {0, "0 B"},
      {1023, "1023 B"},
      {1024, "1.0 KB"},
      {1280, "1.2 KB"},  // 1.25: tie to the even digit
      {1792, "1.8 KB"},  // 1.75: tie to the even digit
      {1536, "1.5 KB"},
      {1048575, "1024.0 KB"},
      {1048576, "1.0 MB"},
      {5368709120ull, "5.0 GB"},
      {1125899906842624ull, "1024.0 TB"},
      {18446744073709551615ull, "16777216.0 TB"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.bytes);
    mudar_idioma("en");
    EXPECT_EQ(formatar_tamanho(c.bytes), c.ponto);
    // The comma form is derived from the point form, so one table serves both groups of languages.
    // Sizes in plain bytes hold no point and must come out identical in both.
    std::string virgula = c.ponto;
    for (char& ch : virgula)
      if (ch == '.') ch = ',';
    for (const char* idioma : {"pt-BR", "pt-PT", "es", "fr", "de", "it"}) {
      mudar_idioma(idioma);
      EXPECT_EQ(formatar_tamanho(c.bytes), virgula) << idioma;
    }
    // Not every language other than English takes the comma: these two keep the point.
    for (const char* idioma : {"ja", "ar"}) {
      mudar_idioma(idioma);
      EXPECT_EQ(formatar_tamanho(c.bytes), c.ponto) << idioma;
    }
  }
}

// The size text does not depend on the C locale of the process.
TEST_F(Relatorio, TamanhoIgnoraOLocaleC) {
  const char* antes = std::setlocale(LC_ALL, nullptr);
  // The name is copied because the pointer from setlocale may refer to storage that a later
  // setlocale call overwrites.
  const std::string guardado = antes ? antes : "C";
  bool trocou = false;
  // setlocale returns null and changes nothing when a locale is not installed, so the loop stops
  // at the first one this machine has.
  for (const char* nome : {"de_DE.UTF-8", "pt_BR.UTF-8", "fr_FR.UTF-8", "C.UTF-8"}) {
    if (std::setlocale(LC_ALL, nome)) {
      trocou = true;
      break;
    }
  }
  mudar_idioma("en");
  EXPECT_EQ(formatar_tamanho(1536), "1.5 KB");
  mudar_idioma("pt-BR");
  EXPECT_EQ(formatar_tamanho(1536), "1,5 KB");
  // The locale belongs to the whole process, so it is put back for the tests that follow. The
  // checks above are EXPECT, not ASSERT, so a failed one still reaches this line.
  std::setlocale(LC_ALL, guardado.c_str());
  (void)trocou;
}

class RelatorioSalvo : public Relatorio {
 protected:
  RegistroSalvamento salvamento() {
    RegistroSalvamento s;
    // Backslashes and quotes need escaping in JSON, while the angle brackets and ampersand of the
    // device name need it only in HTML. One record therefore exercises both writers.
    s.pasta = "C:\\Saves\\Celular \"1\"";
    s.relatorio = "C:\\Saves\\Celular \"1\"\\Relatório.html";
    s.aparelho = "iPhone <da Ana> & cia";
    s.inicio = "2025-03-01 14:05:09";
    s.fim = "2025-03-01 14:06:00";
    return s;
  }
};

TEST_F(RelatorioSalvo, JsonVazio) {
  RegistroSalvamento s = salvamento();
  // Empty collections are written as {} or [] on the key's own line, and the text ends at the
  // closing brace with no newline.
  EXPECT_EQ(texto_relatorio_json(s),
            "{\n"
            "  \"pasta\": \"C:\\\\Saves\\\\Celular \\\"1\\\"\",\n"
            "  \"relatorio\": \"C:\\\\Saves\\\\Celular \\\"1\\\"\\\\Relatório.html\",\n"
            "  \"aparelho\": \"iPhone <da Ana> & cia\",\n"
            "  \"inicio\": \"2025-03-01 14:05:09\",\n"
            "  \"fim\": \"2025-03-01 14:06:00\",\n"
            "  \"por_categoria\": {},\n"
            "  \"arquivos\": [],\n"
            "  \"problemas\": []\n"
            "}");
}

TEST_F(RelatorioSalvo, JsonCheio) {
  RegistroSalvamento s = salvamento();
  // Contacts go in before photos, yet photos are expected first: the output does not follow the
  // order of insertion.
  s.por_categoria[Categoria::Contatos] = {3, 0, 0};
  s.por_categoria[Categoria::Fotos] = {2, 2, 2048};
  s.arquivos.push_back({"Fotos/ação.jpg", 1024, std::string(64, 'a'), true});
  s.arquivos.push_back({"Contatos/contatos.vcf", 10, std::string(64, 'b'), false});
  s.problemas.push_back({"Fotos/ação.jpg", "linha\tcom\x01" "controle"});
  EXPECT_EQ(texto_relatorio_json(s),
            "{\n"
            "  \"pasta\": \"C:\\\\Saves\\\\Celular \\\"1\\\"\",\n"
            "  \"relatorio\": \"C:\\\\Saves\\\\Celular \\\"1\\\"\\\\Relatório.html\",\n"
            "  \"aparelho\": \"iPhone <da Ana> & cia\",\n"
            "  \"inicio\": \"2025-03-01 14:05:09\",\n"
            "  \"fim\": \"2025-03-01 14:06:00\",\n"
            "  \"por_categoria\": {\n"
            "    \"fotos\": {\n"
            "      \"itens\": 2,\n"
            "      \"arquivos\": 2,\n"
            "      \"bytes\": 2048\n"
            "    },\n"
            "    \"contatos\": {\n"
            "      \"itens\": 3,\n"
            "      \"arquivos\": 0,\n"
            "      \"bytes\": 0\n"
            "    }\n"
            "  },\n"
            "  \"arquivos\": [\n"
            "    {\n"
            "      \"caminho\": \"Fotos/ação.jpg\",\n"
            "      \"tamanho\": 1024,\n"
            "      \"sha256\": \"" + std::string(64, 'a') + "\",\n"
            "      \"conferido_na_origem\": true\n"
            "    },\n"
            "    {\n"
            "      \"caminho\": \"Contatos/contatos.vcf\",\n"
            "      \"tamanho\": 10,\n"
            "      \"sha256\": \"" + std::string(64, 'b') + "\",\n"
            "      \"conferido_na_origem\": false\n"
            "    }\n"
            "  ],\n"
            "  \"problemas\": [\n"
            "    {\n"
            "      \"item\": \"Fotos/ação.jpg\",\n"
            "      \"motivo\": \"linha\\tcom\\u0001controle\"\n"
            "    }\n"
            "  ]\n"
            "}");
}

TEST_F(RelatorioSalvo, HtmlSemProblemasNemAvisos) {
  RegistroSalvamento s = salvamento();
  Analise a;  // no InfoFonte
  const std::string r = relatorio_html(s, a);
  // With no source information the detail after the device name is empty, but its separating space
  // stays, hence the space before the br tag.
  const std::string esperado =
      "<!doctype html><html lang=\"pt-BR\" dir=\"ltr\"><head><meta charset=\"utf-8\"><title>" +
      escapar_html(traduzir("rel-titulo", {{"aparelho", s.aparelho}})) +
      "</title><style>body{font:15px/1.5 system-ui,'Segoe UI',sans-serif;max-width:820px;margin:32px auto;padding:0 16px;"
      "color:#18181b}table{border-collapse:collapse;width:100%}td,th{border-bottom:1px solid #e4e4e7;padding:8px;"
      "text-align:start}.ok{color:#15803d}small{color:#71717a}</style></head><body><h1>" +
      escapar_html(traduzir("rel-h1")) + "</h1><p><b>iPhone &lt;da Ana&gt; &amp; cia</b> <br><small>" +
      escapar_html(traduzir("rel-periodo", {{"inicio", s.inicio}, {"fim", s.fim}, {"versao", VERSAO}})) +
      "</small></p><table><tr><th>" + escapar_html(traduzir("rel-col-categoria")) + "</th><th>" +
      escapar_html(traduzir("rel-col-itens")) + "</th><th>" + escapar_html(traduzir("rel-col-arquivos")) +
      "</th><th>" + escapar_html(traduzir("rel-col-tamanho")) + "</th></tr></table><p class=\"ok\">" +
      escapar_html(traduzir("rel-conferidos", {{"n", 0}})) + "</p><p class=\"ok\">" +
      escapar_html(traduzir("rel-sem-problemas")) + "</p><p><small>" + escapar_html(traduzir("rel-json")) +
      "</small></p></body></html>\n";
  EXPECT_EQ(r, esperado);
  // Without problems or warnings their sections are left out whole, heading included.
  EXPECT_EQ(r.find("<h2>"), std::string::npos);
}

TEST_F(RelatorioSalvo, HtmlComLinhasProblemasEAvisos) {
  RegistroSalvamento s = salvamento();
  s.por_categoria[Categoria::Fotos] = {2, 3, 1792};
  s.por_categoria[Categoria::Contatos] = {5, 0, 0};
  // Three files, two of them checked at the origin, give the counts 3 and 2 expected in the
  // summary sentence below.
  s.arquivos = {{"a", 1, "x", true}, {"b", 1, "y", false}, {"c", 1, "z", true}};
  s.problemas.push_back({"a<b>.jpg", "motivo \"entre aspas\" & mais"});
  Analise a;
  a.fonte = InfoFonte{TipoFonte::Iphone, "iPhone", "iPhone 13 · iOS 17.2", 1, "/b"};
  a.avisos = {{"contatos", "Não consegui <ler>"}};
  mudar_idioma("ar");
  const std::string r = relatorio_html(s, a);
  EXPECT_TRUE(r.starts_with("<!doctype html><html lang=\"ar\" dir=\"rtl\"><head>"));
  EXPECT_NE(r.find("</b> iPhone 13 · iOS 17.2<br><small>"), std::string::npos);
  // Both rows and the table's end are sought as one string, which also fixes their order and that
  // no other row follows.
  EXPECT_NE(r.find("<tr><td>" + escapar_html(nome(Categoria::Fotos)) + "</td><td>2</td><td>3</td><td>1.8 KB</td></tr>"
                   "<tr><td>" + escapar_html(nome(Categoria::Contatos)) + "</td><td>5</td><td>0</td><td>0 B</td></tr></table>"),
            std::string::npos);
  // The two sentences are joined by a space and followed directly by the first heading, so no "no
  // problems" line can stand between them.
  EXPECT_NE(r.find("<p class=\"ok\">" +
                   escapar_html(traduzir("rel-conferidos", {{"n", 3}}) + " " +
                                traduzir("rel-conferidos-origem", {{"n", 2}})) +
                   "</p><h2>"),
            std::string::npos);
  EXPECT_NE(r.find("<h2>" + escapar_html(traduzir("rel-problemas")) +
                   "</h2><ul><li><b>a&lt;b&gt;.jpg</b>: motivo &quot;entre aspas&quot; &amp; mais</li></ul>"),
            std::string::npos);
  EXPECT_NE(r.find("<h2>" + escapar_html(traduzir("rel-avisos")) + "</h2><ul><li>Não consegui &lt;ler&gt;</li></ul><p><small>"),
            std::string::npos);
  EXPECT_EQ(r.find(escapar_html(traduzir("rel-sem-problemas"))), std::string::npos);
  EXPECT_TRUE(r.ends_with("</small></p></body></html>\n"));
  mudar_idioma("pt-BR");
  // The same record rendered again now shows a comma: the language is read at each call, not kept
  // in the record.
  EXPECT_NE(relatorio_html(s, a).find("<td>1,8 KB</td>"), std::string::npos);
}

// A NUL in the phone's own text (its Android version, its name) is written as U+FFFD.
TEST_F(RelatorioSalvo, NulDoCelularViraSubstituto) {
  RegistroSalvamento s = salvamento();
  // The length is given because a string built from the bare literal would end at the NUL and the
  // test would check nothing.
  s.aparelho = std::string("Moto\0G", 6);
  Analise a;
  a.fonte = InfoFonte{TipoFonte::Android, s.aparelho, std::string("Android 14\0", 11), {}, "serial"};
  const std::string r = relatorio_html(s, a);
  EXPECT_EQ(r.find('\0'), std::string::npos);
  EXPECT_NE(r.find("<b>Moto\uFFFDG</b> Android 14\uFFFD<br>"), std::string::npos) << r;
}

// Here the wording is spelled out, since expectations built through traduzir would follow a
// changed translation unnoticed. The version is literal too, so this test must change along with
// VERSAO.
TEST_F(RelatorioSalvo, TextosEmPortugues) {
  RegistroSalvamento s = salvamento();
  s.aparelho = "Celular";
  // One file selects the singular sentence, and as it was not checked at the origin, the second
  // sentence is absent and the paragraph closes right after the first.
  s.arquivos = {{"a", 1, "x", false}};
  const std::string r = relatorio_html(s, Analise{});
  EXPECT_NE(r.find("<title>Relatório · Celular</title>"), std::string::npos);
  EXPECT_NE(r.find("<b>Celular</b> <br><small>De 2025-03-01 14:05:09 a 2025-03-01 14:06:00 · Pelorin 0.1.3</small>"),
            std::string::npos);
  EXPECT_NE(r.find(">1 arquivo gravado e conferido pelo SHA-256 depois de gravado.</p>"), std::string::npos);
}

}  // namespace
