/*
 * Checks the SHA-256 code against known digests, with input given whole or in pieces, and the
 * fixed-width lowercase hex form.
 */
#include "nucleo/src/hash/sha256.hpp"

#include <gtest/gtest.h>

namespace {

TEST(Sha256, VetoresConhecidos) {
  EXPECT_EQ(pelorin::sha256_hex(""), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
  EXPECT_EQ(pelorin::sha256_hex("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
  pelorin::Sha256 h;
  h.atualizar("a");
  h.atualizar("bc");
  EXPECT_EQ(pelorin::hex_minusculo(h.terminar()), pelorin::sha256_hex("abc"));
}

TEST(Sha256, HexMinusculoComZeroAEsquerda) {
  pelorin::Digest d{};
  // 10 is a single hex digit, so without zero padding the text could not begin with "0a".
  d[0] = 10;
  d[31] = 0xAB;
  const std::string t = pelorin::hex_minusculo(d);
  EXPECT_EQ(t.size(), 64u);
  EXPECT_EQ(t.substr(0, 2), "0a");
  EXPECT_EQ(t.substr(62), "ab");
}

}  // namespace
