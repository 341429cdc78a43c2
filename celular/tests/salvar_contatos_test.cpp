#include "celular/src/salvar/contatos_e_chamadas.hpp"

#include <gtest/gtest.h>

#include <algorithm>

#include "celular/src/salvar/datas_locais.hpp"
#include "celular/tests/apoio/idioma_fixo.hpp"
#include "celular/tests/salvar_apoio.hpp"

namespace {

using namespace pelorin;
using Planilhas = teste::EmPtBr;

Contato contato(std::string nome, std::vector<std::string> tels = {}, std::vector<std::string> emails = {},
                std::optional<std::string> org = {}) {
  return Contato{std::move(nome), std::move(tels), std::move(emails), std::move(org)};
}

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
  EXPECT_EQ(contatos_vcf({}), "");
  EXPECT_EQ(contatos_vcf({contato("Bia")}), "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Bia\r\nN:Bia;;;;\r\nEND:VCARD\r\n");
  EXPECT_EQ(contatos_vcf({contato("Padaria", {"11 3333-4444", "11 98888-7777"}, {"a@b.c"}, ""),
                          contato("Souza, Bia; Jr.\r\nfilha", {}, {}, "Firma; Ltda")}),
            "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Padaria\r\nN:Padaria;;;;\r\nORG:\r\n"
            "TEL;TYPE=CELL:11 3333-4444\r\nTEL;TYPE=CELL:11 98888-7777\r\nEMAIL:a@b.c\r\nEND:VCARD\r\n"
            "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Souza\\, Bia\\; Jr.\\nfilha\r\nN:Souza\\, Bia\\; Jr.\\nfilha;;;;\r\n"
            "ORG:Firma\\; Ltda\r\nEND:VCARD\r\n");
}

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

TEST_F(Planilhas, SeparadorPorIdioma) {
  const std::pair<const char*, char> casos[] = {{"pt-BR", ';'}, {"pt-PT", ';'}, {"es", ';'}, {"fr", ';'}, {"de", ';'},
                                                {"it", ';'},    {"ar", ';'},    {"en", ','}, {"ja", ','}};
  for (const auto& [idioma, sep] : casos) {
    SCOPED_TRACE(idioma);
    mudar_idioma(idioma);
    EXPECT_EQ(separador_csv(), sep);
  }
}

TEST_F(Planilhas, LinhasDosContatos) {
  const std::string r = contatos_csv({contato("Padaria", {"11 3333-4444", "11 98888-7777"}),
                                      contato("Souza, Bia; Jr.", {}, {"a@b.c", "d@e.f"}, "Org")});
  const std::string cabecalho = cabecalho_csv("csv-contatos");
  ASSERT_TRUE(r.starts_with("\xEF\xBB\xBF"));
  EXPECT_EQ(r.substr(cabecalho.size()),
            "Padaria;;11 3333-4444 / 11 98888-7777;\r\n\"Souza, Bia; Jr.\";Org;;a@b.c / d@e.f\r\n");
  mudar_idioma("en");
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
  EXPECT_EQ(r.substr(cabecalho.size()),
            ";" + campo_csv(traduzir("chamada-perdida")) + ";11 98888-7777;;0\r\n" +
                campo_csv(formatar_data_hora(1'700'000'000)) + ";" + campo_csv(traduzir("chamada-recebida")) +
                ";+55 (11) 1234;\"Ana; \"\"Tia\"\"\";12345\r\n");
  EXPECT_EQ(chamadas_csv({}), cabecalho);
}

TEST_F(Planilhas, TextosEmPortugueseIngles) {
  EXPECT_EQ(cabecalho_csv("csv-contatos"), "\xEF\xBB\xBFNome;Empresa;Telefones;E-mails\r\n");
  EXPECT_EQ(cabecalho_csv("csv-chamadas"), "\xEF\xBB\xBF" "Data;Tipo;Número;Nome;Duração (s)\r\n");
  Chamada c;
  c.numero = "11 98888-7777";
  c.sentido = Sentido::Perdida;
  EXPECT_EQ(chamadas_csv({c}).substr(cabecalho_csv("csv-chamadas").size()), ";Perdida;11 98888-7777;;0\r\n");
  mudar_idioma("en");
  EXPECT_EQ(chamadas_csv({c}).substr(cabecalho_csv("csv-chamadas").size()),
            "," + traduzir("chamada-perdida") + ",11 98888-7777,,0\r\n");
  const std::string cabecalho = contatos_csv({});
  EXPECT_EQ(std::count(cabecalho.begin(), cabecalho.end(), ','), 3);
  EXPECT_EQ(cabecalho.find(';'), std::string::npos);
}

}  // namespace
