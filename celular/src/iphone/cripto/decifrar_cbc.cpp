#include "celular/src/iphone/cripto/decifrar_cbc.hpp"

#include <openssl/evp.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <stdexcept>

#include "nucleo/src/idioma/traduzir.hpp"

namespace pelorin {

Resultado<std::size_t, ErroEs> LeitorDescritor::ler(char* destino, std::size_t n) {
  auto lido = fd_.ler(destino, n);
  if (!lido) return ErroEs(lido.erro());
  return lido.valor();
}

Resultado<std::size_t, ErroEs> EscritorDescritor::escrever(std::string_view bytes) {
  auto r = fd_.escrever_tudo(bytes);
  if (!r) return ErroEs(r.erro());
  return bytes.size();
}

namespace {

constexpr std::size_t BLOCO = 16;

struct LiberaCtx {
  void operator()(EVP_CIPHER_CTX* c) const noexcept { EVP_CIPHER_CTX_free(c); }
};

// Writes at most what still fits under the known size (everything without one).
class Saida {
 public:
  Saida(Escritor& e, std::optional<std::uint64_t> tamanho) : e_(e), tamanho_(tamanho) {}
  Resultado<void, ErroEs> escrever(const std::uint8_t* p, std::size_t n) {
    if (tamanho_) n = static_cast<std::size_t>(std::min<std::uint64_t>(n, *tamanho_ - escritos_));
    if (n == 0) return {};
    TENTAR(e_.escrever_tudo(std::string_view(reinterpret_cast<const char*>(p), n)));
    escritos_ += n;
    return {};
  }
  std::uint64_t escritos() const { return escritos_; }

 private:
  Escritor& e_;
  std::optional<std::uint64_t> tamanho_;
  std::uint64_t escritos_ = 0;
};

}  // namespace

Resultado<std::uint64_t, ErroEs> decifrar_cbc(const Chave& chave, Leitor& leitor, Escritor& destino,
                                              std::optional<std::uint64_t> tamanho) {
  std::unique_ptr<EVP_CIPHER_CTX, LiberaCtx> ctx(EVP_CIPHER_CTX_new());
  if (!ctx) throw std::bad_alloc();
  const unsigned char iv[BLOCO] = {};
  if (EVP_DecryptInit_ex(ctx.get(), EVP_aes_256_cbc(), nullptr, chave.data(), iv) != 1 ||
      EVP_CIPHER_CTX_set_padding(ctx.get(), 0) != 1)
    throw std::runtime_error("AES-256-CBC is not available");

  // entrada: up to 15 bytes carried over, then what the reader gives.
  // saida: the block held back from the previous round, then this round's plaintext; the
  // held block is always the last plaintext block met, written only once a later one comes
  // (or at the end, where the padding rule applies to it).
  auto entrada = std::make_unique<std::uint8_t[]>(PEDACO_CBC + BLOCO);
  auto saida = std::make_unique<std::uint8_t[]>(PEDACO_CBC + 2 * BLOCO);
  struct Apagar {
    std::uint8_t* p;
    std::size_t n;
    ~Apagar() { apagar_segredo(p, n); }
  } apaga_saida{saida.get(), PEDACO_CBC + 2 * BLOCO};

  Saida out(destino, tamanho);
  std::size_t sobra = 0;  // bytes of an unfinished block at the front of entrada
  bool guardado = false;  // saida[0..16) holds the last decrypted block
  for (;;) {
    const std::size_t n = TENTAR(leitor.ler(reinterpret_cast<char*>(entrada.get()) + sobra, PEDACO_CBC));
    const std::size_t total = sobra + n;
    const std::size_t inteiros = total / BLOCO * BLOCO;
    if (inteiros > 0) {
      int escrito = 0;
      if (EVP_DecryptUpdate(ctx.get(), saida.get() + BLOCO, &escrito, entrada.get(), static_cast<int>(inteiros)) != 1 ||
          static_cast<std::size_t>(escrito) != inteiros)
        throw std::runtime_error("AES-256-CBC decryption failed");
      const std::uint8_t* inicio = guardado ? saida.get() : saida.get() + BLOCO;
      TENTAR(out.escrever(inicio, static_cast<std::size_t>(saida.get() + inteiros - inicio)));
      std::memcpy(saida.get(), saida.get() + inteiros, BLOCO);
      guardado = true;
    }
    sobra = total - inteiros;
    if (sobra > 0) std::memmove(entrada.get(), entrada.get() + inteiros, sobra);
    if (n == 0) break;
  }
  if (sobra > 0) return ErroEs::de_texto(TipoErroEs::DadosInvalidos, traduzir("backup-blocos-incompletos"));
  if (!guardado) return std::uint64_t{0};

  std::size_t ultimo = BLOCO;
  if (!tamanho) {
    const std::uint8_t p = saida[BLOCO - 1];
    if (p >= 1 && p <= BLOCO && std::all_of(saida.get() + BLOCO - p, saida.get() + BLOCO, [p](std::uint8_t b) { return b == p; }))
      ultimo = BLOCO - p;
  }
  TENTAR(out.escrever(saida.get(), ultimo));
  return out.escritos();
}

}  // namespace pelorin
