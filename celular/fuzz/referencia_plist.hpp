// For the fuzzing targets that hold the binary property-list reader against libplist: whether
// libplist can be handed an input without running for ages. libplist copies an object once per
// reference to it and walks every reference before it gives up on a bad object, so an input of
// a few kilobytes can cost it 2^100 steps. The bound here is worked out from the raw references
// alone, no object checked, the way libplist walks them (depth first, a reference back to an
// object on the way counted once, as libplist stops there): an upper bound of the objects it
// visits.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace pelorin::teste {

inline bool libplist_pode_ler(std::string_view b, std::uint64_t maximo = 20000) {
  const auto* d = reinterpret_cast<const unsigned char*>(b.data());
  auto numero = [&](std::uint64_t p, std::uint64_t n) {
    if (n > 8) {
      p += n - 8;
      n = 8;
    }
    std::uint64_t v = 0;
    for (std::uint64_t i = 0; i < n; ++i) v = (v << 8) | d[p + i];
    return v;
  };
  if (b.size() < 40 || b.substr(0, 8) != "bplist00") return true;  // refused at once, or no binary list
  const std::uint64_t t = b.size() - 32;
  const std::uint64_t posicao = d[t + 6], ref = d[t + 7], objetos = numero(t + 8, 8), topo = numero(t + 16, 8),
                      tabela = numero(t + 24, 8);
  if (objetos == 0 || posicao == 0 || ref == 0 || topo >= objetos || tabela < 8 || tabela >= t) return true;
  if (objetos > (t - tabela) / posicao) return true;
  std::vector<std::uint8_t> estado(objetos, 0);  // 0 new, 1 on the way, 2 counted
  std::vector<std::uint64_t> conta(objetos, 0);
  auto somar = [&](std::uint64_t a, std::uint64_t c) { return a + c > maximo ? maximo + 1 : a + c; };
  auto visitar = [&](const auto& eu, std::uint64_t i) -> std::uint64_t {
    if (estado[i] == 1) return 1;
    if (estado[i] == 2) return conta[i];
    estado[i] = 1;
    std::uint64_t c = 1;
    const std::uint64_t inicio = numero(tabela + i * posicao, posicao);
    if (inicio < tabela) {
      const std::uint8_t tipo = d[inicio] & 0xF0;
      std::uint64_t n = d[inicio] & 0x0F;
      std::uint64_t p = inicio + 1;
      bool ok = true;
      if (n == 0x0F && (tipo == 0x40 || tipo == 0x50 || tipo == 0x60 || tipo == 0xA0 || tipo == 0xC0 || tipo == 0xD0)) {
        const std::uint64_t bytes = std::uint64_t{1} << (d[p] & 0x0F);
        ok = (d[p] & 0xF0) == 0x10 && p + 1 + bytes <= tabela;
        if (ok) n = numero(p + 1, bytes), p += 1 + bytes;
      }
      const std::uint64_t refs = tipo == 0xD0 ? 2 * n : (tipo == 0xA0 || tipo == 0xC0) ? n : 0;
      for (std::uint64_t j = 0; ok && j < refs && c <= maximo; ++j) {
        if (p + j * ref + ref > tabela) break;
        const std::uint64_t f = numero(p + j * ref, ref);
        if (f >= objetos) break;
        c = somar(c, eu(eu, f));
      }
    }
    estado[i] = 2;
    conta[i] = c;
    return c;
  };
  return visitar(visitar, topo) <= maximo;
}

}  // namespace pelorin::teste
