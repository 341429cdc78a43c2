/*
 * Drives a progress object through its reading, saving and downloading calls and compares
 * everything its channel recorded with one exact list, so event names, payload text, order and
 * count must all match.
 */
#include "apps/app/src/eventos/progresso_da_pagina.hpp"

#include <gtest/gtest.h>

#include <memory>

#include "apps/app/tests/apoio/canal_com_portao.hpp"

namespace {

using pelorin::AndamentoBaixar;
using pelorin::AndamentoSalvar;

// The jobs' progress becomes the page's three events, each with its JSON payload.
TEST(ProgressoDaPagina, EventosEPayloads) {
  auto canal = std::make_shared<pelorin::teste::CanalComPortao>();
  pelorin::ProgressoDaPagina progresso(canal);
  progresso.lendo("a");
  // A quote inside the name has to leave escaped, so e" travels as "e\"" and the payload stays
  // valid JSON.
  progresso.lendo("e\"");
  progresso.salvando(AndamentoSalvar{1, 10, 5, "b"});
  progresso.salvando(AndamentoSalvar{10, 10, 50, "c"});
  // With no known total the payload still carries the total key, as null; the next call, with 9,
  // shows the number form.
  progresso.baixando(AndamentoBaixar{65536, std::nullopt});
  progresso.baixando(AndamentoBaixar{1, 9});
  using Evento = std::pair<std::string, std::string>;
  EXPECT_EQ(canal->eventos(), (std::vector<Evento>{
                                  {"lendo", "\"a\""},
                                  {"lendo", "\"e\\\"\""},
                                  {"salvando", R"({"feitos":1,"total":10,"bytes":5,"atual":"b"})"},
                                  {"salvando", R"({"feitos":10,"total":10,"bytes":50,"atual":"c"})"},
                                  {"baixando", R"({"feitos":65536,"total":null})"},
                                  {"baixando", R"({"feitos":1,"total":9})"},
                              }));
}

}  // namespace
