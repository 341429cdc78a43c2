#include "celular/src/exif/data_exif.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "celular/src/exif/calendario.hpp"
#include "nucleo/src/arquivos/descritor.hpp"

namespace pelorin {
namespace {

constexpr std::size_t BLOCO = 8192;          // the reader's buffer
constexpr std::size_t RECONHECER = 4096;     // bytes looked at to recognise the container
constexpr std::size_t MAX_EXIF_EM_PARTES = 1 << 20;  // a HEIF Exif item split in extents
constexpr unsigned MAX_SEGMENTOS_JPEG = 1024;
constexpr unsigned MAX_PREENCHIMENTO_JPEG = 4096;  // 0xFF fill bytes before one marker
constexpr unsigned MAX_PEDACOS = 1u << 16;         // PNG chunks, WebP chunks, boxes of one level
constexpr std::size_t MAX_CAMPO = 20;              // bytes of a date field worth reading

using u8 = unsigned char;

// Random-access bytes of one file or buffer. Invariant: a read either delivers exactly the
// bytes asked for, all of them inside [0, tamanho()), or fails.
class Origem {
 public:
  virtual ~Origem() = default;
  std::uint64_t tamanho() const noexcept { return tamanho_; }
  virtual bool ler(std::uint64_t pos, std::size_t n, u8* destino) = 0;

 protected:
  std::uint64_t tamanho_ = 0;
};

class OrigemMemoria final : public Origem {
 public:
  explicit OrigemMemoria(std::string_view b) : b_(b) { tamanho_ = b.size(); }
  bool ler(std::uint64_t pos, std::size_t n, u8* destino) override {
    if (pos > tamanho_ || n > tamanho_ - pos) return false;
    if (n) std::memcpy(destino, b_.data() + pos, n);
    return true;
  }

 private:
  std::string_view b_;
};

// Reads an open file through one block of BLOCO bytes: a read inside the block is served from
// memory, any other read of up to BLOCO bytes loads the block from that position.
class OrigemArquivo final : public Origem {
 public:
  OrigemArquivo(const Descritor& fd, std::uint64_t tamanho) : fd_(fd) { tamanho_ = tamanho; }
  OrigemArquivo(const OrigemArquivo&) = delete;
  OrigemArquivo& operator=(const OrigemArquivo&) = delete;

  bool ler(std::uint64_t pos, std::size_t n, u8* destino) override {
    if (pos > tamanho_ || n > tamanho_ - pos) return false;
    if (n == 0) return true;
    if (pos >= bloco_pos_ && pos - bloco_pos_ <= bloco_len_ && n <= bloco_len_ - (pos - bloco_pos_)) {
      std::memcpy(destino, bloco_ + (pos - bloco_pos_), n);
      return true;
    }
    if (n > BLOCO) return ler_direto(pos, n, destino) == n;
    bloco_pos_ = pos;
    bloco_len_ = ler_direto(pos, static_cast<std::size_t>(std::min<std::uint64_t>(BLOCO, tamanho_ - pos)), bloco_);
    if (n > bloco_len_) return false;  // the file shrank under us
    std::memcpy(destino, bloco_, n);
    return true;
  }

 private:
  std::size_t ler_direto(std::uint64_t pos, std::size_t n, u8* destino) {
    std::size_t feito = 0;
    while (feito < n) {
      const auto r = fd_.ler_em(destino + feito, n - feito, static_cast<off_t>(pos + feito));
      if (!r || r.valor() == 0) break;
      feito += r.valor();
    }
    return feito;
  }

  const Descritor& fd_;
  u8 bloco_[BLOCO];
  std::uint64_t bloco_pos_ = 0;
  std::size_t bloco_len_ = 0;
};

// A range [base, base + tamanho) of an Origem, read with one byte order.
struct Janela {
  Origem* o = nullptr;
  std::uint64_t base = 0;
  std::uint64_t tamanho = 0;
  bool le = false;  // little-endian

  bool ler(std::uint64_t pos, std::size_t n, u8* destino) const {
    if (pos > tamanho || n > tamanho - pos) return false;
    return o->ler(base + pos, n, destino);
  }
  std::optional<std::uint64_t> uint(std::uint64_t pos, std::size_t n) const {
    u8 b[8];
    if (n > 8 || !ler(pos, n, b)) return std::nullopt;
    return decodificar(b, n);
  }
  std::uint64_t decodificar(const u8* b, std::size_t n) const {
    std::uint64_t v = 0;
    for (std::size_t i = 0; i < n; ++i) v = le ? v | (std::uint64_t(b[i]) << (8 * i)) : (v << 8) | b[i];
    return v;
  }
  Janela sub(std::uint64_t pos, std::uint64_t n) const { return {o, base + pos, n, le}; }
};

bool tipo_igual(const u8* b, const char* quatro) { return std::memcmp(b, quatro, 4) == 0; }

// ---- TIFF structure ----

struct Entrada {
  bool presente = false;
  std::uint16_t tipo = 0;
  std::uint32_t contagem = 0;
  u8 valor[4] = {};
};

constexpr std::uint16_t TAG_DATA_HORA = 0x0132;
constexpr std::uint16_t TAG_EXIF_IFD = 0x8769;
constexpr std::uint16_t TAG_DATA_ORIGINAL = 0x9003;
constexpr std::uint16_t TIPO_ASCII = 2;
constexpr std::uint16_t TIPO_LONG = 4;
constexpr std::uint16_t TIPO_IFD = 13;

// Reads the directory at `pos`: the first entry of each wanted tag. False when any of its
// entries lies outside the window.
bool ler_ifd(const Janela& j, std::uint64_t pos, std::uint16_t tag_a, Entrada& a,
             std::uint16_t tag_b, Entrada& b) {
  const auto n = j.uint(pos, 2);
  if (!n || pos + 2 + 12 * *n > j.tamanho) return false;
  for (std::uint64_t i = 0; i < *n; ++i) {
    u8 e[12];
    if (!j.ler(pos + 2 + 12 * i, 12, e)) return false;
    const auto tag = static_cast<std::uint16_t>(j.decodificar(e, 2));
    Entrada* alvo = tag == tag_a ? &a : tag == tag_b ? &b : nullptr;
    if (!alvo || alvo->presente) continue;
    alvo->presente = true;
    alvo->tipo = static_cast<std::uint16_t>(j.decodificar(e + 2, 2));
    alvo->contagem = static_cast<std::uint32_t>(j.decodificar(e + 4, 4));
    std::memcpy(alvo->valor, e + 8, 4);
  }
  return true;
}

// The first string of a date field, at most MAX_CAMPO bytes, held in place (a photo's date
// costs no allocation).
struct Campo {
  char bytes[MAX_CAMPO] = {};
  std::size_t tamanho = 0;
  std::string_view texto() const { return {bytes, tamanho}; }
};

// The first string of an ASCII field, cut at MAX_CAMPO bytes (more is never looked at).
std::optional<Campo> primeira_string(const Janela& j, const Entrada& e) {
  if (e.tipo != TIPO_ASCII || e.contagem == 0) return std::nullopt;
  Campo c;
  if (e.contagem <= 4) {
    c.tamanho = e.contagem;
    std::memcpy(c.bytes, e.valor, c.tamanho);
  } else {
    const std::uint64_t pos = j.decodificar(e.valor, 4);
    if (pos > j.tamanho || e.contagem > j.tamanho - pos) return std::nullopt;
    c.tamanho = std::min<std::size_t>(e.contagem, MAX_CAMPO);
    if (!j.ler(pos, c.tamanho, reinterpret_cast<u8*>(c.bytes))) return std::nullopt;
  }
  if (const void* nul = std::memchr(c.bytes, '\0', c.tamanho))
    c.tamanho = static_cast<std::size_t>(static_cast<const char*>(nul) - c.bytes);
  return c;
}

// The raw date field of a TIFF structure (the whole window is the TIFF data).
std::optional<Campo> campo_de_tiff(Janela j) {
  u8 cab[8];
  if (!j.ler(0, 8, cab)) return std::nullopt;
  if (cab[0] == 'I' && cab[1] == 'I') j.le = true;
  else if (cab[0] == 'M' && cab[1] == 'M') j.le = false;
  else return std::nullopt;
  if (j.decodificar(cab + 2, 2) != 42) return std::nullopt;
  const std::uint64_t ifd0 = j.decodificar(cab + 4, 4);

  Entrada data_hora, ponteiro_exif;
  if (!ler_ifd(j, ifd0, TAG_DATA_HORA, data_hora, TAG_EXIF_IFD, ponteiro_exif)) return std::nullopt;
  if (ponteiro_exif.presente) {
    if ((ponteiro_exif.tipo != TIPO_LONG && ponteiro_exif.tipo != TIPO_IFD) || ponteiro_exif.contagem != 1)
      return std::nullopt;
    Entrada original, nada;
    if (!ler_ifd(j, j.decodificar(ponteiro_exif.valor, 4), TAG_DATA_ORIGINAL, original, TAG_DATA_ORIGINAL, nada))
      return std::nullopt;
    // Present but unusable does not fall back to DateTime.
    if (original.presente) return primeira_string(j, original);
  }
  if (data_hora.presente) return primeira_string(j, data_hora);
  return std::nullopt;
}

// ---- containers ----

std::optional<Campo> campo_de_jpeg(Origem& o) {
  Janela j{&o, 0, o.tamanho(), false};
  std::uint64_t pos = 2;
  for (unsigned s = 0; s < MAX_SEGMENTOS_JPEG; ++s) {
    auto b = j.uint(pos, 1);
    if (!b || *b != 0xFF) return std::nullopt;
    unsigned preenchimento = 0;
    while (b && *b == 0xFF) {
      if (++preenchimento > MAX_PREENCHIMENTO_JPEG) return std::nullopt;
      b = j.uint(++pos, 1);
    }
    if (!b) return std::nullopt;
    const auto marcador = *b;
    ++pos;
    if (marcador == 0xD9 || marcador == 0xDA) return std::nullopt;  // end of image, start of scan
    if (marcador == 0x01 || (marcador >= 0xD0 && marcador <= 0xD8)) continue;  // no length
    const auto tam = j.uint(pos, 2);
    if (!tam || *tam < 2) return std::nullopt;
    if (marcador == 0xE1 && *tam >= 8) {
      u8 assinatura[6];
      if (!j.ler(pos + 2, 6, assinatura)) return std::nullopt;
      if (std::memcmp(assinatura, "Exif\0\0", 6) == 0) {
        if (pos + *tam > j.tamanho) return std::nullopt;
        return campo_de_tiff(j.sub(pos + 8, *tam - 8));
      }
    }
    pos += *tam;
  }
  return std::nullopt;
}

std::optional<Campo> campo_de_png(Origem& o) {
  Janela j{&o, 0, o.tamanho(), false};
  std::uint64_t pos = 8;
  for (unsigned c = 0; c < MAX_PEDACOS; ++c) {
    u8 cab[8];
    if (!j.ler(pos, 8, cab)) return std::nullopt;
    const std::uint64_t tam = j.decodificar(cab, 4);
    if (tam > 0x7FFFFFFF) return std::nullopt;
    if (tipo_igual(cab + 4, "eXIf")) {
      if (pos + 8 + tam > j.tamanho) return std::nullopt;
      return campo_de_tiff(j.sub(pos + 8, tam));
    }
    if (tipo_igual(cab + 4, "IEND")) return std::nullopt;
    pos += 12 + tam;
  }
  return std::nullopt;
}

std::optional<Campo> campo_de_webp(Origem& o) {
  Janela j{&o, 0, o.tamanho(), true};
  const auto tam_riff = j.uint(4, 4);
  if (!tam_riff) return std::nullopt;
  const std::uint64_t fim = std::min<std::uint64_t>(8 + *tam_riff, j.tamanho);
  std::uint64_t pos = 12;
  for (unsigned c = 0; c < MAX_PEDACOS && pos + 8 <= fim; ++c) {
    u8 cab[8];
    if (!j.ler(pos, 8, cab)) return std::nullopt;
    const std::uint64_t tam = j.decodificar(cab + 4, 4);
    if (tam > fim - (pos + 8)) return std::nullopt;
    if (tipo_igual(cab, "EXIF")) {
      Janela dados = j.sub(pos + 8, tam);
      u8 prefixo[6];
      // Some writers keep the JPEG-style "Exif\0\0" in front of the TIFF data.
      if (dados.ler(0, 6, prefixo) && std::memcmp(prefixo, "Exif\0\0", 6) == 0) dados = j.sub(pos + 14, tam - 6);
      return campo_de_tiff(dados);
    }
    pos += 8 + tam + (tam & 1);
  }
  return std::nullopt;
}

// One ISO base media box: its data range [dados, fim) inside the parent range.
struct Caixa {
  u8 tipo[4];
  std::uint64_t dados = 0;
  std::uint64_t fim = 0;
};

bool ler_caixa(const Janela& j, std::uint64_t pos, std::uint64_t limite, Caixa& c) {
  u8 cab[8];
  if (pos > limite || limite - pos < 8 || !j.ler(pos, 8, cab)) return false;
  std::memcpy(c.tipo, cab + 4, 4);
  std::uint64_t tam = j.decodificar(cab, 4);
  std::uint64_t cabecalho = 8;
  if (tam == 1) {
    const auto grande = j.uint(pos + 8, 8);
    if (!grande) return false;
    tam = *grande;
    cabecalho = 16;
  } else if (tam == 0) {
    tam = limite - pos;
  }
  if (tam < cabecalho || tam > limite - pos) return false;
  c.dados = pos + cabecalho;
  c.fim = pos + tam;
  return true;
}

// The first box of type `tipo` among the boxes in [inicio, fim).
bool achar_caixa(const Janela& j, std::uint64_t inicio, std::uint64_t fim, const char* tipo, Caixa& achada) {
  std::uint64_t pos = inicio;
  for (unsigned i = 0; i < MAX_PEDACOS && pos < fim; ++i) {
    if (!ler_caixa(j, pos, fim, achada)) return false;
    if (tipo_igual(achada.tipo, tipo)) return true;
    pos = achada.fim;
  }
  return false;
}

bool heif_compativel(const Janela& j) {
  Caixa ftyp;
  if (!ler_caixa(j, 0, j.tamanho, ftyp) || !tipo_igual(ftyp.tipo, "ftyp")) return false;
  if (ftyp.fim - ftyp.dados < 8) return false;
  for (std::uint64_t p = ftyp.dados + 8; p + 4 <= ftyp.fim; p += 4) {
    u8 marca[4];
    if (!j.ler(p, 4, marca)) return false;
    if (tipo_igual(marca, "mif1") || tipo_igual(marca, "msf1")) return true;
  }
  return false;
}

// The item id of the first item of type "Exif" in an iinf box.
std::optional<std::uint64_t> item_exif(const Janela& j, const Caixa& iinf) {
  const auto versao = j.uint(iinf.dados, 1);
  if (!versao) return std::nullopt;
  std::uint64_t pos = iinf.dados + 4 + (*versao == 0 ? 2 : 4);
  for (unsigned i = 0; i < MAX_PEDACOS && pos < iinf.fim; ++i) {
    Caixa infe;
    if (!ler_caixa(j, pos, iinf.fim, infe)) return std::nullopt;
    pos = infe.fim;
    if (!tipo_igual(infe.tipo, "infe")) continue;
    const auto v = j.uint(infe.dados, 1);
    if (!v) return std::nullopt;
    if (*v < 2) continue;  // versions 0 and 1 carry no item type
    const std::size_t tam_id = *v == 2 ? 2 : 4;
    const auto id = j.uint(infe.dados + 4, tam_id);
    u8 tipo[4];
    if (!id || !j.ler(infe.dados + 4 + tam_id + 2, 4, tipo)) return std::nullopt;
    if (tipo_igual(tipo, "Exif")) return id;
  }
  return std::nullopt;
}

struct Extensao {
  std::uint64_t pos = 0;
  std::uint64_t tam = 0;
};

// Where the bytes of item `id` lie in the file, from an iloc box. Only items stored in this
// file at file offsets (construction method 0) are read. The counts of items and of extents
// must fit in what is left of the box, and an extent must take some bytes of it (a box whose
// field sizes are all 0 is refused): the work is then bounded by the box's size, however
// large the counts the file gives.
std::optional<std::vector<Extensao>> extensoes_do_item(const Janela& j, const Caixa& iloc, std::uint64_t id) {
  const auto versao = j.uint(iloc.dados, 1);
  const auto tamanhos = j.uint(iloc.dados + 4, 2);
  if (!versao || *versao > 2 || !tamanhos) return std::nullopt;
  const std::size_t tam_off = (*tamanhos >> 12) & 0xF, tam_len = (*tamanhos >> 8) & 0xF;
  const std::size_t tam_base = (*tamanhos >> 4) & 0xF;
  const std::size_t tam_indice = *versao >= 1 ? (*tamanhos & 0xF) : 0;
  for (std::size_t t : {tam_off, tam_len, tam_base, tam_indice})
    if (t != 0 && t != 4 && t != 8) return std::nullopt;
  const std::size_t tam_extensao = tam_indice + tam_off + tam_len;
  if (tam_extensao == 0) return std::nullopt;
  const std::size_t tam_id = *versao < 2 ? 2 : 4;
  const std::size_t tam_item = tam_id + (*versao >= 1 ? 2 : 0) + 2 + tam_base + 2;  // with no extent
  const auto quantos = j.uint(iloc.dados + 6, tam_id);
  if (!quantos) return std::nullopt;
  std::uint64_t pos = iloc.dados + 6 + tam_id;
  if (pos > iloc.fim || *quantos > (iloc.fim - pos) / tam_item) return std::nullopt;
  auto campo = [&](std::size_t n) -> std::optional<std::uint64_t> {
    if (n == 0) return 0;
    if (pos + n > iloc.fim) return std::nullopt;
    auto v = j.uint(pos, n);
    pos += n;
    return v;
  };
  for (std::uint64_t i = 0; i < *quantos && pos < iloc.fim; ++i) {
    const auto item = campo(tam_id);
    std::uint64_t metodo = 0;
    if (*versao >= 1) {
      const auto m = campo(2);
      if (!m) return std::nullopt;
      metodo = *m & 0xF;
    }
    const auto referencia = campo(2);
    const auto base = campo(tam_base);
    const auto n_ext = campo(2);
    if (!item || !referencia || !base || !n_ext) return std::nullopt;
    if (*n_ext > (iloc.fim - pos) / tam_extensao) return std::nullopt;
    std::vector<Extensao> ext;
    for (std::uint64_t e = 0; e < *n_ext; ++e) {
      if (!campo(tam_indice)) return std::nullopt;
      const auto off = campo(tam_off);
      const auto len = campo(tam_len);
      if (!off || !len) return std::nullopt;
      if (*item == id) ext.push_back({*base + *off, *len});
    }
    if (*item != id) continue;
    if (metodo != 0 || *referencia != 0 || ext.empty()) return std::nullopt;
    return ext;
  }
  return std::nullopt;
}

std::optional<Campo> campo_de_heif(Origem& o) {
  Janela j{&o, 0, o.tamanho(), false};
  if (!heif_compativel(j)) return std::nullopt;
  Caixa meta, iinf, iloc;
  if (!achar_caixa(j, 0, j.tamanho, "meta", meta)) return std::nullopt;
  const std::uint64_t filhos = meta.dados + 4;  // a full box: version and flags first
  if (!achar_caixa(j, filhos, meta.fim, "iinf", iinf)) return std::nullopt;
  if (!achar_caixa(j, filhos, meta.fim, "iloc", iloc)) return std::nullopt;
  const auto id = item_exif(j, iinf);
  if (!id) return std::nullopt;
  auto extensoes = extensoes_do_item(j, iloc, *id);
  if (!extensoes) return std::nullopt;
  for (auto& e : *extensoes) {
    if (e.pos > j.tamanho) return std::nullopt;
    if (e.tam == 0) e.tam = j.tamanho - e.pos;  // to the end of the file
    if (e.tam > j.tamanho - e.pos) return std::nullopt;
  }

  // The item: a 4-byte offset, then (after that many bytes) the TIFF data.
  auto ler_tiff_do_item = [](Janela item) -> std::optional<Campo> {
    const auto salto = item.uint(0, 4);
    if (!salto || *salto > item.tamanho - 4) return std::nullopt;
    return campo_de_tiff(item.sub(4 + *salto, item.tamanho - 4 - *salto));
  };
  if (extensoes->size() == 1) {
    if ((*extensoes)[0].tam < 4) return std::nullopt;
    return ler_tiff_do_item(j.sub((*extensoes)[0].pos, (*extensoes)[0].tam));
  }
  std::string junto;
  for (const auto& e : *extensoes) {
    if (e.tam > MAX_EXIF_EM_PARTES - junto.size()) return std::nullopt;
    const std::size_t antes = junto.size();
    junto.resize(antes + e.tam);
    if (!o.ler(e.pos, e.tam, reinterpret_cast<u8*>(junto.data() + antes))) return std::nullopt;
  }
  if (junto.size() < 4) return std::nullopt;
  OrigemMemoria memoria(junto);
  return ler_tiff_do_item(Janela{&memoria, 0, memoria.tamanho(), false});
}

// Recognises the container by its first bytes, in this order: TIFF, JPEG, PNG, HEIF, WebP.
std::optional<Campo> campo_de_data(Origem& o) {
  u8 ini[16] = {};
  const auto n = static_cast<std::size_t>(std::min<std::uint64_t>(o.tamanho(), sizeof ini));
  if (!o.ler(0, n, ini)) return std::nullopt;
  static_assert(sizeof ini <= RECONHECER);
  if (n >= 4 && ((ini[0] == 'I' && ini[1] == 'I' && ini[2] == 42 && ini[3] == 0) ||
                 (ini[0] == 'M' && ini[1] == 'M' && ini[2] == 0 && ini[3] == 42)))
    return campo_de_tiff(Janela{&o, 0, o.tamanho(), false});
  if (n >= 2 && ini[0] == 0xFF && ini[1] == 0xD8) return campo_de_jpeg(o);
  if (n >= 8 && std::memcmp(ini, "\x89PNG\r\n\x1a\n", 8) == 0) return campo_de_png(o);
  if (n >= 12 && tipo_igual(ini + 4, "ftyp")) return campo_de_heif(o);
  if (n >= 12 && tipo_igual(ini, "RIFF") && tipo_igual(ini + 8, "WEBP")) return campo_de_webp(o);
  return std::nullopt;
}

// "YYYY:MM:DD HH:MM:SS", bytes after the nineteenth ignored, taken as UTC.
std::optional<std::int64_t> interpretar(std::string_view s) {
  if (s.size() < 19) return std::nullopt;
  for (int i = 0; i < 19; ++i) {
    const char c = s[i];
    if (i == 4 || i == 7 || i == 13 || i == 16) {
      if (c != ':') return std::nullopt;
    } else if (i == 10) {
      if (c != ' ') return std::nullopt;
    } else if (c < '0' || c > '9') {
      return std::nullopt;
    }
  }
  auto num = [&](int de, int n) {
    unsigned v = 0;
    for (int i = de; i < de + n; ++i) v = v * 10 + unsigned(s[i] - '0');
    return v;
  };
  const unsigned ano = num(0, 4), mes = num(5, 2), dia = num(8, 2);
  const unsigned hora = num(11, 2), minuto = num(14, 2), segundo = num(17, 2);
  if (!data_valida(ano, mes, dia) || hora >= 24 || minuto >= 60 || segundo >= 60) return std::nullopt;
  return dias_desde_1970(ano, mes, dia) * 86400 + hora * 3600 + minuto * 60 + segundo;
}

// Reads the date of an open file. `st` receives its properties.
std::optional<std::int64_t> de_descritor(const Descritor& fd, struct stat& st) {
  if (::fstat(fd.get(), &st) != 0) {
    st = {};
    return std::nullopt;
  }
  if (!S_ISREG(st.st_mode)) return std::nullopt;
  OrigemArquivo o(fd, static_cast<std::uint64_t>(st.st_size));
  const auto campo = campo_de_data(o);
  return campo ? interpretar(campo->texto()) : std::nullopt;
}

// O_NONBLOCK: opening a FIFO that slipped in place of a file must not wait for a writer.
constexpr int ABERTURA = O_RDONLY | O_NOCTTY | O_NONBLOCK;

}  // namespace

std::optional<std::int64_t> data_exif(const std::string& caminho) {
  const auto fd = Descritor::abrir(caminho.c_str(), ABERTURA);
  struct stat st;
  return fd ? de_descritor(fd.valor(), st) : std::nullopt;
}

std::optional<std::int64_t> data_exif_em(int pasta_fd, const char* nome) { return ler_exif_em(pasta_fd, nome).data; }

LeituraExif ler_exif_em(int pasta_fd, const char* nome) {
  LeituraExif r;
  const auto fd = Descritor::abrir_em(pasta_fd, nome, ABERTURA | O_NOFOLLOW);
  if (!fd) {
    r.erro = fd.erro().codigo;
    return r;
  }
  return ler_exif_de(fd.valor());
}

LeituraExif ler_exif_de(const Descritor& fd) {
  LeituraExif r;
  r.data = de_descritor(fd, r.propriedades);
  r.aberto = r.propriedades.st_mode != 0;
  return r;
}

std::optional<std::int64_t> data_exif_de_bytes(std::string_view bytes) {
  OrigemMemoria o(bytes);
  const auto campo = campo_de_data(o);
  return campo ? interpretar(campo->texto()) : std::nullopt;
}

}  // namespace pelorin
