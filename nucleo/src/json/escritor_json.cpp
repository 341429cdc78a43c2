#include "nucleo/src/json/escritor_json.hpp"

#include <charconv>
#include <cstdint>
#include <cstring>

#include "nucleo/src/texto/utf8.hpp"

namespace pelorin {

namespace {

// Whether a byte is written as it stands inside a JSON string: not a control character, not
// the quote nor the backslash. Bytes from 0x80 up are parts of UTF-8 characters.
constexpr bool sem_escape(unsigned char c) { return c >= 0x20 && c != '"' && c != '\\'; }

// Whether any of the eight bytes of `w` is a control character, the quote, the backslash or
// not ASCII (0x80 and up).
constexpr bool palavra_tem_marca(std::uint64_t w) {
  constexpr std::uint64_t UM = 0x0101010101010101ULL, ALTO = 0x8080808080808080ULL;
  auto tem_zero = [](std::uint64_t v) { return (v - UM) & ~v & ALTO; };
  const std::uint64_t menor_que_20 = (w - UM * 0x20) & ~w & ALTO;
  return (menor_que_20 | tem_zero(w ^ (UM * '"')) | tem_zero(w ^ (UM * '\\')) | (w & ALTO)) != 0;
}

// The position of the first byte of t from `i` on that needs an escape, or t.size().
std::size_t proximo_escape(std::string_view t, std::size_t i) {
  while (i + 8 <= t.size()) {
    std::uint64_t w;
    std::memcpy(&w, t.data() + i, 8);
    if (palavra_tem_marca(w)) break;
    i += 8;
  }
  while (i < t.size() && sem_escape(static_cast<unsigned char>(t[i]))) ++i;
  return i;
}

}  // namespace

void acrescentar_json_texto(std::string& d, std::string_view bruto) {
  static constexpr char HEX[] = "0123456789abcdef";
  const bool valido = utf8_valido(bruto);
  std::string consertado;
  if (!valido) consertado = utf8_com_substituicao(bruto);
  const std::string_view t = valido ? bruto : std::string_view(consertado);
  d += '"';
  std::size_t i = 0;
  while (i < t.size()) {
    // The run of bytes that need no escape goes in one piece.
    const std::size_t fim = proximo_escape(t, i);
    d.append(t.data() + i, fim - i);
    if (fim == t.size()) break;
    const auto c = static_cast<unsigned char>(t[fim]);
    switch (c) {
      case '"': d += "\\\""; break;
      case '\\': d += "\\\\"; break;
      case '\b': d += "\\b"; break;
      case '\t': d += "\\t"; break;
      case '\n': d += "\\n"; break;
      case '\f': d += "\\f"; break;
      case '\r': d += "\\r"; break;
      default:
        d += "\\u00";
        d += HEX[c >> 4];
        d += HEX[c & 15];
    }
    i = fim + 1;
  }
  d += '"';
}

std::string json_texto(std::string_view texto) {
  std::string r;
  acrescentar_json_texto(r, texto);
  return r;
}

void EscritorJson::nova_linha() {
  saida_ += '\n';
  saida_.append(static_cast<std::size_t>(recuo_) * tem_membro_.size(), ' ');
}

void EscritorJson::antes_do_valor() {
  if (depois_da_chave_) {
    depois_da_chave_ = false;
    return;
  }
  if (tem_membro_.empty()) return;
  if (tem_membro_.back()) saida_ += ',';
  tem_membro_.back() = true;
  if (recuo_ > 0) nova_linha();
}

EscritorJson& EscritorJson::abrir_objeto() {
  antes_do_valor();
  saida_ += '{';
  tem_membro_.push_back(false);
  return *this;
}

EscritorJson& EscritorJson::abrir_lista() {
  antes_do_valor();
  saida_ += '[';
  tem_membro_.push_back(false);
  return *this;
}

EscritorJson& EscritorJson::fechar_objeto() {
  const bool tinha = tem_membro_.back();
  tem_membro_.pop_back();
  if (tinha && recuo_ > 0) nova_linha();
  saida_ += '}';
  return *this;
}

EscritorJson& EscritorJson::fechar_lista() {
  const bool tinha = tem_membro_.back();
  tem_membro_.pop_back();
  if (tinha && recuo_ > 0) nova_linha();
  saida_ += ']';
  return *this;
}

EscritorJson& EscritorJson::chave(std::string_view nome) {
  antes_do_valor();
  acrescentar_json_texto(saida_, nome);
  saida_ += recuo_ > 0 ? ": " : ":";
  depois_da_chave_ = true;
  return *this;
}

EscritorJson& EscritorJson::texto(std::string_view valor) {
  antes_do_valor();
  acrescentar_json_texto(saida_, valor);
  return *this;
}

EscritorJson& EscritorJson::numero(std::uint64_t valor) {
  antes_do_valor();
  char buf[24];
  const auto r = std::to_chars(buf, buf + sizeof buf, valor);
  saida_.append(buf, r.ptr);
  return *this;
}

EscritorJson& EscritorJson::numero_com_sinal(std::int64_t valor) {
  antes_do_valor();
  char buf[24];
  const auto r = std::to_chars(buf, buf + sizeof buf, valor);
  saida_.append(buf, r.ptr);
  return *this;
}

EscritorJson& EscritorJson::booleano(bool valor) {
  antes_do_valor();
  saida_ += valor ? "true" : "false";
  return *this;
}

EscritorJson& EscritorJson::nulo() {
  antes_do_valor();
  saida_ += "null";
  return *this;
}

EscritorJson& EscritorJson::bruto(std::string_view json) {
  antes_do_valor();
  saida_ += json;
  return *this;
}

}  // namespace pelorin
