// A property-list tree made with libplist, written out as bytes (and freed).
#pragma once

#include <plist/plist.h>

#include <cstdint>
#include <optional>
#include <string>

namespace pelorin::teste {

inline std::string bytes_do_plist(plist_t p, bool binario) {
  char* bytes = nullptr;
  uint32_t n = 0;
  if (binario) plist_to_bin(p, &bytes, &n);
  else plist_to_xml(p, &bytes, &n);
  std::string r(bytes, n);
  if (binario) plist_to_bin_free(bytes);
  else plist_to_xml_free(bytes);
  plist_free(p);
  return r;
}
inline std::string bytes_do_plist_bin(plist_t p) { return bytes_do_plist(p, true); }
inline std::string bytes_do_plist_xml(plist_t p) { return bytes_do_plist(p, false); }

// A keyed archive as the manifest keeps it: {"$top": {"root": UID 1}, "$objects": ["$null",
// {Size, LastModified}]}.
inline std::string blob_de_teste(std::optional<std::int64_t> tamanho, std::optional<std::int64_t> modificado) {
  plist_t raiz = plist_new_dict();
  if (tamanho) plist_dict_set_item(raiz, "Size", plist_new_uint(static_cast<std::uint64_t>(*tamanho)));
  if (modificado) plist_dict_set_item(raiz, "LastModified", plist_new_uint(static_cast<std::uint64_t>(*modificado)));
  plist_t objetos = plist_new_array();
  plist_array_append_item(objetos, plist_new_string("$null"));
  plist_array_append_item(objetos, raiz);
  plist_t topo = plist_new_dict();
  plist_dict_set_item(topo, "root", plist_new_uid(1));
  plist_t arquivo = plist_new_dict();
  plist_dict_set_item(arquivo, "$top", topo);
  plist_dict_set_item(arquivo, "$objects", objetos);
  return bytes_do_plist_bin(arquivo);
}

}  // namespace pelorin::teste
