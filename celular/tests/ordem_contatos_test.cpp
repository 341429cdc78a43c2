#include "celular/src/comum/ordem_contatos.hpp"

#include <gtest/gtest.h>

namespace {

using pelorin::chave_telefone;
using pelorin::Contato;
using pelorin::indice_de_contatos;
using pelorin::nome_do_contato;
using pelorin::ordenar_contatos;

Contato contato(std::string nome, std::vector<std::string> telefones = {}, std::vector<std::string> emails = {}) {
  return Contato{std::move(nome), std::move(telefones), std::move(emails), std::nullopt};
}

std::vector<std::string> nomes(const std::vector<Contato>& cs) {
  std::vector<std::string> v;
  for (const auto& c : cs) v.push_back(c.nome);
  return v;
}

TEST(OrdemContatos, PorCodigoDasMinusculas) {
  std::vector<Contato> cs = {contato("Bruno"), contato("beatriz", {"1"}), contato("Élio"), contato("Beatriz", {"2"}),
                             contato("zeca")};
  ordenar_contatos(cs);
  EXPECT_EQ(nomes(cs), (std::vector<std::string>{"beatriz", "Beatriz", "Bruno", "zeca", "Élio"}));
  EXPECT_EQ(cs[0].telefones, std::vector<std::string>{"1"});  // stable: beatriz came first

  std::vector<Contato> outros = {contato("ana"), contato(""), contato("an"), contato("ANA B"), contato("Ana")};
  ordenar_contatos(outros);
  EXPECT_EQ(nomes(outros), (std::vector<std::string>{"", "an", "ana", "Ana", "ANA B"}));

  // Full Unicode lower case: "ΣΑΣ" lowers to "σας" (final sigma), equal to "σας" itself; the
  // dotted capital I lowers to "i" and a combining dot, after the plain "i".
  std::vector<Contato> gregos = {contato("ΣΑΣ"), contato("σας"), contato("İa"), contato("ib")};
  ordenar_contatos(gregos);
  EXPECT_EQ(nomes(gregos), (std::vector<std::string>{"ib", "İa", "ΣΑΣ", "σας"}));

  std::vector<Contato> um = {contato("Z")};
  ordenar_contatos(um);
  EXPECT_EQ(nomes(um), std::vector<std::string>{"Z"});
}

TEST(OrdemContatos, ChaveDoTelefone) {
  const std::pair<const char*, std::optional<std::string>> casos[] = {
      {"+55 (11) 98765-4321", "87654321"},
      {"011 98765-4321", "87654321"},
      {"98765-4321", "87654321"},
      {"12345678", "12345678"},
      {"1234567", std::nullopt},
      {"sem digitos", std::nullopt},
      {"", std::nullopt},
      {"٩٨٧٦٥٤٣٢١٠", std::nullopt},  // Arabic-Indic digits are not digits here
      {"tel:1a2b3c4d5e6f7g8h9", "23456789"},
  };
  for (const auto& [texto, esperado] : casos) {
    SCOPED_TRACE(texto);
    EXPECT_EQ(chave_telefone(texto), esperado);
  }
}

TEST(OrdemContatos, IndiceENomes) {
  std::vector<Contato> cs = {contato("Zé", {"+55 11 98765-4321"}, {"Ze@Exemplo.COM"}),
                             contato("Ana", {"(11) 98765-4321", "123"}, {"ÉMILE@x.fr"}), contato("Vazio")};
  ordenar_contatos(cs);  // Ana sorts first and keeps the shared number
  const auto indice = indice_de_contatos(cs);
  EXPECT_EQ(indice.size(), 3u);  // one phone key, two e-mails
  const std::pair<const char*, std::optional<std::string>> casos[] = {
      {"98765-4321", "Ana"},
      {"+5511987654321", "Ana"},
      {"ze@exemplo.com", "Zé"},
      {"ZE@EXEMPLO.COM", "Zé"},
      {"Émile@x.fr", "Ana"},
      {"émile@x.fr", std::nullopt},  // only A-Z are folded: the stored É stays upper case
      {"ÉMILE@X.FR", "Ana"},
      {" ze@exemplo.com", std::nullopt},  // not trimmed
      {"123", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& [id, esperado] : casos) {
    SCOPED_TRACE(id);
    EXPECT_EQ(nome_do_contato(id, indice), esperado);
  }
}

}  // namespace
