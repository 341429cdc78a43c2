#include "nucleo/src/json/escritor_json.hpp"

#include <charconv>

#include "nucleo/src/texto/utf8.hpp"

namespace pelorin {

void acrescentar_json_texto(std::string& d, std::string_view bruto) {
  static constexpr char HEX[] = "0123456789abcdef";
  const bool valido = utf8_valido(bruto);
  std::string consertado;
  if (!valido) consertado = utf8_com_substituicao(bruto);
  const std::string_view t = valido ? bruto : std::string_view(consertado);
  d += '"';
  for (const char ch : t) {
    const auto c = static_cast<unsigned char>(ch);
    switch (c) {
      case '"': d += "\\\""; break;
      case '\\': d += "\\\\"; break;
      case '\b': d += "\\b"; break;
      case '\t': d += "\\t"; break;
      case '\n': d += "\\n"; break;
      case '\f': d += "\\f"; break;
      case '\r': d += "\\r"; break;
      default:
        if (c < 0x20) {
          d += "\\u00";
          d += HEX[c >> 4];
          d += HEX[c & 15];
        } else {
          d += ch;
        }
    }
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
