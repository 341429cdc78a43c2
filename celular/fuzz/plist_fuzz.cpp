// Fuzzing target of the property lists at the top of a backup (Info.plist, Manifest.plist), in
// the XML or the binary form: whatever the bytes, ler_plist either refuses them or gives a tree
// no deeper and no larger than its bounds, every string of which is read without stopping the
// program (a string with a NUL is no text), and the fields of a backup's description are read
// from it. A binary input is also held against libplist where that
// is safe: the bounded reader refuses what libplist refuses.
#include <plist/plist.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string_view>

#include "celular/fuzz/referencia_plist.hpp"
#include "celular/src/iphone/backup/plist.hpp"
#include "celular/src/iphone/backup/plist_binario.hpp"

namespace {

using namespace pelorin;

// Walks the tree: depth within the bound, every value counted, every string read.
void percorrer(plist_t no, std::uint32_t nivel, std::uint64_t& valores) {
  if (nivel > LIMITE_PROFUNDIDADE_PLIST || ++valores > LIMITE_VALORES_PLIST) std::abort();
  switch (plist_get_node_type(no)) {
    case PLIST_STRING: {
      const auto t = texto_de(no);
      std::uint64_t n = 0;
      const char* p = plist_get_string_ptr(no, &n);
      if (t && (t->size() != n || std::memchr(t->data(), '\0', t->size()))) std::abort();
      if (!t && p && !std::memchr(p, '\0', n)) std::abort();
      break;
    }
    case PLIST_ARRAY:
      for (std::uint32_t i = 0; i < plist_array_get_size(no); ++i) percorrer(plist_array_get_item(no, i), nivel + 1, valores);
      break;
    case PLIST_DICT: {
      plist_dict_iter it = nullptr;
      plist_dict_new_iter(no, &it);
      // Values only: the program never reads a key's text (libplist stops the program on a key
      // holding a NUL when asked for it); it looks keys up by name.
      for (;;) {
        plist_t valor = nullptr;
        plist_dict_next_item(no, it, nullptr, &valor);
        if (!valor) break;
        ++valores;  // the key
        percorrer(valor, nivel + 1, valores);
      }
      std::free(it);
      break;
    }
    default:
      (void)bytes_de(no), (void)booleano_de(no), (void)data_de(no);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dados, std::size_t tamanho) {
  const std::string_view bytes(reinterpret_cast<const char*>(dados), tamanho);
  const auto lido = ler_plist(bytes);
  if (lido) {
    std::uint64_t valores = 0;
    percorrer(lido.valor().get(), 1, valores);
    const plist_t d = lido.valor().get();
    for (const char* chave : {"Device Name", "Display Name", "Product Type", "Product Version"}) (void)texto_de(item(d, chave));
    (void)data_de(item(d, "Last Backup Date"));
    (void)booleano_de(item(d, "IsEncrypted"));
    (void)texto_de(item(item(d, "Lockdown"), "DeviceName"));
  }
  if (tamanho >= 8 && bytes.substr(0, 8) == "bplist00" && teste::libplist_pode_ler(bytes)) {
    plist_t arvore = nullptr;
    plist_from_bin(bytes.data(), static_cast<std::uint32_t>(tamanho), &arvore);
    const bool dela = arvore != nullptr;
    plist_free(arvore);
    const bool aceito = PlistBinario::ler(bytes, std::numeric_limits<std::uint32_t>::max(),
                                          std::numeric_limits<std::uint64_t>::max())
                            .has_value();
    if (aceito != dela) std::abort();
  }
  return 0;
}
