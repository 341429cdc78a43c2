#include "apps/app/src/comandos/ler_escolha.hpp"

namespace pelorin {
namespace {

struct Variante {
  const char* nome;      // "Escolha::Iphone"
  std::size_t campos;
};

std::string descricao(const Variante& v) {
  return std::string("struct variant ") + v.nome + " with " + std::to_string(v.campos) +
         (v.campos == 1 ? " element" : " elements");
}

// A required text field of the variant.
Resultado<std::string, Falha> campo_texto(const nlohmann::json& o, const std::set<std::string>& repetidos,
                                          const char* campo, const Variante& v) {
  if (repetidos.count(campo)) return Falha{std::string("duplicate field `") + campo + "`, expected " + descricao(v)};
  const auto it = o.find(campo);
  if (it == o.end()) return Falha{std::string("missing field `") + campo + "`, expected " + descricao(v)};
  return ler_texto_json(*it);
}

}  // namespace

Resultado<Escolha, Falha> ler_escolha_json(const nlohmann::json& v, const std::set<std::string>& repetidos) {
  if (!v.is_object())
    return Falha{"invalid type: " + descrever_valor(v) + ", expected internally tagged enum Escolha"};
  if (repetidos.count("tipo")) return Falha{"duplicate field `tipo`"};
  const auto tipo = v.find("tipo");
  if (tipo == v.end()) return Falha{"missing field `tipo`"};
  if (!tipo->is_string()) return Falha{"invalid type: " + descrever_valor(*tipo) + ", expected variant identifier"};
  const std::string& t = tipo->get_ref<const std::string&>();

  if (t == "iphone") {
    static constexpr Variante V{"Escolha::Iphone", 2};
    std::string pasta = TENTAR(campo_texto(v, repetidos, "pasta", V));
    std::optional<std::string> senha;
    if (repetidos.count("senha")) return Falha{"duplicate field `senha`, expected " + descricao(V)};
    if (const auto s = v.find("senha"); s != v.end() && !s->is_null()) senha = TENTAR(ler_texto_json(*s));
    return Escolha(Escolha::Iphone{std::move(pasta), std::move(senha)});
  }
  if (t == "android") {
    static constexpr Variante V{"Escolha::Android", 1};
    std::string serial = TENTAR(campo_texto(v, repetidos, "serial", V));
    return Escolha(Escolha::Android{std::move(serial)});
  }
  if (t == "pasta") {
    static constexpr Variante V{"Escolha::Pasta", 1};
    std::string pasta = TENTAR(campo_texto(v, repetidos, "pasta", V));
    return Escolha(Escolha::Pasta{std::move(pasta)});
  }
  return Falha{"unknown variant `" + t + "`, expected one of `iphone`, `android`, `pasta`"};
}

}  // namespace pelorin
