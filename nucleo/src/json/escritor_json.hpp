// Our JSON writer: keys come out in the order they are written, strings get the standard
// escapes. Compact for answers and events; indented (two blanks, like Python's
// json.dumps(indent=2, ensure_ascii=False)) for relatorio.json.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pelorin {

// Appends `texto` as a JSON string: quote and backslash escaped, \b \t \n \f \r, other
// characters below U+0020 as \u00XX with lower-case digits, everything else as UTF-8
// (invalid UTF-8 is replaced by U+FFFD first).
void acrescentar_json_texto(std::string& destino, std::string_view texto);
std::string json_texto(std::string_view texto);

class EscritorJson {
 public:
  // recuo 0 writes compact JSON (no blanks); recuo n > 0 puts every member on its own line,
  // indented by n blanks per level, with ": " after keys.
  explicit EscritorJson(int recuo = 0) : recuo_(recuo) {}

  EscritorJson& abrir_objeto();
  EscritorJson& fechar_objeto();
  EscritorJson& abrir_lista();
  EscritorJson& fechar_lista();
  EscritorJson& chave(std::string_view nome);

  EscritorJson& texto(std::string_view valor);
  EscritorJson& numero(std::uint64_t valor);
  EscritorJson& numero_com_sinal(std::int64_t valor);
  EscritorJson& booleano(bool valor);
  EscritorJson& nulo();
  // An already-written JSON value, inserted as it stands.
  EscritorJson& bruto(std::string_view json);

  EscritorJson& texto_ou_nulo(const std::optional<std::string>& valor) {
    return valor ? texto(*valor) : nulo();
  }
  EscritorJson& numero_ou_nulo(const std::optional<std::int64_t>& valor) {
    return valor ? numero_com_sinal(*valor) : nulo();
  }
  EscritorJson& numero_ou_nulo(const std::optional<std::uint64_t>& valor) {
    return valor ? numero(*valor) : nulo();
  }

  // Shorthands for one member.
  template <class V>
  EscritorJson& campo(std::string_view nome, const V& valor);

  const std::string& saida() const& { return saida_; }
  std::string saida() && { return std::move(saida_); }

 private:
  void antes_do_valor();
  void nova_linha();
  int recuo_;
  std::string saida_;
  // Per open container: whether a member was written yet.
  std::vector<bool> tem_membro_;
  bool depois_da_chave_ = false;
};

template <class V>
EscritorJson& EscritorJson::campo(std::string_view nome, const V& valor) {
  chave(nome);
  if constexpr (std::is_same_v<V, bool>) return booleano(valor);
  else if constexpr (std::is_convertible_v<V, std::string_view>) return texto(valor);
  else if constexpr (std::is_same_v<V, std::optional<std::string>>) return texto_ou_nulo(valor);
  else if constexpr (std::is_same_v<V, std::optional<std::int64_t>>) return numero_ou_nulo(valor);
  else if constexpr (std::is_same_v<V, std::optional<std::uint64_t>>) return numero_ou_nulo(valor);
  else if constexpr (std::is_signed_v<V>) return numero_com_sinal(valor);
  else return numero(static_cast<std::uint64_t>(valor));
}

}  // namespace pelorin
