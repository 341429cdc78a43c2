#include "celular/src/analise/miniatura.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include "celular/src/analise/erro_com_codigo.hpp"
#include "celular/src/comum/midia.hpp"
#include "nucleo/src/memoria/paginas_grandes.hpp"

namespace pelorin {
namespace {

constexpr char ALFABETO[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// The two Base64 characters of every 12-bit value.
constexpr std::array<std::array<char, 2>, 4096> PARES = [] {
  std::array<std::array<char, 2>, 4096> t{};
  for (std::size_t v = 0; v < t.size(); ++v) t[v] = {ALFABETO[v >> 6], ALFABETO[v & 63]};
  return t;
}();

constexpr std::size_t tamanho_base64(std::size_t n) { return 4 * ((n + 2) / 3); }

#if defined(__x86_64__)
// Twelve bytes (four groups) at a time with SSSE3, for as long as sixteen can be read: the
// sixteen bytes are loaded before the sixteen characters are stored. Answers how many bytes
// it encoded (a multiple of 12). The bytes are spread so that each 32-bit lane holds one
// group, the four 6-bit values are moved to the four bytes of the lane by two multiplications,
// and each value becomes its character by adding the offset of its range of the alphabet
// (A-Z, a-z, 0-9, "+", "/"), picked with one table lookup.
__attribute__((target("ssse3"))) std::size_t codificar_base64_ssse3(const char* de, std::size_t n, char* para) {
  const __m128i espalhar = _mm_setr_epi8(1, 0, 2, 1, 4, 3, 5, 4, 7, 6, 8, 7, 10, 9, 11, 10);
  const __m128i deslocamentos = _mm_setr_epi8('a' - 26, '0' - 52, '0' - 52, '0' - 52, '0' - 52, '0' - 52,
                                              '0' - 52, '0' - 52, '0' - 52, '0' - 52, '0' - 52, '+' - 62,
                                              '/' - 63, 'A', 0, 0);
  std::size_t i = 0;
  for (; i + 16 <= n; i += 12) {
    __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(de + i));
    v = _mm_shuffle_epi8(v, espalhar);
    const __m128i a = _mm_mulhi_epu16(_mm_and_si128(v, _mm_set1_epi32(0x0FC0FC00)), _mm_set1_epi32(0x04000040));
    const __m128i b = _mm_mullo_epi16(_mm_and_si128(v, _mm_set1_epi32(0x003F03F0)), _mm_set1_epi32(0x01000010));
    const __m128i valores = _mm_or_si128(a, b);  // one 6-bit value per byte
    // Table index: 0 for 0-25, 1 for 26-51 ... by saturating subtraction; 13 for 0-25.
    __m128i faixa = _mm_subs_epu8(valores, _mm_set1_epi8(51));
    faixa = _mm_or_si128(faixa, _mm_and_si128(_mm_cmpgt_epi8(_mm_set1_epi8(26), valores), _mm_set1_epi8(13)));
    const __m128i texto = _mm_add_epi8(_mm_shuffle_epi8(deslocamentos, faixa), valores);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(para + i / 3 * 4), texto);
  }
  return i;
}
#endif

// Writes the Base64 text of the n bytes at `de` to `para` (tamanho_base64(n) characters),
// front to back, reading the bytes of each step before writing its characters: the text may
// overwrite the bytes themselves as long as the characters of one step end at or before the
// first byte of the next (see DestinoDaMiniatura).
void codificar_base64(const char* de, std::size_t n, char* para) {
  auto byte = [de](std::size_t k) { return std::uint64_t{static_cast<unsigned char>(de[k])}; };
  std::size_t i = 0;
#if defined(__x86_64__)
  if (__builtin_cpu_supports("ssse3")) {
    i = codificar_base64_ssse3(de, n, para);
    para += i / 3 * 4;
  }
#endif
  // Six bytes (two groups) at a time, read as one word of eight (the two after them are bytes
  // still to be read, or the end of the item) before the eight characters are written.
  for (; i + 8 <= n; i += 6) {
    std::uint64_t w;
    std::memcpy(&w, de + i, 8);
    // The six bytes, the first one highest.
    const std::uint64_t v = (std::endian::native == std::endian::little ? __builtin_bswap64(w) : w) >> 16;
    char oito[8];
    std::memcpy(oito, PARES[(v >> 36) & 0xFFF].data(), 2);
    std::memcpy(oito + 2, PARES[(v >> 24) & 0xFFF].data(), 2);
    std::memcpy(oito + 4, PARES[(v >> 12) & 0xFFF].data(), 2);
    std::memcpy(oito + 6, PARES[v & 0xFFF].data(), 2);
    std::memcpy(para, oito, 8);
    para += 8;
  }
  for (; i + 3 <= n; i += 3) {
    const std::uint64_t v = byte(i) << 16 | byte(i + 1) << 8 | byte(i + 2);
    std::memcpy(para, PARES[v >> 12].data(), 2);
    std::memcpy(para + 2, PARES[v & 0xFFF].data(), 2);
    para += 4;
  }
  if (i < n) {
    const bool dois = n - i == 2;
    const std::uint64_t v = byte(i) << 16 | (dois ? byte(i + 1) << 8 : 0);
    para[0] = ALFABETO[v >> 18];
    para[1] = ALFABETO[(v >> 12) & 63];
    para[2] = dois ? ALFABETO[(v >> 6) & 63] : '=';
    para[3] = '=';
  }
}

// Where the item's bytes arrive: straight into the memory of the answer, at the end of the
// room that their Base64 text will fill, so that the text is then written from the front over
// bytes already read and the answer never exists twice. For n bytes placed at `inicio` (the
// recorded size t being at least n), the group k is written to [P + 4k, P + 4k + 4) and the
// groups after it start at inicio + 3k + 3 = P + 4c - t + 3k + 3, where c = ceil(t / 3) and
// P is the length of the prefix: since 4c - t >= c >= k + 1, no unread byte is overwritten.
// A source that delivers more than the recorded size (the file grew) moves the bytes to a
// plain buffer, and the text is then made in the answer's memory from there.
// Invariant: at most LIMITE_MINIATURA bytes are taken.
class DestinoDaMiniatura final : public Escritor {
 public:
  // `memoria`: at least room for the prefix, the text of `tamanho` bytes and the suffix (its
  // size is that room, its bytes are unspecified).
  DestinoDaMiniatura(std::string memoria, std::string_view prefixo, std::string_view sufixo, std::uint64_t tamanho)
      : prefixo_(prefixo.size()), sufixo_(sufixo), tamanho_(static_cast<std::size_t>(tamanho)),
        resposta_(std::move(memoria)) {
    const std::size_t texto = prefixo_ + tamanho_base64(tamanho_);
    resposta_.resize(texto);  // smaller: nothing is filled; the suffix goes into the room left
    std::memcpy(resposta_.data(), prefixo.data(), prefixo_);
    inicio_ = texto - tamanho_;
  }

  Resultado<std::size_t, ErroEs> escrever(std::string_view b) override {
    if (b.size() > LIMITE_MINIATURA - recebidos_)
      return ErroEs::de_texto(TipoErroEs::Outro, "item larger than the thumbnail limit");
    if (!avulsos_ && b.size() > tamanho_ - recebidos_) avulsos_.emplace(resposta_.data() + inicio_, recebidos_);
    if (avulsos_) avulsos_->append(b);
    else std::memcpy(resposta_.data() + inicio_ + recebidos_, b.data(), b.size());
    recebidos_ += b.size();
    return b.size();
  }
  Resultado<void, ErroEs> descarregar() override { return {}; }

  // The prefix, the Base64 text of every byte received, the suffix.
  std::string terminar() && {
    if (avulsos_) {
      resposta_.resize(prefixo_ + tamanho_base64(avulsos_->size()));
      codificar_base64(avulsos_->data(), avulsos_->size(), resposta_.data() + prefixo_);
    } else {
      codificar_base64(resposta_.data() + inicio_, recebidos_, resposta_.data() + prefixo_);
      resposta_.resize(prefixo_ + tamanho_base64(recebidos_));
    }
    resposta_ += sufixo_;
    return std::move(resposta_);
  }
  // The answer's memory, for a copy that failed.
  std::string memoria() && { return std::move(resposta_); }

 private:
  std::size_t prefixo_;
  std::string_view sufixo_;
  std::size_t tamanho_;
  std::size_t inicio_ = 0;
  std::size_t recebidos_ = 0;
  std::string resposta_;
  std::optional<std::string> avulsos_;
};

// New memory for an answer of `tamanho` bytes (contents unspecified), in pages of 2 MiB where
// the system gives them: the first thumbnail of a run, and one larger than any before, take a
// few page faults instead of thousands.
std::string memoria_nova(std::size_t tamanho) {
  std::string s;
  s.reserve(tamanho);
  em_paginas_grandes(s.data(), s.capacity());
  s.resize(tamanho);
  return s;
}

// The job, answering the data address between `abre` and `fecha`, in memory of `memoria` when
// given.
Resultado<std::optional<std::string>, TravaQuebrada> miniatura_entre(SlotAberta& aberta, std::uint64_t indice,
                                                                   const std::atomic<bool>& cancelado,
                                                                   std::string_view abre, std::string_view fecha,
                                                                   MemoriaDeMiniaturas* memoria) {
  // Declared first: the source lives at least as long as the job reads it.
  const std::shared_ptr<FonteCompartilhada> f = TENTAR(aberta.compartilhar());
  if (!f || !f->tem_fonte() || indice >= f->analise().arquivos.size()) return std::optional<std::string>();
  const Arquivo& item = f->analise().arquivos[indice];
  const auto tipo = tipo_da_miniatura(item.nome);
  if (!tipo || item.tamanho > LIMITE_MINIATURA) return std::optional<std::string>();

  // Waits for the job that reads the source before this one. The user's cancel, a save or an
  // analysis asked for, the program's end (each raises the job's flag) and the source's
  // closing stop the wait, and the copy too, within a slice of the source's own waits: a
  // phone that stopped answering holds no thumbnail, and no one behind it, for longer.
  const FonteCompartilhada& fonte = *f;
  auto leitura = f->ler([&cancelado, &fonte] { return cancelado.load() || fonte.fechada(); });
  if (!leitura) {
    if (f->quebrada()) return TravaQuebrada{};
    return std::optional<std::string>();
  }
  leitura->fonte().comecar_trabalho();
  const std::string prefixo = std::string(abre) + "data:" + std::string(*tipo) + ";base64,";
  const std::size_t total = prefixo.size() + tamanho_base64(static_cast<std::size_t>(item.tamanho)) + fecha.size();
  DestinoDaMiniatura destino(memoria ? memoria->tomar(total) : memoria_nova(total), prefixo, fecha,
                             item.tamanho);
  if (!leitura->fonte().copiar(item, destino).ok()) {
    if (memoria) memoria->devolver(std::move(destino).memoria());
    return std::optional<std::string>();
  }
  return std::optional<std::string>(std::move(destino).terminar());
}

// The longest answer a thumbnail can have: the text of LIMITE_MINIATURA bytes, its prefix
// and quotes.
constexpr std::size_t MAIOR_RESPOSTA = tamanho_base64(LIMITE_MINIATURA) + 64;

}  // namespace

std::optional<std::string_view> tipo_da_miniatura(std::string_view nome) {
  const Extensao* e = extensao_conhecida(nome);
  if (!e || e->midia != Midia::Foto || e->tipo_web.empty()) return std::nullopt;
  return e->tipo_web;
}

std::string base64(std::string_view bytes) {
  std::string saida(tamanho_base64(bytes.size()), '\0');
  codificar_base64(bytes.data(), bytes.size(), saida.data());
  return saida;
}

std::size_t MemoriaDeMiniaturas::maior_recente() const {
  return *std::max_element(recentes_.begin(), recentes_.end());
}

std::string MemoriaDeMiniaturas::tomar(std::size_t tamanho) {
  std::string escolhida;
  std::array<std::string, MANTIDOS> largadas;  // freed once the lock is let go
  if (tamanho >= MINIMO) {
    std::lock_guard trava(m_);
    recentes_[chamadas_++ % RECENTES] = tamanho;
    const std::size_t maior = maior_recente();
    std::string* melhor = nullptr;
    for (std::size_t i = 0; i < MANTIDOS; ++i) {
      std::string& g = guardados_[i];
      if (g.capacity() < MINIMO) continue;  // a free slot
      if (g.capacity() / 2 > maior) std::swap(g, largadas[i]);
      else if (g.capacity() >= tamanho && (!melhor || g.capacity() < melhor->capacity())) melhor = &g;
    }
    if (melhor) std::swap(*melhor, escolhida);
  }
  if (escolhida.capacity() < tamanho) return memoria_nova(tamanho);
  escolhida.resize(tamanho);  // kept memory: only room beyond its last answer is filled
  return escolhida;
}

void MemoriaDeMiniaturas::devolver(std::string&& buffer) noexcept {
  std::string vinda = std::move(buffer);  // freed once the lock is let go, unless kept
  if (vinda.capacity() < MINIMO || vinda.capacity() > MAIOR_RESPOSTA) return;
  std::lock_guard trava(m_);
  if (vinda.capacity() / 2 > maior_recente()) return;
  std::string* menor = &guardados_[0];
  for (std::string& g : guardados_)
    if (g.capacity() < menor->capacity()) menor = &g;
  // A free slot, or else the smallest kept buffer gives way to a larger one.
  if (menor->capacity() < vinda.capacity()) std::swap(*menor, vinda);
}

std::size_t MemoriaDeMiniaturas::guardados() {
  std::lock_guard trava(m_);
  std::size_t n = 0;
  for (const std::string& g : guardados_) n += g.capacity() >= MINIMO ? 1 : 0;
  return n;
}

Resultado<std::optional<std::string>, TravaQuebrada> tarefa_miniatura(std::shared_ptr<SlotAberta> aberta,
                                                                    std::uint64_t indice,
                                                                    const std::atomic<bool>& cancelado) {
  return miniatura_entre(*aberta, indice, cancelado, "", "", nullptr);
}

Resultado<std::optional<std::string>, TravaQuebrada> tarefa_miniatura_json(std::shared_ptr<SlotAberta> aberta,
                                                                         std::uint64_t indice,
                                                                         const std::atomic<bool>& cancelado,
                                                                         MemoriaDeMiniaturas* memoria) {
  return miniatura_entre(*aberta, indice, cancelado, "\"", "\"", memoria);
}

}  // namespace pelorin
