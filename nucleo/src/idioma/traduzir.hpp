// Lookup of the program's sentences: a message key and named arguments give the text in the
// current language, else in pt-BR, else the key itself.
#pragma once

#include <concepts>
#include <initializer_list>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

namespace pelorin {

// One argument value: a text, or a number (counts are numbers: they choose plural forms).
class ValorArgumento {
 public:
  ValorArgumento(std::string t) : v_(std::move(t)) {}
  ValorArgumento(std::string_view t) : v_(std::string(t)) {}
  ValorArgumento(const char* t) : v_(std::string(t)) {}
  template <class N>
    requires std::is_arithmetic_v<N> && (!std::same_as<N, char>) && (!std::same_as<N, bool>)
  ValorArgumento(N n) : v_(static_cast<double>(n)) {}

  bool e_numero() const noexcept { return v_.index() == 1; }
  const std::string& texto() const { return std::get<0>(v_); }
  double numero() const { return std::get<1>(v_); }

 private:
  std::variant<std::string, double> v_;
};

// The named arguments of one lookup; setting a name that is present replaces its value.
class Argumentos {
 public:
  Argumentos() = default;
  Argumentos(std::initializer_list<std::pair<std::string, ValorArgumento>> itens) {
    for (const auto& [nome, valor] : itens) definir(nome, valor);
  }
  Argumentos& definir(std::string nome, ValorArgumento valor) {
    for (auto& [n, v] : itens_)
      if (n == nome) {
        v = std::move(valor);
        return *this;
      }
    itens_.emplace_back(std::move(nome), std::move(valor));
    return *this;
  }
  const ValorArgumento* buscar(std::string_view nome) const noexcept {
    for (const auto& [n, v] : itens_)
      if (n == nome) return &v;
    return nullptr;
  }
  const std::vector<std::pair<std::string, ValorArgumento>>& itens() const noexcept { return itens_; }

 private:
  std::vector<std::pair<std::string, ValorArgumento>> itens_;
};

// The message in the current language (read once at the call), else in pt-BR, else the key.
// Placeables carry no Unicode isolation marks. Never fails.
std::string traduzir(std::string_view chave);
std::string traduzir(std::string_view chave, const Argumentos& argumentos);

}  // namespace pelorin
