// The order of contacts and the naming of message and call identifiers by contact, shared by
// the iPhone and Android readers.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "celular/src/comum/registros.hpp"

namespace pelorin {

// Key -> contact name. Two kinds of key in one map: phone keys (exactly 8 ASCII digits, from
// chave_telefone) and e-mails with only A-Z lowered. Built once per analysis, read after.
using IndiceContatos = std::unordered_map<std::string, std::string>;

// Sorts stably by name: both names lower-cased with the full Unicode default mapping (final
// sigma included, no locale), then compared as UTF-8 bytes, a prefix first. No collation: an
// empty name comes first and names starting with an accented letter come after z.
void ordenar_contatos(std::vector<Contato>& contatos);

// For each contact in order, its phone keys and then its e-mails (A-Z lowered) map to its
// name; a key already taken is never replaced, so the contact that sorts first keeps it.
IndiceContatos indice_de_contatos(const std::vector<Contato>& contatos);

// The last 8 of the ASCII digits 0-9 of the text (every other character dropped), or none
// when there are fewer than 8.
std::optional<std::string> chave_telefone(std::string_view texto);

// The name for a phone number or e-mail: by its phone key first, then by the whole text
// with A-Z lowered (untrimmed); none when neither is in the index, and always none for the
// empty text.
std::optional<std::string> nome_do_contato(std::string_view identificador, const IndiceContatos& indice);

}  // namespace pelorin
