// The phone's address book.
#pragma once

#include <string_view>
#include <vector>

#include "celular/src/comum/registros.hpp"
#include "celular/src/erro/erro.hpp"
#include "celular/src/iphone/backup/backup_iphone.hpp"

namespace pelorin {

// The address book's database in "HomeDomain".
inline constexpr std::string_view BANCO_AGENDA = "Library/AddressBook/AddressBook.sqlitedb";

// Names the contacts read from the address book, keeping their order: one without a name
// takes its first phone, else its first e-mail, else `sem_nome`; one left with no phone, no
// e-mail and exactly the name `sem_nome` is dropped.
std::vector<Contato> nomear_contatos(std::vector<Contato> contatos, std::string_view sem_nome);

// Fills Analise::contatos from "Library/AddressBook/AddressBook.sqlitedb" of "HomeDomain":
// persons of ABPerson (First and Last joined by a blank, else the organisation), their phones
// (property 3) and e-mails (property 4) of ABMultiValue as stored, named by nomear_contatos
// with the translation of "sem-nome" and sorted by ordenar_contatos. No address book: nothing,
// no failure. Fails (leaving no contact) with the Erro of the copy or the opening, or
// Erro::Banco when either query cannot be prepared. Each table is read in its own order
// (LeitorDeTabela): a damaged page costs the rows on it and adds the Aviso "contatos" of a
// reading in part (avisar_leitura_incompleta).
Resultado<void, Erro> extrair_contatos(BackupIphone& backup, Analise& analise);

}  // namespace pelorin
