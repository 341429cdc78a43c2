// Resultado: a value or a failure, returned by every operation that can fail.
#pragma once

#include <concepts>
#include <optional>
#include <type_traits>
#include <utility>
#include <variant>

namespace pelorin {

// Holds exactly one: a T or an E. valor() of a failure (or erro() of a success) is a bug and
// throws std::bad_variant_access. Ignoring a returned Resultado is a compile error
// (-Werror=unused-result), so a failure cannot be dropped by accident.
template <class T, class E>
class [[nodiscard]] Resultado {
  // With one type for both, `return texto_da_falha;` would silently be a success.
  static_assert(!std::is_same_v<std::remove_cv_t<T>, std::remove_cv_t<E>>,
                "a Resultado needs a failure type distinct from its value type");

 public:
  Resultado(T valor) : v_(std::in_place_index<0>, std::move(valor)) {}
  template <class F>
    requires std::convertible_to<F, E> && (!std::convertible_to<F, T>)
  Resultado(F falha) : v_(std::in_place_index<1>, E(std::move(falha))) {}

  bool ok() const noexcept { return v_.index() == 0; }
  explicit operator bool() const noexcept { return ok(); }

  const T& valor() const& { return std::get<0>(v_); }
  T& valor() & { return std::get<0>(v_); }
  T&& valor() && { return std::get<0>(std::move(v_)); }
  const E& erro() const& { return std::get<1>(v_); }
  E& erro() & { return std::get<1>(v_); }
  E&& erro() && { return std::get<1>(std::move(v_)); }

 private:
  std::variant<T, E> v_;
};

// The void form: success carries nothing.
template <class E>
class [[nodiscard]] Resultado<void, E> {
 public:
  Resultado() = default;
  template <class F>
    requires std::convertible_to<F, E>
  Resultado(F falha) : e_(std::in_place, std::move(falha)) {}

  bool ok() const noexcept { return !e_.has_value(); }
  explicit operator bool() const noexcept { return ok(); }
  void valor() const {
    if (e_) throw std::bad_variant_access();
  }
  const E& erro() const& { return e_.value(); }
  E& erro() & { return e_.value(); }
  E&& erro() && { return std::move(e_).value(); }

 private:
  std::optional<E> e_;
};

}  // namespace pelorin

// Returns the failure from the enclosing function, or yields the value. A GNU statement
// expression (GCC and Clang); it expands to several statements, so never use it inside a
// lambda without an explicit return type.
#define TENTAR(expr)                                         \
  __extension__({                                            \
    auto tentar_r_ = (expr);                                 \
    if (!tentar_r_.ok()) return std::move(tentar_r_).erro(); \
    std::move(tentar_r_).valor();                            \
  })
