// A phone database with one damaged page, as a disk or a cut copy leaves it: the page of a
// table that holds a given row is overwritten with zeros, which SQLite meets as "database disk
// image is malformed" when a query reaches it.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

namespace pelorin::teste {

// The marker of row `n` of a damaged-database test: "#00042#", unique in the file as long as
// no other text holds "#".
inline std::string marca_da_linha(int n) {
  std::string r = std::to_string(n);
  return "#" + std::string(r.size() < 5 ? 5 - r.size() : 0, '0') + r + "#";
}

struct PaginaZerada {
  std::string banco;  // the database with the page zeroed
  int primeira = 0;   // the smallest row marker the page held: rows below it lie before it
  int perdidas = 0;   // how many row markers the page held
};

// `banco` (the bytes of a database with the default page size of 4096 bytes) with the page that
// holds the marker of row `linha` zeroed. The rows of the table must each carry their marker.
inline PaginaZerada zerar_pagina_da_linha(std::string banco, int linha) {
  constexpr std::size_t PAGINA = 4096;
  PaginaZerada r;
  const std::size_t onde = banco.find(marca_da_linha(linha));
  EXPECT_NE(onde, std::string::npos);
  if (onde == std::string::npos) return r;
  const std::size_t inicio = onde / PAGINA * PAGINA;
  EXPECT_GT(inicio, 0u);  // never page 1, the file's header and schema
  const std::string_view pagina = std::string_view(banco).substr(inicio, PAGINA);
  r.primeira = linha;
  for (std::size_t i = pagina.find('#'); i != std::string_view::npos; i = pagina.find('#', i + 1)) {
    if (i + 7 > pagina.size() || pagina[i + 6] != '#') continue;
    const std::string_view digitos = pagina.substr(i + 1, 5);
    if (!std::all_of(digitos.begin(), digitos.end(), [](char c) { return c >= '0' && c <= '9'; })) continue;
    const int n = std::stoi(std::string(digitos));
    if (n < r.primeira) r.primeira = n;
    ++r.perdidas;
  }
  banco.replace(inicio, PAGINA, PAGINA, '\0');
  r.banco = std::move(banco);
  return r;
}

}  // namespace pelorin::teste
