// Content-provider output as phones print it, the refusal test, strict numbers and dates,
// and the contacts, SMS conversations and calls made of the rows.
#include <gtest/gtest.h>

#include "celular/src/android/conteudo/consulta_conteudo.hpp"
#include "celular/src/android/conteudo/dados_android.hpp"
#include "celular/src/android/conteudo/numeros.hpp"

namespace {

using namespace pelorin;
using O = std::optional<std::string>;
const std::vector<std::string> C3 = {"contact_id", "mimetype", "data1"};

LinhaConsulta L(std::vector<O> v) { return LinhaConsulta{std::move(v)}; }

TEST(SaidaConsulta, Registros) {
  struct Caso {
    const char* nome;
    std::string saida;
    std::vector<LinhaConsulta> esperado;
  };
  const Caso casos[] = {
      {"vazia", "", {}},
      {"nada achado", "No result found.\n", {}},
      {"uma linha", "Row: 0 contact_id=12, mimetype=vnd.android.cursor.item/name, data1=Ana Maria\n",
       {L({"12", "vnd.android.cursor.item/name", "Ana Maria"})}},
      {"ultima coluna inteira", "Row: 0 contact_id=1, mimetype=m, data1=a, b=c\nsegunda, data1=x\n\n\n",
       {L({"1", "m", "a, b=c\nsegunda, data1=x"})}},
      {"coluna do meio cortada", "Row: 0 contact_id=1, mimetype=a, data1=b, data1=c\n", {L({"1", "a", "b, data1=c"})}},
      {"NULL e vazio", "Row: 0 contact_id=NULL, mimetype=null, data1=\n", {L({O(), "null", ""})}},
      {"sem separador", "Row: 0 contact_id=1, mimetype=m data1=x\n", {L({"1", O(), O()})}},
      {"sem o primeiro separador", "Row: 0 contact_id=1 mimetype=m\n", {L({O(), O(), O()})}},
      {"nao comeca pela primeira coluna", "Row: 0 mimetype=m, data1=x\nRow: 1 contact_id=2, mimetype=m, data1=y\n",
       {L({"2", "m", "y"})}},
      {"CR fica", "Row: 0 contact_id=1, mimetype=m, data1=x\r\n", {L({"1", "m", "x\r"})}},
      {"linha sem numero", "Row: \nRow:0 contact_id=1\n", {}},
      // A value's own line that begins "Row: " stays in the value unless it is the next row.
      {"Row dentro do valor",
       "Row: 0 contact_id=1, mimetype=m, data1=linha\nRow: 7 contact_id=9, mimetype=m, data1=falso\n"
       "Row: 1 contact_id=2, mimetype=m, data1=z\n",
       {L({"1", "m", "linha\nRow: 7 contact_id=9, mimetype=m, data1=falso"}), L({"2", "m", "z"})}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    EXPECT_EQ(ler_saida_consulta(c.saida, C3), c.esperado);
  }
}

TEST(SaidaConsulta, Recusas) {
  const std::pair<const char*, bool> casos[] = {
      {"Error while accessing provider:sms\njava.lang.SecurityException: Permission Denial: opening provider\n", true},
      {"Error while accessing provider:x\n", true},
      {"java.lang.IllegalArgumentException: Unknown URI content://x\n", true},
      {"PERMISSION DENIAL\n", true},
      {"No result found.\n", false},
      {"", false},
      // Inside a row: one message about a permission denial refuses nothing.
      {"Row: 0 thread_id=1, address=2, date=3, type=1, body=Permission denial, SecurityException!\n", false},
      {"aviso: permission denial\nRow: 0 thread_id=1, address=2, date=3, type=1, body=x\n", true},
  };
  for (const auto& [saida, recusada] : casos) {
    SCOPED_TRACE(saida);
    EXPECT_EQ(consulta_recusada(saida), recusada);
  }
}

// A provider whose cursor fails after some rows: `content query` prints its error and the
// Java exception instead of the rest. The rows before it stay whole and the error's lines
// are part of none; only those very words at the start of a line, after a row, end them.
TEST(SaidaConsulta, ProvedorQueFalhaNoMeio) {
  const std::string erro =
      "Error while accessing provider:com.android.contacts\n"
      "java.lang.IllegalStateException: Couldn't read row 2, col 0 from CursorWindow.\n"
      "\tat android.database.CursorWindow.nativeGetString(Native Method)\n";
  struct Caso {
    const char* nome;
    std::string saida;
    std::vector<LinhaConsulta> esperado;
    bool interrompida;
  };
  const Caso casos[] = {
      {"depois de duas linhas",
       "Row: 0 contact_id=1, mimetype=m, data1=a\nRow: 1 contact_id=2, mimetype=m, data1=b\n" + erro +
           "Row: 2 contact_id=3, mimetype=m, data1=c\n",
       {L({"1", "m", "a"}), L({"2", "m", "b"})}, true},
      {"valor de varias linhas antes", "Row: 0 contact_id=1, mimetype=m, data1=linha 1\nlinha 2\n" + erro,
       {L({"1", "m", "linha 1\nlinha 2"})}, true},
      {"antes de toda linha", erro, {}, false},  // the phone refused: consulta_recusada
      {"no meio de um valor", "Row: 0 contact_id=1, mimetype=m, data1=veja: Error while accessing provider:x\n",
       {L({"1", "m", "veja: Error while accessing provider:x"})}, false},
      {"outras letras", "Row: 0 contact_id=1, mimetype=m, data1=a\nerror while accessing provider:x\n",
       {L({"1", "m", "a\nerror while accessing provider:x"})}, false},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    EXPECT_EQ(ler_saida_consulta(c.saida, C3), c.esperado);
    EXPECT_EQ(provedor_falhou_em(c.saida).has_value(), c.interrompida);
  }
  EXPECT_TRUE(consulta_recusada(erro));
}

TEST(NumerosAndroid, Estritos) {
  EXPECT_EQ(ler_inteiro("+5"), 5);
  EXPECT_EQ(ler_inteiro("-5"), -5);
  EXPECT_EQ(ler_inteiro("9223372036854775807"), INT64_MAX);
  EXPECT_EQ(ler_inteiro("-9223372036854775808"), INT64_MIN);
  for (const char* ruim : {"9223372036854775808", "-9223372036854775809", "", "+", "-", " 1", "1 ", "1.5", "0x1", "--1"})
    EXPECT_EQ(ler_inteiro(ruim), std::nullopt) << ruim;
  EXPECT_EQ(ler_natural("18446744073709551615"), UINT64_MAX);
  for (const char* ruim : {"18446744073709551616", "-1", "+", ""}) EXPECT_EQ(ler_natural(ruim), std::nullopt) << ruim;

  const std::pair<O, Data> datas[] = {{"1999", 1}, {"999", 0},     {"0", {}},      {"-5", {}},
                                      {"abc", {}}, {O(), {}},      {" 1700000000123 ", 1700000000},
                                      {"+2000", 2}, {"99999999999999999999", {}}};
  for (const auto& [t, d] : datas) EXPECT_EQ(data_android(t), d) << t.value_or("(none)");
}

LinhaConsulta contato(const char* id, const char* tipo, const char* dado) {
  return L({O(id), O(tipo), dado ? O(dado) : O()});
}

TEST(DadosAndroid, Contatos) {
  const std::string N = "vnd.android.cursor.item/name", T = "vnd.android.cursor.item/phone_v2",
                    E = "vnd.android.cursor.item/email_v2", Or = "vnd.android.cursor.item/organization";
  const std::vector<LinhaConsulta> linhas = {
      contato("1", N.c_str(), "Só nome e empresa"), contato("1", Or.c_str(), "Firma"),       // dropped
      contato("2", T.c_str(), " 11 5555-0000 "),                                              // named by its phone
      contato("3", N.c_str(), "Primeiro"),          contato("3", N.c_str(), "Bia"),          // the later name wins
      contato("3", T.c_str(), "123"),               contato("3", T.c_str(), "123"),          // one phone
      contato("3", E.c_str(), "b@x"),               contato("3", E.c_str(), "b@x"),          // two e-mails
      contato("10", N.c_str(), "Zé"),               contato("10", T.c_str(), "1"),
      contato("9", N.c_str(), "Zé"),                contato("9", T.c_str(), "2"),
      contato("4", Or.c_str(), "Padaria"),          contato("4", E.c_str(), "p@x"),
      contato("5", "vnd.android.cursor.item/outro", "x"), contato("5", T.c_str(), "   "),
      L({O(), O(N), O("sem id")}),
  };
  const std::vector<Contato> esperado = {
      {"11 5555-0000", {"11 5555-0000"}, {}, {}},
      {"Bia", {"123"}, {"b@x", "b@x"}, {}},
      {"Padaria", {}, {"p@x"}, "Padaria"},
      {"Zé", {"1"}, {}, {}},  // id "10" before "9"
      {"Zé", {"2"}, {}, {}},
  };
  EXPECT_EQ(contatos_das_linhas(linhas), esperado);
}

LinhaConsulta sms(O fio, O endereco, O data, O tipo, O corpo) { return L({fio, endereco, data, tipo, corpo}); }

TEST(DadosAndroid, ConversasSms) {
  const IndiceContatos indice = indice_de_contatos({{"Ana", {"+55 11 98888-7777"}, {}, {}}});
  const std::vector<LinhaConsulta> linhas = {
      sms("1", "11988887777", "2000", "1", "oi"),
      sms("1", "outro", "1000", "2", "antes"),
      sms("1", "x", O(), "4", "sem data"),
      sms(O(), "555", "5000", O(), "sem fio"),
      sms("2", "777", "3000", "5", "   "),      // blank: nothing, not even the conversation
      sms("3", "999", O(), "1", "so sem data"),
      sms("4", "888", "abc", "1", "data ruim"),
  };
  const auto c = conversas_das_linhas(linhas, indice);
  ASSERT_EQ(c.size(), 4u);
  EXPECT_EQ(c[0].titulo, "555");  // newest first
  EXPECT_FALSE(c[0].mensagens[0].eu);
  EXPECT_EQ(c[1].titulo, "Ana");  // the first row's address names it
  ASSERT_EQ(c[1].mensagens.size(), 3u);
  EXPECT_EQ(c[1].mensagens[0].texto, "sem data");  // undated first, then oldest first
  EXPECT_TRUE(c[1].mensagens[0].eu);
  EXPECT_EQ(c[1].mensagens[1].texto, "antes");
  EXPECT_EQ(c[1].mensagens[1].data, 1);
  EXPECT_EQ(c[1].mensagens[2].texto, "oi");
  EXPECT_FALSE(c[1].mensagens[2].eu);
  EXPECT_EQ(c[2].titulo, "999");  // undated conversations last, in key order
  EXPECT_EQ(c[3].titulo, "888");
  for (const auto& x : c) EXPECT_EQ(x.categoria, Categoria::Mensagens);
}

TEST(DadosAndroid, Chamadas) {
  const std::vector<LinhaConsulta> linhas = {
      L({"1", "3000", "+30", "1", "Ana"}),  L({"2", "2000", " 42 ", "2", "  "}), L({"3", "1000", "-5", "5", O()}),
      L({"4", O(), "1.5", "6", "x"}),       L({O(), "4000", O(), "3", O()}),     L({"6", "5000", "", " 1", O()}),
      L({"7", "500", "99999999999999999999", "7", O()}), L({"8", "600", "1", O(), O()}),
  };
  const auto c = chamadas_das_linhas(linhas);
  ASSERT_EQ(c.size(), 8u);
  const std::vector<std::string> numeros = {"6", "", "1", "2", "3", "7", "8", "4"};
  for (std::size_t i = 0; i < c.size(); ++i) EXPECT_EQ(c[i].numero, numeros[i]) << i;
  EXPECT_EQ(c[0].sentido, Sentido::Perdida);  // " 1"
  EXPECT_EQ(c[1].sentido, Sentido::Perdida);  // 3
  EXPECT_EQ(c[2].sentido, Sentido::Recebida);
  EXPECT_EQ(c[2].duracao_s, 30u);
  EXPECT_EQ(c[2].nome, "Ana");
  EXPECT_EQ(c[3].sentido, Sentido::Feita);
  EXPECT_EQ(c[3].duracao_s, 42u);
  EXPECT_EQ(c[3].nome, std::nullopt);
  EXPECT_EQ(c[4].sentido, Sentido::Recusada);
  EXPECT_EQ(c[4].duracao_s, 0u);
  EXPECT_EQ(c[5].sentido, Sentido::Perdida);  // 7
  EXPECT_EQ(c[5].duracao_s, 0u);              // overflow
  EXPECT_EQ(c[5].data, 0);                    // 500 ms
  EXPECT_EQ(c[6].sentido, Sentido::Perdida);  // no type
  EXPECT_EQ(c[6].duracao_s, 1u);
  EXPECT_EQ(c[7].sentido, Sentido::Recusada);  // 6, undated last
  EXPECT_EQ(c[7].data, std::nullopt);
}

}  // namespace
