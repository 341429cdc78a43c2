#include "celular/src/iphone/backup/plist_binario.hpp"

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>
#include <string>

#include "celular/src/comum/soma_saturada.hpp"

namespace pelorin {
namespace {

// The kinds of object, the high half of an object's first byte.
constexpr std::uint8_t SIMPLES = 0x00;  // false (0x08), true (0x09); anything else is refused
constexpr std::uint8_t INTEIRO = 0x10;
constexpr std::uint8_t REAL = 0x20;
constexpr std::uint8_t DATA = 0x30;
constexpr std::uint8_t DADOS = 0x40;
constexpr std::uint8_t ASCII = 0x50;
constexpr std::uint8_t UTF16 = 0x60;
constexpr std::uint8_t UID = 0x80;
constexpr std::uint8_t LISTA = 0xA0;
constexpr std::uint8_t CONJUNTO = 0xC0;  // read as a list
constexpr std::uint8_t DICIONARIO = 0xD0;
constexpr std::uint8_t ESTENDIDO = 0x0F;  // the count follows as an integer object

constexpr std::size_t CABECALHO = 8;  // "bplist00"
constexpr std::size_t TRAILER = 32;

// A big-endian number of `n` bytes (1 or more): of more than eight only the last eight count.
std::uint64_t numero(const unsigned char* p, std::uint64_t n) noexcept {
  if (n > 8) {
    p += n - 8;
    n = 8;
  }
  std::uint64_t v = 0;
  for (std::uint64_t i = 0; i < n; ++i) v = (v << 8) | p[i];
  return v;
}

// Whether [inicio, inicio + n) ends at or before `fim`, without overflow.
bool cabe(std::uint64_t inicio, std::uint64_t n, std::uint64_t fim) noexcept {
  return inicio <= fim && n <= fim - inicio;
}

// A UTF-16 string turned into UTF-8 the way libplist does it (a lone surrogate is dropped, and
// a lead surrogate followed by anything else than a trail waits for the next trail), cut at
// the first NUL as the C string libplist compares keys with.
std::string utf8_como_libplist(const unsigned char* p, std::uint64_t unidades) {
  std::string r;
  bool lider = false;
  std::uint32_t w = 0;
  auto por = [&](char c) { r.push_back(c); };
  for (std::uint64_t i = 0; i < unidades; ++i) {
    const std::uint16_t c = static_cast<std::uint16_t>((p[2 * i] << 8) | p[2 * i + 1]);
    if (c >= 0xD800 && c <= 0xDBFF) {
      if (!lider) {
        lider = true;
        w = 0x010000 + ((c & 0x3FFu) << 10);
      } else {
        lider = false;
      }
    } else if (c >= 0xDC00 && c <= 0xDFFF) {
      if (lider) {
        lider = false;
        w |= c & 0x3FFu;
        por(static_cast<char>(0xF0 + ((w >> 18) & 0x7)));
        por(static_cast<char>(0x80 + ((w >> 12) & 0x3F)));
        por(static_cast<char>(0x80 + ((w >> 6) & 0x3F)));
        por(static_cast<char>(0x80 + (w & 0x3F)));
      }
    } else if (c >= 0x800) {
      por(static_cast<char>(0xE0 + ((c >> 12) & 0xF)));
      por(static_cast<char>(0x80 + ((c >> 6) & 0x3F)));
      por(static_cast<char>(0x80 + (c & 0x3F)));
    } else if (c >= 0x80) {
      por(static_cast<char>(0xC0 + ((c >> 6) & 0x1F)));
      por(static_cast<char>(0x80 + (c & 0x3F)));
    } else {
      por(static_cast<char>(c & 0x7F));
    }
  }
  const std::size_t nul = r.find('\0');
  if (nul != std::string::npos) r.resize(nul);
  return r;
}

}  // namespace

struct PlistBinario::Cabecalho {
  std::uint8_t marca;     // the kind (high half of the first byte)
  std::uint64_t tamanho;  // the low half, or the count that follows it
  std::uint64_t corpo;    // where the value (or the references) start
};

// What the walk knows of an object: not seen yet, on the way from the top to where the walk
// is (seen again there: a reference back to it, which libplist refuses), or checked.
struct PlistBinario::Memoria {
  enum : std::uint8_t { Novo, NoCaminho, Visto } estado = Novo;
  std::uint32_t altura = 0;    // the object's own depth: 1 for a value, 1 + the deepest below
  std::uint64_t valores = 0;   // the values libplist would make of it, copies included
};

std::uint64_t PlistBinario::referencia(std::uint64_t posicao) const noexcept {
  return numero(reinterpret_cast<const unsigned char*>(bytes_.data()) + posicao, tamanho_ref_);
}

std::optional<PlistBinario::Cabecalho> PlistBinario::cabecalho(Indice i) const noexcept {
  const auto* b = reinterpret_cast<const unsigned char*>(bytes_.data());
  const std::uint64_t inicio = numero(b + tabela_ + i * tamanho_posicao_, tamanho_posicao_);
  if (inicio >= tabela_) return std::nullopt;
  Cabecalho c{static_cast<std::uint8_t>(b[inicio] & 0xF0), static_cast<std::uint64_t>(b[inicio] & 0x0F), inicio + 1};
  const bool com_contagem = c.marca == DADOS || c.marca == ASCII || c.marca == UTF16 || c.marca == LISTA ||
                            c.marca == CONJUNTO || c.marca == DICIONARIO;
  if (c.tamanho == ESTENDIDO && com_contagem) {
    // The count is an integer object right after: its first byte may be the first byte of
    // the offset table (still inside the bytes), its value must end before it.
    const std::uint8_t marca_contagem = b[c.corpo];
    if ((marca_contagem & 0xF0) != INTEIRO) return std::nullopt;
    const std::uint64_t n = std::uint64_t{1} << (marca_contagem & 0x0F);
    if (!cabe(c.corpo + 1, n, tabela_)) return std::nullopt;
    c.tamanho = numero(b + c.corpo + 1, n);
    c.corpo += 1 + n;
  }
  return c;
}

std::optional<PlistBinario> PlistBinario::ler(std::string_view bytes, std::uint32_t profundidade,
                                              std::uint64_t valores) {
  if (bytes.size() < CABECALHO + TRAILER || bytes.substr(0, CABECALHO) != "bplist00") return std::nullopt;
  const auto* t = reinterpret_cast<const unsigned char*>(bytes.data()) + bytes.size() - TRAILER;
  PlistBinario p;
  p.bytes_ = bytes;
  p.tamanho_posicao_ = t[6];
  p.tamanho_ref_ = t[7];
  p.objetos_ = numero(t + 8, 8);
  p.topo_ = numero(t + 16, 8);
  p.tabela_ = numero(t + 24, 8);
  const std::uint64_t fim_dos_objetos = bytes.size() - TRAILER;
  if (p.objetos_ == 0 || p.tamanho_posicao_ == 0 || p.tamanho_ref_ == 0 || p.topo_ >= p.objetos_) return std::nullopt;
  if (p.tabela_ < CABECALHO || p.tabela_ >= fim_dos_objetos) return std::nullopt;
  if (p.objetos_ > std::numeric_limits<std::uint64_t>::max() / p.tamanho_posicao_) return std::nullopt;
  if (!cabe(p.tabela_, p.objetos_ * p.tamanho_posicao_, fim_dos_objetos)) return std::nullopt;
  // More objects than values allowed: even if all were reachable the tree would be too big.
  if (p.objetos_ > valores) return std::nullopt;

  // Small lists (the manifest's blobs) are walked without an allocation.
  constexpr std::size_t NA_PILHA = 64;
  std::array<Memoria, NA_PILHA> pequena{};
  std::vector<Memoria> grande;
  Memoria* memoria = pequena.data();
  if (p.objetos_ > NA_PILHA) {
    grande.resize(static_cast<std::size_t>(p.objetos_));
    memoria = grande.data();
  }

  // Depth first, as libplist parses, each object checked once; the recursion is no deeper
  // than `profundidade`.
  const auto visitar = [&](const auto& eu, Indice i, std::uint32_t nivel) -> bool {
    if (nivel > profundidade) return false;
    Memoria& m = memoria[i];
    if (m.estado == Memoria::NoCaminho) return false;
    if (m.estado == Memoria::Visto) return true;
    m.estado = Memoria::NoCaminho;
    const auto c = p.cabecalho(i);
    if (!c) return false;
    std::uint32_t abaixo = 0;
    std::uint64_t soma = 1;
    const auto filho = [&](Indice f) -> bool {
      if (!eu(eu, f, nivel + 1)) return false;
      abaixo = std::max(abaixo, memoria[f].altura);
      soma = soma_saturada(soma, memoria[f].valores);
      return soma <= valores;
    };
    const auto ref_em = [&](std::uint64_t posicao) -> std::optional<Indice> {
      if (!cabe(posicao, p.tamanho_ref_, p.tabela_)) return std::nullopt;
      const Indice f = p.referencia(posicao);
      if (f >= p.objetos_) return std::nullopt;
      return f;
    };
    switch (c->marca) {
      case SIMPLES:
        if (c->tamanho != 0x08 && c->tamanho != 0x09) return false;
        break;
      case INTEIRO:
        if (!cabe(c->corpo, std::uint64_t{1} << c->tamanho, p.tabela_) || c->tamanho > 4) return false;
        break;
      case REAL:
        if (!cabe(c->corpo, std::uint64_t{1} << c->tamanho, p.tabela_) || (c->tamanho != 2 && c->tamanho != 3))
          return false;
        break;
      case DATA:
        if (c->tamanho != 3 || !cabe(c->corpo, 8, p.tabela_)) return false;
        break;
      case DADOS:
      case ASCII:
        if (!cabe(c->corpo, c->tamanho, p.tabela_)) return false;
        break;
      case UTF16:
        if (c->tamanho == 0 || c->tamanho > std::numeric_limits<std::uint64_t>::max() / 2 ||
            !cabe(c->corpo, 2 * c->tamanho, p.tabela_))
          return false;
        break;
      case UID:
        if (!cabe(c->corpo, c->tamanho + 1, p.tabela_)) return false;
        if (numero(reinterpret_cast<const unsigned char*>(bytes.data()) + c->corpo, c->tamanho + 1) >
            std::numeric_limits<std::uint32_t>::max())
          return false;
        break;
      case LISTA:
      case CONJUNTO:
        if (!cabe(c->corpo, c->tamanho, p.tabela_)) return false;
        for (std::uint64_t j = 0; j < c->tamanho; ++j) {
          const auto f = ref_em(c->corpo + j * p.tamanho_ref_);
          if (!f || !filho(*f)) return false;
        }
        break;
      case DICIONARIO:
        if (!cabe(c->corpo, c->tamanho, p.tabela_)) return false;
        for (std::uint64_t j = 0; j < c->tamanho; ++j) {
          const auto chave = ref_em(c->corpo + j * p.tamanho_ref_);
          const auto valor = ref_em(c->corpo + (j + c->tamanho) * p.tamanho_ref_);
          if (!chave || !valor || !filho(*chave)) return false;
          const Tipo tipo_chave = p.tipo(*chave);
          if (tipo_chave != Tipo::Texto && tipo_chave != Tipo::TextoUtf16) return false;
          if (!filho(*valor)) return false;
        }
        break;
      default:
        return false;
    }
    m = Memoria{Memoria::Visto, abaixo + 1, soma};
    return true;
  };
  if (!visitar(visitar, p.topo_, 1) || memoria[p.topo_].altura > profundidade) return std::nullopt;
  return p;
}

PlistBinario::Tipo PlistBinario::tipo(Indice i) const noexcept {
  const auto c = cabecalho(i);
  switch (c ? c->marca : SIMPLES) {
    case INTEIRO: return Tipo::Inteiro;
    case REAL: return Tipo::Real;
    case DATA: return Tipo::Data;
    case DADOS: return Tipo::Dados;
    case ASCII: return Tipo::Texto;
    case UTF16: return Tipo::TextoUtf16;
    case UID: return Tipo::Uid;
    case LISTA:
    case CONJUNTO: return Tipo::Lista;
    case DICIONARIO: return Tipo::Dicionario;
    default: return Tipo::Booleano;
  }
}

std::optional<PlistBinario::Indice> PlistBinario::no_dicionario(Indice d, std::string_view chave) const noexcept {
  const auto c = cabecalho(d);
  if (!c || c->marca != DICIONARIO) return std::nullopt;
  const auto* b = reinterpret_cast<const unsigned char*>(bytes_.data());
  for (std::uint64_t j = 0; j < c->tamanho; ++j) {
    const auto k = cabecalho(referencia(c->corpo + j * tamanho_ref_));
    if (!k) continue;
    bool igual = false;
    if (k->marca == ASCII) {
      const std::string_view texto(bytes_.data() + k->corpo, k->tamanho);
      igual = texto.substr(0, texto.find('\0')) == chave;
    } else {
      igual = utf8_como_libplist(b + k->corpo, k->tamanho) == chave;
    }
    if (igual) return referencia(c->corpo + (j + c->tamanho) * tamanho_ref_);
  }
  return std::nullopt;
}

std::uint64_t PlistBinario::tamanho_da_lista(Indice l) const noexcept {
  const auto c = cabecalho(l);
  return c && (c->marca == LISTA || c->marca == CONJUNTO) ? c->tamanho : 0;
}

std::optional<PlistBinario::Indice> PlistBinario::na_lista(Indice l, std::uint64_t posicao) const noexcept {
  if (posicao >= tamanho_da_lista(l)) return std::nullopt;
  return referencia(cabecalho(l)->corpo + posicao * tamanho_ref_);
}

std::optional<std::uint64_t> PlistBinario::inteiro(Indice i) const noexcept {
  const auto c = cabecalho(i);
  if (!c || c->marca != INTEIRO) return std::nullopt;
  return numero(reinterpret_cast<const unsigned char*>(bytes_.data()) + c->corpo, std::uint64_t{1} << c->tamanho);
}

std::optional<std::uint64_t> PlistBinario::uid(Indice i) const noexcept {
  const auto c = cabecalho(i);
  if (!c || c->marca != UID) return std::nullopt;
  return numero(reinterpret_cast<const unsigned char*>(bytes_.data()) + c->corpo, c->tamanho + 1);
}

std::optional<std::string_view> PlistBinario::dados(Indice i) const noexcept {
  const auto c = cabecalho(i);
  if (!c || c->marca != DADOS) return std::nullopt;
  return bytes_.substr(c->corpo, c->tamanho);
}

}  // namespace pelorin
