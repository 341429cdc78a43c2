// Binary property lists read in place, without building a tree: the manifest's per-file blobs
// (thousands in one backup) are read through it, and every other binary property list is
// measured with it before libplist is given it.
//
// What it accepts is exactly what libplist 2.2 reads (plist_from_bin), object for object, so
// that a blob it decodes gives what the program read with libplist before: the same trailer
// checks, every object reachable from the top checked the way libplist parses it (a sixteen-byte
// integer kept as its last eight bytes, a set read as a list, an empty UTF-16 string refused, a
// reference that leads back to an object on its own way refused, ...). On top of that it refuses
// what libplist would take too long or too much stack to read: objects nested deeper than a
// limit, and more values than a limit when every reference is counted as the copy libplist makes
// of the object it names.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace pelorin {

class PlistBinario {
 public:
  using Indice = std::uint64_t;  // an object's position in the offset table
  enum class Tipo : std::uint8_t { Booleano, Inteiro, Real, Data, Dados, Texto, TextoUtf16, Uid, Lista, Dicionario };

  // `bytes` must outlive the result, which reads them in place. None when they are no binary
  // property list libplist reads, when an object lies deeper than `profundidade` (the top object
  // at depth 1, a dictionary's keys and values one deeper than it), or when the tree libplist
  // would build holds more than `valores` values (keys included; an object referred to twice
  // counted twice).
  static std::optional<PlistBinario> ler(std::string_view bytes, std::uint32_t profundidade, std::uint64_t valores);

  Indice topo() const noexcept { return topo_; }
  Tipo tipo(Indice i) const noexcept;

  // The value of the first key of dictionary `d` whose text, as libplist makes it (UTF-16
  // turned into UTF-8 its way, then cut at the first NUL), equals `chave`; none when `d` is no
  // dictionary or has no such key.
  std::optional<Indice> no_dicionario(Indice d, std::string_view chave) const noexcept;
  // The number of items of a list (0 for anything else), and one of them.
  std::uint64_t tamanho_da_lista(Indice l) const noexcept;
  std::optional<Indice> na_lista(Indice l, std::uint64_t posicao) const noexcept;

  // The value of an integer as libplist keeps it (unsigned; a negative number as its two's
  // complement, a sixteen-byte one as its last eight bytes), or none for another type.
  std::optional<std::uint64_t> inteiro(Indice i) const noexcept;
  std::optional<std::uint64_t> uid(Indice i) const noexcept;
  std::optional<std::string_view> dados(Indice i) const noexcept;

 private:
  struct Cabecalho;
  struct Memoria;
  PlistBinario() = default;
  std::optional<Cabecalho> cabecalho(Indice i) const noexcept;
  std::uint64_t referencia(std::uint64_t posicao) const noexcept;

  std::string_view bytes_;
  std::uint8_t tamanho_posicao_ = 0;  // bytes of an entry of the offset table
  std::uint8_t tamanho_ref_ = 0;      // bytes of a reference
  std::uint64_t objetos_ = 0;
  std::uint64_t tabela_ = 0;          // where the offset table starts: the end of the objects
  Indice topo_ = 0;
};

}  // namespace pelorin
