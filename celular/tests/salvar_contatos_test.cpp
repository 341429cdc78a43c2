/*
 * Checks the text written for contacts as vCard and for contacts and calls as CSV sheets. The
 * first tests take the two field functions, escapar_vcard and campo_csv, alone; the later ones
 * build whole files from Contato and Chamada values and compare them byte for byte. The sheets
 * depend on the current language for their separator, titles and call types, so those tests use
 * the Planilhas fixture and switch language with mudar_idioma before building both the sheet and
 * the header it is compared with.
 */
#include "celular/src/salvar/contatos_e_chamadas.hpp"

#include <gtest/gtest.h>

#include <algorithm>

#include "celular/src/salvar/datas_locais.hpp"
#include "celular/tests/apoio/idioma_fixo.hpp"
#include "celular/tests/salvar_apoio.hpp"

namespace {

using namespace pelorin;
using Planilhas = teste::EmPtBr;

// A missing org and an empty one are different inputs: the vCard leaves out the ORG line for the
// first and writes a bare "ORG:" for the second.
Contato contato(std::string nome, std::vector<std::string> tels = {}, std::vector<std::string> emails = {},
                std::optional<std::string> org = {}) {
  return Contato{std::move(nome), std::move(tels), std::move(emails), std::move(org)};
}

// Each input character is escaped once: in a\,b the backslash is doubled and the comma gets its
// own, giving a\\\,b. Escaping backslashes after the commas would double the added ones too. In
// "dois\r\r\nfim" the first \r stands alone and the \r\n after it is a single break, so two \n
// come out.
TEST(EscaparVcard, Substituicoes) {
  const struct {
    std::string_view entrada, esperado;
  } casos[] = {
      {"Souza, Bia; Jr.", "Souza\\, Bia\\; Jr."},
      {"a\\b", "a\\\\b"},
      {"a\\,b", "a\\\\\\,b"},
      {"linha 1\nlinha 2", "linha 1\\nlinha 2"},
      {"crlf\r\nfim", "crlf\\nfim"},   // one line break, one \n
      {"cr\rsozinho", "cr\\nsozinho"},
      {"dois\r\r\nfim", "dois\\n\\nfim"},
      {"São Paulo 🎉", "São Paulo 🎉"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.entrada);
    EXPECT_EQ(escapar_vcard(c.entrada), c.esperado);
  }
}

TEST(ContatosVcf, Cartoes) {
  // No contacts give an empty text, without any header.
  EXPECT_EQ(contatos_vcf({}), "");
  EXPECT_EQ(contatos_vcf({contato("Bia")}), "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Bia\r\nN:Bia;;;;\r\nEND:VCARD\r\n");
  // The order within a card is FN, N, ORG, then one TEL line per phone and one EMAIL line per
  // address. The whole name goes in the first of N's five parts. Its line break is escaped, so the
  // name cannot start a new line of the card.
  EXPECT_EQ(contatos_vcf({contato("Padaria", {"11 3333-4444", "11 98888-7777"}, {"a@b.c"}, ""),
                          contato("Souza, Bia; Jr.\r\nfilha", {}, {}, "Firma; Ltda")}),
            "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Padaria\r\nN:Padaria;;;;\r\nORG:\r\n"
            "TEL;TYPE=CELL:11 3333-4444\r\nTEL;TYPE=CELL:11 98888-7777\r\nEMAIL:a@b.c\r\nEND:VCARD\r\n"
            "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Souza\\, Bia\\; Jr.\\nfilha\r\nN:Souza\\, Bia\\; Jr.\\nfilha;;;;\r\n"
            "ORG:Firma\\; Ltda\r\nEND:VCARD\r\n");
}

// A field is quoted when it holds a comma, a semicolon, a quote or a line break, whichever
// separator the language uses. Inner quotes are doubled and line breaks stay as they are.
TEST(CampoCsv, Aspas) {
  const struct {
    std::string_view entrada, esperado;
  } casos[] = {
      {"", ""},
      {"Bia", "Bia"},
      {"Souza, Bia; Jr.", "\"Souza, Bia; Jr.\""},
      {"a;b", "\"a;b\""},
      {"diz \"oi\"", "\"diz \"\"oi\"\"\""},
      {"l1\nl2", "\"l1\nl2\""},
      {"cr\r", "\"cr\r\""},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.entrada);
    EXPECT_EQ(campo_csv(c.entrada), c.esperado);
  }
}

// What a vCard value or a sheet's field cannot hold (NUL and the other controls but tab and
// the line breaks, U+007F..U+009F, noncharacters, bytes that are not UTF-8) becomes U+FFFD in
// both; the text around it stays, and is escaped or quoted as before.
TEST(VcardEPlanilha, CaracteresQueNaoGuardam) {
  const std::string F = "\uFFFD";
  // Inputs holding NUL are built with an explicit length, as a plain literal would end at the
  // first NUL. "a\0\0;b" is 5 bytes: each NUL gives its own U+FFFD, and the semicolon is still
  // escaped in one format and quoted in the other.
  const struct {
    std::string entrada, vcard, csv;
  } casos[] = {
      {std::string("Ana\0<b>negrito</b>", 18), "Ana" + F + "<b>negrito</b>", "Ana" + F + "<b>negrito</b>"},
      {std::string("\0", 1), F, F},
      {std::string("a\0\0;b", 5), "a" + F + F + "\\;b", "\"a" + F + F + ";b\""},
      {"\x01\x08\x0B\x0C\x0E\x1B\x1F\x7F", F + F + F + F + F + F + F + F, F + F + F + F + F + F + F + F},
      {"\u0080\u0085\u009F", F + F + F, F + F + F},
      {"\uFDD0\uFDEF\uFFFE\uFFFF\U0001FFFE\U0010FFFF", F + F + F + F + F + F, F + F + F + F + F + F},
      {"a\xFF" "b\xC3", "a" + F + "b" + F, "a" + F + "b" + F},  // not UTF-8
      {"\xE2\x82,", F + "\\,", "\"" + F + ",\""},                // a cut sequence: one U+FFFD
      {"\xED\xA0\x80", F + F + F, F + F + F},                    // a surrogate
      // Kept: tab and the line breaks (escaped in the vCard, quoted in the sheet), and every
      // other character.
      {"\tx\ny\r\nz", "\tx\\ny\\nz", "\"\tx\ny\r\nz\""},
      {"+55 (11) 1234 \u00A0ção \uFFFD\uFFFC\uE000\U0001F600\U0010FFFD",
       "+55 (11) 1234 \u00A0ção \uFFFD\uFFFC\uE000\U0001F600\U0010FFFD",
       "+55 (11) 1234 \u00A0ção \uFFFD\uFFFC\uE000\U0001F600\U0010FFFD"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.entrada);
    EXPECT_EQ(escapar_vcard(c.entrada), c.vcard);
    EXPECT_EQ(campo_csv(c.entrada), c.csv);
  }
}

// A NUL from the phone in any field of a contact or a call: no NUL byte in the files, the
// text around it kept.
TEST_F(Planilhas, NulDoCelularEmContatosEChamadas) {
  // Built by count, because std::string("\0") would be empty and the test would then check
  // nothing.
  const std::string nul(1, '\0');
  const std::string F = "\uFFFD";
  const Contato c = contato("Ana" + nul + "<b>negrito</b>", {"11" + nul + "9"}, {"a" + nul + "@b.c"}, "Org" + nul);
  // The date and the duration are left unset, which is why the expected row below starts with an
  // empty field and ends in 0.
  Chamada ch;
  ch.numero = "0800" + nul + "123";
  ch.nome = "Bia" + nul;
  ch.sentido = Sentido::Feita;
  const std::string vcf = contatos_vcf({c});
  const std::string csv = contatos_csv({c});
  const std::string chamadas = chamadas_csv({ch});
  for (const std::string* texto : {&vcf, &csv, &chamadas}) EXPECT_EQ(texto->find('\0'), std::string::npos);
  EXPECT_EQ(vcf, "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Ana" + F + "<b>negrito</b>\r\nN:Ana" + F + "<b>negrito</b>;;;;\r\n" +
                     "ORG:Org" + F + "\r\nTEL;TYPE=CELL:11" + F + "9\r\nEMAIL:a" + F + "@b.c\r\nEND:VCARD\r\n");
  // Cutting off the header by its length leaves only the rows; the header's own text is checked in
  // TextosEmPortugueseIngles.
  EXPECT_EQ(csv.substr(cabecalho_csv("csv-contatos").size()),
            "Ana" + F + "<b>negrito</b>;Org" + F + ";11" + F + "9;a" + F + "@b.c\r\n");
  EXPECT_EQ(chamadas.substr(cabecalho_csv("csv-chamadas").size()),
            ";" + campo_csv(traduzir("chamada-feita")) + ";0800" + F + "123;Bia" + F + ";0\r\n");
}

TEST_F(Planilhas, SeparadorPorIdioma) {
  const std::pair<const char*, char> casos[] = {{"pt-BR", ';'}, {"pt-PT", ';'}, {"es", ';'}, {"fr", ';'}, {"de", ';'},
                                                {"it", ';'},    {"ar", ';'},    {"en", ','}, {"ja", ','}};
  for (const auto& [idioma, sep] : casos) {
    SCOPED_TRACE(idioma);
    // Changes the language for the calls that follow, so separador_csv() has to read it anew on
    // each call.
    mudar_idioma(idioma);
    EXPECT_EQ(separador_csv(), sep);
  }
}

TEST_F(Planilhas, LinhasDosContatos) {
  // Several phones or e-mails share one field, joined by " / ", so each contact keeps four
  // columns. Padaria has no organization and no e-mail, which leaves an empty second and last
  // field.
  const std::string r = contatos_csv({contato("Padaria", {"11 3333-4444", "11 98888-7777"}),
                                      contato("Souza, Bia; Jr.", {}, {"a@b.c", "d@e.f"}, "Org")});
  const std::string cabecalho = cabecalho_csv("csv-contatos");
  // The UTF-8 byte order mark, by which spreadsheet programs recognise the encoding.
  ASSERT_TRUE(r.starts_with("\xEF\xBB\xBF"));
  EXPECT_EQ(r.substr(cabecalho.size()),
            "Padaria;;11 3333-4444 / 11 98888-7777;\r\n\"Souza, Bia; Jr.\";Org;;a@b.c / d@e.f\r\n");
  mudar_idioma("en");
  // The header is built again in English, since the length of the Portuguese one above need not
  // match.
  EXPECT_EQ(contatos_csv({contato("Padaria", {"1"})}).substr(cabecalho_csv("csv-contatos").size()), "Padaria,,1,\r\n");
}

TEST_F(Planilhas, LinhasDasChamadas) {
  Chamada c;
  c.numero = "11 98888-7777";
  c.sentido = Sentido::Perdida;
  Chamada d;
  d.numero = "+55 (11) 1234";
  d.nome = "Ana; \"Tia\"";
  d.sentido = Sentido::Recebida;
  d.duracao_s = 12345;
  d.data = 1'700'000'000;
  const std::string r = chamadas_csv({c, d});
  const std::string cabecalho = cabecalho_csv("csv-chamadas");
  // The date and call types come from the same functions the sheet relies on, so the test fixes
  // their place and quoting, not their wording. The undated call keeps an empty first field, and
  // the duration is plain seconds.
  EXPECT_EQ(r.substr(cabecalho.size()),
            ";" + campo_csv(traduzir("chamada-perdida")) + ";11 98888-7777;;0\r\n" +
                campo_csv(formatar_data_hora(1'700'000'000)) + ";" + campo_csv(traduzir("chamada-recebida")) +
                ";+55 (11) 1234;\"Ana; \"\"Tia\"\"\";12345\r\n");
  // No calls still give a sheet with its header, unlike the vCard file, which is then empty.
  EXPECT_EQ(chamadas_csv({}), cabecalho);
}

TEST_F(Planilhas, TextosEmPortugueseIngles) {
  EXPECT_EQ(cabecalho_csv("csv-contatos"), "\xEF\xBB\xBFNome;Empresa;Telefones;E-mails\r\n");
  // The literal is split because D is a hexadecimal digit and would otherwise be read as part of
  // the \xBF escape.
  EXPECT_EQ(cabecalho_csv("csv-chamadas"), "\xEF\xBB\xBF" "Data;Tipo;Número;Nome;Duração (s)\r\n");
  Chamada c;
  c.numero = "11 98888-7777";
  c.sentido = Sentido::Perdida;
  EXPECT_EQ(chamadas_csv({c}).substr(cabecalho_csv("csv-chamadas").size()), ";Perdida;11 98888-7777;;0\r\n");
  mudar_idioma("en");
  EXPECT_EQ(chamadas_csv({c}).substr(cabecalho_csv("csv-chamadas").size()),
            "," + traduzir("chamada-perdida") + ",11 98888-7777,,0\r\n");
  const std::string cabecalho = contatos_csv({});
  // Four columns need three separators. Counting them avoids fixing the English titles, but a
  // title holding a comma would break the count.
  EXPECT_EQ(std::count(cabecalho.begin(), cabecalho.end(), ','), 3);
  EXPECT_EQ(cabecalho.find(';'), std::string::npos);
}

}  // namespace
