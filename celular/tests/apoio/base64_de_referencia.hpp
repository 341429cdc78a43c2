// The plain Base64 of some bytes as OpenSSL writes it: the reference the program's own
// encoder is checked against.
#pragma once

#include <openssl/evp.h>

#include <string>

namespace pelorin::teste {

inline std::string base64_de_referencia(const std::string& bytes) {
  std::string r(4 * ((bytes.size() + 2) / 3) + 1, '\0');
  const int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(r.data()),
                                reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()));
  r.resize(static_cast<std::size_t>(n));
  return r;
}

}  // namespace pelorin::teste
