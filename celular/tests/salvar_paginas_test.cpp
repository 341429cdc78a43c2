/*
 * Checks the HTML pages written for saved conversations: one page per conversation and an index
 * that links to them. Phone text passes through escapar_html and file paths through
 * caminho_para_link before they reach the markup, and both are tested on their own before the full
 * pages. Most tests compare exact markup, so the fixture fixes the language and the time zone, on
 * which labels and dates depend. The date helpers and the ordering of the index are checked along
 * the way.
 */
#include "celular/src/salvar/paginas_de_conversa.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

#include "celular/src/salvar/datas_locais.hpp"
#include "celular/src/salvar/texto_html.hpp"
#include "celular/tests/apoio/idioma_fixo.hpp"
#include "celular/tests/salvar_apoio.hpp"

namespace {

using namespace pelorin;
using teste::arquivo;
using teste::msg;

// The local time zone is process-wide: set a fixed one (3 hours behind UTC, no summer time)
// and restore the previous one.
class FusoFixo {
 public:
  // The old value is copied into a string before setenv, since the pointer from getenv may no
  // longer be valid once the variable changes. The C library takes up the new zone at tzset.
  explicit FusoFixo(const char* tz) {
    if (const char* v = std::getenv("TZ")) antes_ = v;
    ::setenv("TZ", tz, 1);
    ::tzset();
  }
  // A variable that was not set is removed again rather than left empty, because an empty TZ means
  // UTC and not the system's zone.
  ~FusoFixo() {
    if (antes_) ::setenv("TZ", antes_->c_str(), 1);
    else ::unsetenv("TZ");
    ::tzset();
  }

 private:
  // Holds no value when TZ was not set at all.
  std::optional<std::string> antes_;
};

class Paginas : public teste::EmPtBr {
 protected:
  // In this notation a positive number lies west of Greenwich, so "BRT3" is UTC minus 3 hours. As
  // a member it covers the whole test body and is undone with the fixture.
  FusoFixo fuso_{"BRT3"};
};


// Returns what lies between the main tags, so tests need not repeat the head and the style. The 6
// is the length of "<main>". Both tags must be in the page.
std::string corpo_de(const std::string& pagina) {
  const auto i = pagina.find("<main>");
  const auto f = pagina.find("</main>");
  return pagina.substr(i + 6, f - i - 6);
}

TEST(EstiloDasPaginas, TamanhoEFecho) {
  // The exact size pins the style sheet: an edit to it, however small, has to update this number
  // too.
  EXPECT_EQ(ESTILO_DAS_PAGINAS.size(), 1213u);
  EXPECT_TRUE(ESTILO_DAS_PAGINAS.starts_with("body{margin:0;"));
  EXPECT_TRUE(ESTILO_DAS_PAGINAS.ends_with("border-color:#433660}}"));
}

TEST(EscaparHtml, CincoCaracteres) {
  // The ampersands of the new entities must not be escaped again: "<" gives "&lt;", never
  // "&amp;lt;". Line breaks pass through unchanged.
  EXPECT_EQ(escapar_html("<a href=\"x\">Tom & 'Jerry'</a>\nção"),
            "&lt;a href=&quot;x&quot;&gt;Tom &amp; &#39;Jerry&#39;&lt;/a&gt;\nção");
}

// What a page may not hold (NUL and the other controls, noncharacters, bytes that are not
// UTF-8) becomes U+FFFD; everything else stays as it was.
TEST(EscaparHtml, CaracteresQueAPaginaNaoGuarda) {
  const std::string F = "\uFFFD";
  // Strings holding a NUL are given their length, since a plain literal would end at it. The
  // number of substitutes matters for broken UTF-8: a sequence cut short gives one, while the
  // three bytes of a surrogate give one each, as ED may not be followed by A0. The kept characters
  // include U+FDCF and U+FDF0, the neighbours just outside the noncharacter range.
  const std::pair<std::string, std::string> casos[] = {
      {std::string("14\0.2", 5), "14" + F + ".2"},
      {std::string("\0", 1), F},
      {std::string("a\0\0<b", 5), "a" + F + F + "&lt;b"},
      {"\x01\x08\x0B\x0E\x1F\x7F", F + F + F + F + F + F},
      {"\u0080\u0085\u009F", F + F + F},
      {"\uFDD0\uFDEF\uFFFE\uFFFF\U0001FFFE\U0010FFFF", F + F + F + F + F + F},
      {"a\xFF" "b\xC3", "a" + F + "b" + F},     // not UTF-8
      {"\xE2\x82(", F + "("},                    // a cut sequence: one U+FFFD
      {"\xED\xA0\x80", F + F + F},              // a surrogate
      // Kept: the white space a page holds, and every other character.
      {"\t\n\f\r", "\t\n\f\r"},
      {"\u00A0\u00A0ção \uFDCF\uFDF0\uFFFD\uFFFC\uE000\U0001F600\U0010FFFD",
       "\u00A0\u00A0ção \uFDCF\uFDF0\uFFFD\uFFFC\uE000\U0001F600\U0010FFFD"},
  };
  for (const auto& [texto, esperado] : casos) {
    SCOPED_TRACE(texto);
    EXPECT_EQ(escapar_html(texto), esperado);
  }
}

TEST(CaminhoParaLink, PercentEncoding) {
  // Slashes stay as separators, while spaces and parentheses are encoded.
  EXPECT_EQ(caminho_para_link("anexos/Maria (2)/foto 1.jpg"), "anexos/Maria%20%282%29/foto%201.jpg");
  // A backslash becomes a slash, and "ç" is encoded byte by byte as C3 A7.
  EXPECT_EQ(caminho_para_link("anexos\\ç~_-.x"), "anexos/%C3%A7~_-.x");
  // Quotes, "<" and "&" are encoded too, so the result can go into a quoted attribute without
  // further escaping.
  EXPECT_EQ(caminho_para_link("a\"b<&'"), "a%22b%3C%26%27");
}

TEST_F(Paginas, MoldeDaPagina) {
  // The title and the subtitle are escaped by pagina_html, but the body goes in as it is: whoever
  // builds it must have escaped the phone's text already.
  const std::string p = pagina_html("Tom & Jerry", "sub <x>", "<b>corpo</b>");
  const std::string esperado =
      "<!doctype html><html lang=\"pt-BR\" dir=\"ltr\"><head><meta charset=\"utf-8\"><meta name=\"viewport\" "
      "content=\"width=device-width,initial-scale=1\"><title>Tom &amp; Jerry</title><style>" +
      std::string(ESTILO_DAS_PAGINAS) +
      "</style></head><body><header><h1>Tom &amp; Jerry</h1><p>sub &lt;x&gt;</p></header><main><b>corpo</b></main>"
      "</body></html>\n";
  EXPECT_EQ(p, esperado);
}

TEST_F(Paginas, ArabeDaDireitaParaAEsquerda) {
  const struct {
    const char* idioma;
    const char* atributos;
  } casos[] = {{"ar", "lang=\"ar\" dir=\"rtl\""}, {"pt-BR", "lang=\"pt-BR\" dir=\"ltr\""}, {"ja", "lang=\"ja\" dir=\"ltr\""}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.idioma);
    mudar_idioma(c.idioma);
    EXPECT_TRUE(pagina_html("t", "s", "").starts_with(std::string("<!doctype html><html ") + c.atributos + "><head>"));
    // The conversation page and the index must carry the same attributes as the bare template.
    Conversa conversa{"t", {msg("oi")}, Categoria::Mensagens};
    EXPECT_NE(pagina_da_conversa(conversa, "x", {}).find(c.atributos), std::string::npos);
    EXPECT_NE(indice_de_conversas(Categoria::Whatsapp, "x", {}).find(c.atributos), std::string::npos);
  }
}

TEST_F(Paginas, Bolhas) {
  Conversa c;
  c.titulo = "Grupo";
  // The three messages separate absent from empty. The first is one's own, with an author and date
  // 0, which is a real date. The second has no author and gets no author element. The third has an
  // empty author and gets an empty element. The date element is there even when there is no date.
  c.mensagens = {msg("a<b", 0, {}, true, "AI"), msg(""), msg("linha 1\nlinha 2", {}, {}, false, "")};
  const std::string corpo = corpo_de(pagina_da_conversa(c, "Celular", {}));
  const std::string data0 = formatar_data_hora(0);
  EXPECT_EQ(corpo,
            "<div class=\"m eu\"><div class=\"b\"><div class=\"a\">AI</div>a&lt;b<div class=\"d\">" + data0 +
                "</div></div></div>\n"
                "<div class=\"m\"><div class=\"b\"><div class=\"d\"></div></div></div>\n"
                "<div class=\"m\"><div class=\"b\"><div class=\"a\"></div>linha 1\nlinha 2<div class=\"d\"></div></div></div>\n");
}

// Phone text with a NUL (an SMS body, a contact's name) reaches the page as U+FFFD, never as
// the raw byte a page may not hold.
TEST_F(Paginas, NulDoCelularViraSubstituto) {
  // The lengths count the NUL: "oi", the NUL and "tchau" make 8 bytes. Without them the strings
  // would stop before the byte under test.
  Conversa c{std::string("Ana\0", 4), {msg(std::string("oi\0tchau", 8), 0, {}, false, std::string("B\0", 2))},
             Categoria::Mensagens};
  const std::string p = pagina_da_conversa(c, "Celular", {});
  EXPECT_EQ(p.find('\0'), std::string::npos);
  EXPECT_NE(p.find("<h1>Ana\uFFFD</h1>"), std::string::npos);
  EXPECT_NE(corpo_de(p).find("<div class=\"a\">B\uFFFD</div>oi\uFFFDtchau<div"), std::string::npos) << corpo_de(p);
  // The index prints the title by a path of its own, so it is checked separately.
  const std::string indice = indice_de_conversas(Categoria::Mensagens, "Celular", {{c.titulo, "x.html", 1, 0}});
  EXPECT_EQ(indice.find('\0'), std::string::npos);
}

TEST_F(Paginas, AnexosPorTipo) {
  Conversa c;
  c.titulo = "Maria";
  // Seven attachment numbers, but salvos below holds only 0 to 5; number 6 must show up as not
  // saved.
  c.mensagens = {msg("veja", 10, {0, 1, 2, 3, 4, 5, 6})};
  const AnexosSalvos salvos = {
      {0, {"anexos/Maria (2)/foto 1.jpg", "foto 1.jpg"}},
      {1, {"anexos/Maria (2)/VID_1.MOV", "VID_1.MOV"}},
      {2, {"anexos/Maria (2)/audio.opus", "audio.opus"}},
      {3, {"anexos/Maria (2)/IMG_2.HEIC", "IMG_2.HEIC"}},
      {4, {"anexos/Maria (2)/clip.webm", "clip.webm"}},
      {5, {"anexos/Maria (2)/LEIAME", "LEIAME & <x>"}},
  };
  const std::string corpo = corpo_de(pagina_da_conversa(c, "Celular", salvos));
  // The extension decides the element, whatever its case: ".MOV" becomes a video. HEIC, webm and a
  // name with no extension fall back to a plain link. Attachments keep the message's order and
  // come before its text. In the link the path is percent-encoded, while the visible name is
  // escaped as HTML.
  const std::string esperado =
      "<div class=\"m\"><div class=\"b\">"
      "<a href=\"anexos/Maria%20%282%29/foto%201.jpg\"><img src=\"anexos/Maria%20%282%29/foto%201.jpg\" alt=\"foto 1.jpg\" loading=\"lazy\"></a>"
      "<video controls preload=\"none\" src=\"anexos/Maria%20%282%29/VID_1.MOV\"></video>"
      "<audio controls preload=\"none\" src=\"anexos/Maria%20%282%29/audio.opus\"></audio>"
      "\U0001F4CE <a href=\"anexos/Maria%20%282%29/IMG_2.HEIC\">IMG_2.HEIC</a>"
      "\U0001F4CE <a href=\"anexos/Maria%20%282%29/clip.webm\">clip.webm</a>"
      "\U0001F4CE <a href=\"anexos/Maria%20%282%29/LEIAME\">LEIAME &amp; &lt;x&gt;</a>"
      "<em>" + escapar_html(traduzir("html-anexo-nao-salvo")) + "</em>"
      "veja<div class=\"d\">" + formatar_data_hora(10) + "</div></div></div>\n";
  EXPECT_EQ(corpo, esperado);
}

TEST_F(Paginas, ConversaVaziaETitulos) {
  Conversa c{"Tom & Jerry", {}, Categoria::Mensagens};
  const std::string p = pagina_da_conversa(c, "Celular", {});
  // With no messages the main part is empty, yet the page is still produced and its subtitle
  // counts 0.
  EXPECT_EQ(corpo_de(p), "");
  EXPECT_NE(p.find("<title>Tom &amp; Jerry</title>"), std::string::npos);
  EXPECT_NE(p.find("<h1>Tom &amp; Jerry</h1>"), std::string::npos);
  const std::string sub = traduzir("html-sub-conversa", {{"n", 0}, {"aparelho", "Celular"}});
  EXPECT_NE(p.find("<p>" + escapar_html(sub) + "</p>"), std::string::npos);
}

TEST_F(Paginas, ConversaSemTituloUsaONomePadrao) {
  // White space alone counts as no title, including the wide space U+3000.
  for (const char* titulo : {"", "  ", "\u3000"}) {
    SCOPED_TRACE(titulo);
    const std::string p = pagina_da_conversa(Conversa{titulo, {}, Categoria::Whatsapp}, "Celular", {});
    EXPECT_NE(p.find("<title>Conversa</title>"), std::string::npos);
    EXPECT_NE(p.find("<h1>Conversa</h1>"), std::string::npos);
  }
  // A title with visible text is kept as it is, outer spaces included.
  EXPECT_EQ(titulo_salvo(" Ana "), " Ana ");
}

TEST_F(Paginas, TextosEmPortugues) {
  Conversa c{"Ana", {msg("a"), msg("b"), msg("c")}, Categoria::Mensagens};
  EXPECT_NE(pagina_da_conversa(c, "Celular", {}).find("<p>3 mensagens · salvo do Celular pelo Pelorin</p>"),
            std::string::npos);
  // Attachment 7 is missing from the empty map of saved files, so the note about it appears. One
  // message also needs the singular form.
  Conversa uma{"Ana", {msg("x", {}, {7})}, Categoria::Mensagens};
  const std::string p = pagina_da_conversa(uma, "Celular", {});
  EXPECT_NE(p.find("<em>anexo não salvo</em>"), std::string::npos);
  EXPECT_NE(p.find("<p>1 mensagem · salvo do Celular pelo Pelorin</p>"), std::string::npos);
  // Second 0 is midnight UTC on 1 January 1970, which is 21:00 of the day before in the fixed
  // zone.
  EXPECT_EQ(formatar_data_hora(0), "31/12/1969 21:00");
  // The order and the separators of the date follow the current language, while the moment stays
  // the same.
  mudar_idioma("de");
  EXPECT_EQ(formatar_data_hora(0), "31.12.1969 21:00");
  mudar_idioma("en");
  EXPECT_EQ(formatar_data_hora(0), "1969-12-31 21:00");
  mudar_idioma("ja");
  EXPECT_EQ(formatar_data_hora(0), "1969/12/31 21:00");
}

TEST_F(Paginas, DatasLocais) {
  EXPECT_EQ(formatar_local(0, "%d/%m/%Y %H:%M"), "31/12/1969 21:00");
  EXPECT_EQ(formatar_local(1'700'000'000, "%Y-%m-%d %H:%M:%S"), "2023-11-14 19:13:20");
  EXPECT_EQ(formatar_data_hora(std::nullopt), "");
  EXPECT_NE(formatar_data_hora(0), "");  // 0 is a date, not its absence
  // Seconds too far away to have a calendar date give an empty string, as an absent date does,
  // rather than a wrong year.
  EXPECT_EQ(formatar_local(std::numeric_limits<std::int64_t>::max(), "%Y"), "");
  EXPECT_EQ(formatar_local(std::numeric_limits<std::int64_t>::min(), "%Y"), "");
  EXPECT_EQ(formatar_local(8'000'000'000'000, "%Y"), "255479");  // still inside the calendar
  // 9,000,000,000,000 seconds reach roughly the year 287,000.
  EXPECT_EQ(formatar_local(9'000'000'000'000, "%Y"), "");   // beyond 262,000
}

TEST(DataDaUltimaMensagem, MaiorDataEmQualquerPosicao) {
  EXPECT_EQ(data_da_ultima_mensagem({}), std::nullopt);
  EXPECT_EQ(data_da_ultima_mensagem({msg("a"), msg("b")}), std::nullopt);
  // The largest date wins, not the last in the list: 50 comes first here. Undated messages are
  // skipped, and if none has a date there is no result.
  EXPECT_EQ(data_da_ultima_mensagem({msg("a", 50), msg("b"), msg("c", 20)}), Data{50});
}

TEST(OrdenarIndice, MaisRecentesPrimeiroSemDataNoFim) {
  std::vector<EntradaIndice> e = {{"a", "", 1, 300}, {"b", "", 1, {}}, {"c", "", 1, 500}, {"d", "", 1, 300},
                                  {"e", "", 1, {}}};
  ordenar_indice_conversas(e);
  std::string ordem;
  for (const auto& x : e) ordem += x.titulo;
  // Equal entries keep their given order: "a" stays before "d", both at 300, and "b" before "e",
  // both undated.
  EXPECT_EQ(ordem, "cadbe");
}

TEST_F(Paginas, Indice) {
  // The undated entry is passed first on purpose: the index must sort by itself and put the dated
  // one on top, even though its date is 0.
  std::vector<EntradaIndice> e = {{"Sem data", "Sem data.html", 1, {}}, {"Ana & Bia", "Ana (2).html", 2, 0}};
  const std::string p = indice_de_conversas(Categoria::Whatsapp, "Meu <Celular>", e);
  EXPECT_NE(p.find("<title>" + escapar_html(nome(Categoria::Whatsapp)) + " \u00B7 Meu &lt;Celular&gt;</title>"),
            std::string::npos);
  const std::string esperado =
      "<ul><li><a href=\"Ana%20%282%29.html\"><span>Ana &amp; Bia</span><small>" +
      escapar_html(traduzir("html-mensagens", {{"n", 2}})) + " \u00B7 " + formatar_data_hora(0) +
      "</small></a></li><li><a href=\"Sem%20data.html\"><span>Sem data</span><small>" +
      escapar_html(traduzir("html-mensagens", {{"n", 1}})) + " \u00B7 </small></a></li></ul>";
  EXPECT_EQ(corpo_de(p), esperado);
  EXPECT_NE(p.find("<p>" + escapar_html(traduzir("html-conversas", {{"n", 2}})) + "</p>"), std::string::npos);
}

}  // namespace
