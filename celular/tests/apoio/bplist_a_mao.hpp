// Binary property lists written byte by byte, for the shapes a property-list writer never
// makes: references that lead back to themselves, objects shared by many references, very deep
// nesting, strings with a NUL, and malformed objects.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace pelorin::teste {

class BplistAMao {
 public:
  // `ref` bytes per reference, `posicao` bytes per entry of the offset table.
  explicit BplistAMao(int ref = 4, int posicao = 4) : ref_(ref), posicao_(posicao) {}

  // Each adds one object and answers its index; references may name objects added later.
  std::uint64_t bruto(std::string bytes) {
    objetos_.push_back(std::move(bytes));
    return objetos_.size() - 1;
  }
  std::uint64_t inteiro(std::uint64_t v, int bytes = 8) {
    const int expoente = bytes == 1 ? 0 : bytes == 2 ? 1 : bytes == 4 ? 2 : bytes == 8 ? 3 : 4;
    std::string o(1, static_cast<char>(0x10 | expoente));
    if (bytes == 16) o += std::string(8, '\0');
    o += numero(v, bytes == 16 ? 8 : bytes);
    return bruto(o);
  }
  std::uint64_t uid(std::uint64_t v, int bytes = 1) { return bruto(std::string(1, static_cast<char>(0x80 | (bytes - 1))) + numero(v, bytes)); }
  std::uint64_t ascii(std::string_view t) { return bruto(marca(0x50, t.size()) + std::string(t)); }
  std::uint64_t utf16(std::u16string_view t) {
    std::string o = marca(0x60, t.size());
    for (char16_t c : t) o += numero(c, 2);
    return bruto(o);
  }
  std::uint64_t dados(std::string_view d) { return bruto(marca(0x40, d.size()) + std::string(d)); }
  std::uint64_t verdadeiro() { return bruto("\x09"); }
  std::uint64_t lista(const std::vector<std::uint64_t>& itens, std::uint8_t tipo = 0xA0) {
    std::string o = marca(tipo, itens.size());
    for (std::uint64_t i : itens) o += numero(i, ref_);
    return bruto(o);
  }
  std::uint64_t dicionario(const std::vector<std::pair<std::uint64_t, std::uint64_t>>& itens) {
    std::string o = marca(0xD0, itens.size());
    for (const auto& [k, v] : itens) o += numero(k, ref_);
    for (const auto& [k, v] : itens) o += numero(v, ref_);
    return bruto(o);
  }

  std::string escrever(std::uint64_t topo) const { return escrever(topo, objetos_.size()); }
  // With another number of objects in the trailer than were added.
  std::string escrever(std::uint64_t topo, std::uint64_t objetos) const {
    std::string r = "bplist00";
    std::vector<std::uint64_t> posicoes;
    for (const std::string& o : objetos_) {
      posicoes.push_back(r.size());
      r += o;
    }
    const std::uint64_t tabela = r.size();
    for (std::uint64_t p : posicoes) r += numero(p, posicao_);
    r += std::string(6, '\0');
    r += static_cast<char>(posicao_);
    r += static_cast<char>(ref_);
    r += numero(objetos, 8) + numero(topo, 8) + numero(tabela, 8);
    return r;
  }

  static std::string numero(std::uint64_t v, int bytes) {
    std::string o;
    for (int i = bytes - 1; i >= 0; --i) o += static_cast<char>(i >= 8 ? 0 : (v >> (8 * i)) & 0xFF);
    return o;
  }
  // The first byte of an object of kind `tipo` and `n` items or bytes (a count past 14 follows
  // as an integer).
  static std::string marca(std::uint8_t tipo, std::uint64_t n) {
    if (n < 15) return std::string(1, static_cast<char>(tipo | n));
    return std::string(1, static_cast<char>(tipo | 0x0F)) + "\x13" + numero(n, 8);
  }

 private:
  int ref_, posicao_;
  std::vector<std::string> objetos_;
};

// A keyed archive as the manifest keeps a file's description, with `raiz` the root dictionary's
// entries, written around objects already added to `b`.
inline std::string arquivo_com_raiz(BplistAMao& b, const std::vector<std::pair<std::uint64_t, std::uint64_t>>& raiz) {
  const std::uint64_t nulo = b.ascii("$null");
  const std::uint64_t r = b.dicionario(raiz);
  const std::uint64_t objetos = b.lista({nulo, r});
  const std::uint64_t top = b.dicionario({{b.ascii("root"), b.uid(1)}});
  const std::uint64_t arquivo = b.dicionario({{b.ascii("$top"), top}, {b.ascii("$objects"), objetos}});
  return b.escrever(arquivo);
}

}  // namespace pelorin::teste
