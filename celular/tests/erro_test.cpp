/*
 * Checks the text and kind of I/O errors, their conversion into the general error type, and the
 * message taken from SQLite.
 */
#include "celular/src/erro/erro.hpp"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cerrno>
#include <cstring>

#include "celular/tests/apoio/idioma_fixo.hpp"

namespace {

using pelorin::Erro;
using pelorin::ErroEs;
using pelorin::TipoErroEs;

TEST(ErroEs, TextoETipo) {
  const ErroEs feito = ErroEs::de_texto(TipoErroEs::DadosInvalidos, "abc");
  EXPECT_EQ(feito.texto(), "abc");
  EXPECT_EQ(feito.tipo(), TipoErroEs::DadosInvalidos);

  const ErroEs so = ErroEs::do_sistema(ENOENT);
  // The message comes from strerror because its wording depends on the C library; only the suffix
  // with the number is fixed.
  EXPECT_EQ(so.texto(), std::string(std::strerror(ENOENT)) + " (os error 2)");
  EXPECT_EQ(so.tipo(), TipoErroEs::NaoEncontrado);
  EXPECT_EQ(ErroEs::do_sistema(EEXIST).tipo(), TipoErroEs::JaExiste);
  EXPECT_EQ(ErroEs::de_tipo(TipoErroEs::FimInesperado).texto(), "unexpected end of file");
}

TEST(Erro, ConversaoDeErroEsDaIo) {
  // The conversion is implicit, so a function returning Erro can return an ErroEs directly.
  const Erro e = ErroEs::de_texto(TipoErroEs::Outro, "x");
  ASSERT_TRUE(e.e<Erro::Io>());
  EXPECT_EQ(std::get<Erro::Io>(e.v).erro.texto(), "x");
}

TEST(Erro, BancoTrazOTextoDoSqlite) {
  sqlite3* db = nullptr;
  const int rc = sqlite3_open_v2("/nao/existe/x.db", &db, SQLITE_OPEN_READONLY, nullptr);
  // Must come before the close: SQLite leaves a handle even when opening fails, and its message is
  // read from that handle, which still has to be closed.
  const Erro e = pelorin::erro_do_banco(db, rc);
  sqlite3_close_v2(db);
  ASSERT_TRUE(e.e<Erro::Banco>());
  EXPECT_EQ(std::get<Erro::Banco>(e.v).detalhe, "unable to open database file");
}

}  // namespace
