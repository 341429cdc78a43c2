// The contact and call files of a save: a vCard 3.0 file that address books import, and
// sheets for the spreadsheet programs of the user's language (byte order mark, the
// language's separator, translated header, local dates).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "celular/src/comum/registros.hpp"

namespace pelorin {

// One card per contact (FN, N, ORG when present, TEL;TYPE=CELL, EMAIL), lines ended by CR LF
// and never folded; no contacts give the empty text.
std::string contatos_vcf(const std::vector<Contato>& contatos);
// A value for a vCard line: what a vCard value cannot hold (NUL, the other controls but tab
// and the line breaks, noncharacters, bytes that are not UTF-8) becomes U+FFFD, "\" is
// doubled, "," and ";" escaped, and every line break (LF, CR LF or a lone CR) is written as
// "\n", so that a card line is never broken.
std::string escapar_vcard(std::string_view texto);

// The sheets' separator of the current language (separador_de_planilha, read at the call).
char separador_csv();
// A field of a sheet: what a field cannot hold becomes U+FFFD as in a vCard value (line
// breaks and tab stay); then quoted, its quotes doubled, when it holds a line break, a quote,
// "," or ";".
std::string campo_csv(std::string_view texto);
// One row of a sheet: every field through campo_csv, joined by `separador`, ended by CR LF.
void acrescentar_linha_csv(std::string& saida, const std::vector<std::string>& campos, char separador);
// Byte order mark, then the translated header of `chave` split at "|" and joined with the
// separator, then CR LF.
std::string cabecalho_csv(std::string_view chave);
// Name; organisation; numbers joined by " / "; e-mails joined by " / ".
std::string contatos_csv(const std::vector<Contato>& contatos);
// Date; kind of call; number; name; duration in seconds.
std::string chamadas_csv(const std::vector<Chamada>& chamadas);

}  // namespace pelorin
