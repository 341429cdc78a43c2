#include "celular/src/iphone/cripto/primitivas.hpp"

#include <openssl/crypto.h>
#include <openssl/evp.h>

#include <climits>
#include <memory>
#include <stdexcept>

namespace pelorin {

Chave::~Chave() { apagar_segredo(bytes.data(), bytes.size()); }

void apagar_segredo(void* dados, std::size_t n) noexcept { OPENSSL_cleanse(dados, n); }

namespace {

void pbkdf2(const EVP_MD* md, std::string_view senha, std::string_view salt, std::uint32_t iteracoes,
            std::span<std::uint8_t> saida) {
  if (senha.size() > INT_MAX || salt.size() > INT_MAX || saida.size() > INT_MAX || iteracoes > INT_MAX)
    throw std::length_error("pbkdf2: argument too large");
  const int rodadas = iteracoes == 0 ? 1 : static_cast<int>(iteracoes);
  if (PKCS5_PBKDF2_HMAC(senha.data(), static_cast<int>(senha.size()),
                        reinterpret_cast<const unsigned char*>(salt.data()), static_cast<int>(salt.size()),
                        rodadas, md, static_cast<int>(saida.size()), saida.data()) != 1)
    throw std::runtime_error("pbkdf2 failed");
}

struct LiberaCtx {
  void operator()(EVP_CIPHER_CTX* c) const noexcept { EVP_CIPHER_CTX_free(c); }
};

}  // namespace

void pbkdf2_sha256(std::string_view senha, std::string_view salt, std::uint32_t iteracoes,
                   std::span<std::uint8_t> saida) {
  pbkdf2(EVP_sha256(), senha, salt, iteracoes, saida);
}

void pbkdf2_sha1(std::string_view senha, std::string_view salt, std::uint32_t iteracoes,
                 std::span<std::uint8_t> saida) {
  pbkdf2(EVP_sha1(), senha, salt, iteracoes, saida);
}

std::optional<Chave> desembrulhar_chave(const Chave& kek, std::string_view embrulhada) {
  if (embrulhada.size() != 40) return std::nullopt;
  std::unique_ptr<EVP_CIPHER_CTX, LiberaCtx> ctx(EVP_CIPHER_CTX_new());
  if (!ctx) throw std::bad_alloc();
  EVP_CIPHER_CTX_set_flags(ctx.get(), EVP_CIPHER_CTX_FLAG_WRAP_ALLOW);
  if (EVP_DecryptInit_ex(ctx.get(), EVP_aes_256_wrap(), nullptr, kek.data(), nullptr) != 1) return std::nullopt;
  // The unwrap writes as many bytes as it was given less the 8 of the check block.
  unsigned char saida[40];
  int n = 0;
  const int ok = EVP_DecryptUpdate(ctx.get(), saida, &n, reinterpret_cast<const unsigned char*>(embrulhada.data()),
                                   static_cast<int>(embrulhada.size()));
  std::optional<Chave> chave;
  if (ok == 1 && n == 32) {
    chave.emplace();
    std::copy(saida, saida + 32, chave->bytes.begin());
  }
  apagar_segredo(saida, sizeof saida);
  return chave;
}

}  // namespace pelorin
