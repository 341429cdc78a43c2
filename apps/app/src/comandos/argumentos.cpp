#include "apps/app/src/comandos/argumentos.hpp"

#include <charconv>
#include <cmath>

#include "nucleo/src/texto/utf8.hpp"

namespace pelorin {
namespace {

std::string numero_com_ponto(double d) {
  if (std::isnan(d)) return "NaN";
  if (std::isinf(d)) return d < 0 ? "-inf" : "inf";
  char buf[400];
  const auto [fim, ec] = std::to_chars(buf, buf + sizeof buf, d, std::chars_format::fixed);
  std::string s = ec == std::errc() ? std::string(buf, fim) : std::to_string(d);
  if (s.find('.') == std::string::npos) s += ".0";
  return s;
}

Falha invalido(const nlohmann::json& v, std::string_view esperado) {
  return Falha{"invalid type: " + descrever_valor(v) + ", expected " + std::string(esperado)};
}

std::string lista_de_categorias() {
  std::string r;
  for (Categoria c : CATEGORIAS) {
    if (!r.empty()) r += ", ";
    r += "`" + std::string(chave(c)) + "`";
  }
  return r;
}

Resultado<Categoria, Falha> categoria_de_texto(const std::string& t) {
  if (auto c = categoria_da_chave(t)) return *c;
  return Falha{"unknown variant `" + t + "`, expected one of " + lista_de_categorias()};
}

}  // namespace

std::string texto_citado(std::string_view texto) {
  static constexpr char HEX[] = "0123456789abcdef";
  const std::string valido = utf8_com_substituicao(texto);
  std::string r = "\"";
  std::size_t pos = 0;
  while (pos < valido.size()) {
    const std::size_t inicio = pos;
    const char32_t c = ler_codigo(valido, pos);
    switch (c) {
      case '"': r += "\\\""; break;
      case '\\': r += "\\\\"; break;
      case '\n': r += "\\n"; break;
      case '\r': r += "\\r"; break;
      case '\t': r += "\\t"; break;
      case 0: r += "\\0"; break;
      default:
        if (c < 0x20 || c == 0x7f || (c >= 0x80 && c < 0xa0)) {
          r += "\\u{";
          bool comecou = false;
          for (int s = 20; s >= 0; s -= 4) {
            const unsigned d = (c >> s) & 15;
            if (d || comecou || s == 0) {
              r += HEX[d];
              comecou = true;
            }
          }
          r += "}";
        } else {
          r.append(valido, inicio, pos - inicio);
        }
    }
  }
  return r + "\"";
}

std::string descrever_valor(const nlohmann::json& v) {
  switch (v.type()) {
    case nlohmann::json::value_t::null: return "null";
    case nlohmann::json::value_t::boolean: return std::string("boolean `") + (v.get<bool>() ? "true" : "false") + "`";
    case nlohmann::json::value_t::number_integer: return "integer `" + std::to_string(v.get<std::int64_t>()) + "`";
    case nlohmann::json::value_t::number_unsigned: return "integer `" + std::to_string(v.get<std::uint64_t>()) + "`";
    case nlohmann::json::value_t::number_float: return "floating point `" + numero_com_ponto(v.get<double>()) + "`";
    case nlohmann::json::value_t::string: return "string " + texto_citado(v.get_ref<const std::string&>());
    case nlohmann::json::value_t::array: return "sequence";
    case nlohmann::json::value_t::object: return "map";
    default: return "value";
  }
}

Resultado<std::string, Falha> ler_texto_json(const nlohmann::json& v) {
  if (!v.is_string()) return invalido(v, "a string");
  return v.get<std::string>();
}

Resultado<std::uint64_t, Falha> ler_inteiro_json(const nlohmann::json& v) {
  if (v.is_number_unsigned()) return v.get<std::uint64_t>();
  if (v.is_number_integer()) {
    const std::int64_t i = v.get<std::int64_t>();
    if (i < 0) return Falha{"invalid value: " + descrever_valor(v) + ", expected u64"};
    return static_cast<std::uint64_t>(i);
  }
  return invalido(v, "u64");
}

Resultado<Categoria, Falha> ler_categoria_json(const nlohmann::json& v) {
  if (v.is_string()) return categoria_de_texto(v.get<std::string>());
  if (v.is_object()) {
    if (v.size() != 1) return Falha{"invalid value: map, expected map with a single key"};
    const auto it = v.begin();
    Categoria c = TENTAR(categoria_de_texto(it.key()));
    if (!it.value().is_null()) return invalido(it.value(), "unit");
    return c;
  }
  return invalido(v, "enum Categoria");
}

LeitorArgumentos::LeitorArgumentos(std::string_view comando, const JsonLido& lido, std::string ponteiro)
    : comando_(comando), lido_(lido), ponteiro_(std::move(ponteiro)), objeto_(nullptr) {
  const nlohmann::json::json_pointer p(ponteiro_);
  if (lido_.valor.contains(p)) {
    const nlohmann::json& o = lido_.valor.at(p);
    if (o.is_object()) objeto_ = &o;
  }
}

std::string LeitorArgumentos::falha(std::string_view chave, std::string_view motivo) const {
  return "invalid args `" + std::string(chave) + "` for command `" + comando_ + "`: " + std::string(motivo);
}

Resultado<const nlohmann::json*, Falha> LeitorArgumentos::membro(std::string_view chave) const {
  if (lido_.fundo_demais(ponteiro_de(ponteiro_, chave))) return Falha{falha(chave, TEXTO_FUNDO_DEMAIS)};
  if (objeto_) {
    const auto it = objeto_->find(chave);
    if (it != objeto_->end()) return &*it;
  }
  return Falha{falha(chave, "command " + comando_ + " missing required key " + std::string(chave))};
}

Resultado<std::string, Falha> LeitorArgumentos::texto(std::string_view chave) const {
  const nlohmann::json* v = TENTAR(membro(chave));
  auto r = ler_texto_json(*v);
  if (!r.ok()) return Falha{falha(chave, r.erro().texto)};
  return std::move(r).valor();
}

Resultado<std::uint64_t, Falha> LeitorArgumentos::inteiro(std::string_view chave) const {
  const nlohmann::json* v = TENTAR(membro(chave));
  auto r = ler_inteiro_json(*v);
  if (!r.ok()) return Falha{falha(chave, r.erro().texto)};
  return r.valor();
}

Resultado<Categoria, Falha> LeitorArgumentos::categoria(std::string_view chave) const {
  const nlohmann::json* v = TENTAR(membro(chave));
  auto r = ler_categoria_json(*v);
  if (!r.ok()) return Falha{falha(chave, r.erro().texto)};
  return r.valor();
}

Resultado<std::vector<Categoria>, Falha> LeitorArgumentos::categorias(std::string_view chave) const {
  const nlohmann::json* v = TENTAR(membro(chave));
  if (!v->is_array()) return Falha{falha(chave, invalido(*v, "a sequence").texto)};
  std::vector<Categoria> r;
  r.reserve(v->size());
  for (const nlohmann::json& e : *v) {
    auto c = ler_categoria_json(e);
    if (!c.ok()) return Falha{falha(chave, c.erro().texto)};
    r.push_back(c.valor());
  }
  return r;
}

}  // namespace pelorin
