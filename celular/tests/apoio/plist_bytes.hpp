// A property-list tree made with libplist, written out as bytes (and freed).
#pragma once

#include <plist/plist.h>

#include <cstdint>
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

}  // namespace pelorin::teste
