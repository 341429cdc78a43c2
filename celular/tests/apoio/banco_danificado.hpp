// A phone database with one damaged page, as a disk, a cut copy or a misdirected write leaves
// it: the page of a table that holds a given row is overwritten with zeros, which SQLite meets as
// "database disk image is malformed" when a query reaches it, or with a copy of the page before
// or after it in the table, which SQLite reads without an error.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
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
// The same for a page overwritten with a copy of another: the rows it held are lost.
using PaginaCopiada = PaginaZerada;

inline constexpr std::size_t PAGINA_DE_BANCO = 4096;

// The page of `banco` (with the default page size of 4096 bytes) that holds the marker of row
// `linha`: where it begins, its smallest row marker and how many it holds.
struct PaginaDaLinha {
  std::size_t inicio = 0;
  int primeira = 0;
  int marcas = 0;
};
inline std::optional<PaginaDaLinha> pagina_da_linha(std::string_view banco, int linha) {
  const std::size_t onde = banco.find(marca_da_linha(linha));
  EXPECT_NE(onde, std::string::npos) << linha;
  if (onde == std::string::npos) return std::nullopt;
  PaginaDaLinha r{onde / PAGINA_DE_BANCO * PAGINA_DE_BANCO, linha, 0};
  EXPECT_GT(r.inicio, 0u);  // never page 1, the file's header and schema
  const std::string_view pagina = banco.substr(r.inicio, PAGINA_DE_BANCO);
  for (std::size_t i = pagina.find('#'); i != std::string_view::npos; i = pagina.find('#', i + 1)) {
    if (i + 7 > pagina.size() || pagina[i + 6] != '#') continue;
    const std::string_view digitos = pagina.substr(i + 1, 5);
    if (!std::all_of(digitos.begin(), digitos.end(), [](char c) { return c >= '0' && c <= '9'; })) continue;
    r.primeira = std::min(r.primeira, std::stoi(std::string(digitos)));
    ++r.marcas;
  }
  return r;
}

// `banco` (the bytes of a database with the default page size of 4096 bytes) with the page that
// holds the marker of row `linha` zeroed. The rows of the table must each carry their marker.
inline PaginaZerada zerar_pagina_da_linha(std::string banco, int linha) {
  const std::optional<PaginaDaLinha> p = pagina_da_linha(banco, linha);
  if (!p) return {};
  banco.replace(p->inicio, PAGINA_DE_BANCO, PAGINA_DE_BANCO, '\0');
  return {std::move(banco), p->primeira, p->marcas};
}

enum class Vizinha { Anterior, Seguinte };

// `banco` as zerar_pagina_da_linha takes it, with the page that holds the marker of row `linha`
// overwritten with a copy of the page before it in the table (the one that holds the row before
// its first) or after it (the one that holds the row after its last). The table's rows must be
// marked in the order of their row ids, one page never holding rows of two tables.
inline PaginaCopiada copiar_vizinha_sobre_a_pagina_da_linha(std::string banco, int linha, Vizinha qual) {
  const std::optional<PaginaDaLinha> p = pagina_da_linha(banco, linha);
  if (!p) return {};
  const std::optional<PaginaDaLinha> de =
      pagina_da_linha(banco, qual == Vizinha::Anterior ? p->primeira - 1 : p->primeira + p->marcas);
  if (!de) return {};
  EXPECT_NE(de->inicio, p->inicio);
  banco.replace(p->inicio, PAGINA_DE_BANCO, banco.substr(de->inicio, PAGINA_DE_BANCO));
  return {std::move(banco), p->primeira, p->marcas};
}

}  // namespace pelorin::teste
