#include "celular/src/iphone/extrair/linhas.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "nucleo/src/texto/ascii.hpp"
#include "nucleo/src/texto/utf8.hpp"

namespace pelorin {
namespace {

constexpr std::int64_t EPOCA_APPLE = 978307200;
// 2^63 and 2^64 as doubles (exact): the first values outside the ranges.
constexpr double DOIS_A_63 = 9223372036854775808.0;
constexpr double DOIS_A_64 = 18446744073709551616.0;

std::string bytes_da_coluna(sqlite3_stmt* c, int i, bool texto) {
  const void* p = texto ? static_cast<const void*>(sqlite3_column_text(c, i)) : sqlite3_column_blob(c, i);
  const int n = sqlite3_column_bytes(c, i);
  return p ? std::string(static_cast<const char*>(p), static_cast<std::size_t>(n)) : std::string();
}

// Whole seconds of `v` (cut toward zero) plus the 2001 epoch, when all of it fits.
Data com_epoca(double v) {
  if (!std::isfinite(v)) return std::nullopt;
  const double t = std::trunc(v);
  if (t >= DOIS_A_63 || t < -DOIS_A_63) return std::nullopt;
  const auto s = static_cast<std::int64_t>(t);
  if (s > std::numeric_limits<std::int64_t>::max() - EPOCA_APPLE) return std::nullopt;
  return s + EPOCA_APPLE;
}

}  // namespace

NumeroDoBanco NumeroDoBanco::de_inteiro(std::int64_t v) noexcept {
  NumeroDoBanco n;
  n.inteiro_ = v;
  n.tipo_ = Tipo::Inteiro;
  return n;
}

NumeroDoBanco NumeroDoBanco::de_real(double v) noexcept {
  NumeroDoBanco n;
  n.real_ = v;
  n.tipo_ = Tipo::Real;
  return n;
}

std::optional<double> NumeroDoBanco::valor() const noexcept {
  switch (tipo_) {
    case Tipo::Inteiro: return static_cast<double>(inteiro_);
    case Tipo::Real: return real_;
    default: return std::nullopt;
  }
}

namespace {

// An integer against a real, exactly: the integer against the real's whole part (both fit in
// 64 bits there), then against its fraction.
int inteiro_contra_real(std::int64_t i, double r) noexcept {
  if (r < -DOIS_A_63) return 1;
  if (r >= DOIS_A_63) return -1;
  const auto inteira = static_cast<std::int64_t>(r);  // toward zero
  if (i != inteira) return i < inteira ? -1 : 1;
  const double resto = r - std::trunc(r);
  return resto > 0 ? -1 : resto < 0 ? 1 : 0;
}

}  // namespace

int comparar(const NumeroDoBanco& a, const NumeroDoBanco& b) noexcept {
  using Tipo = NumeroDoBanco::Tipo;
  if (a.tipo_ == Tipo::Nulo || b.tipo_ == Tipo::Nulo) return (a.tipo_ != Tipo::Nulo) - (b.tipo_ != Tipo::Nulo);
  if (a.tipo_ == Tipo::Inteiro && b.tipo_ == Tipo::Inteiro) return (a.inteiro_ > b.inteiro_) - (a.inteiro_ < b.inteiro_);
  if (a.tipo_ == Tipo::Real && b.tipo_ == Tipo::Real) return (a.real_ > b.real_) - (a.real_ < b.real_);
  if (a.tipo_ == Tipo::Inteiro) return inteiro_contra_real(a.inteiro_, b.real_);
  return -inteiro_contra_real(b.inteiro_, a.real_);
}

std::optional<std::string> Celulas::texto(int i) {
  const std::optional<std::string_view> t = texto_visto(i);
  if (!t) return std::nullopt;
  return std::string(*t);
}

std::optional<double> Celulas::numero(int i) {
  switch (tipo(i)) {
    case SQLITE_NULL: return std::nullopt;
    case SQLITE_INTEGER: return static_cast<double>(sqlite3_column_int64(c_, i));
    case SQLITE_FLOAT: return sqlite3_column_double(c_, i);
    default: pular_ = true; return std::nullopt;
  }
}

std::optional<std::string_view> Celulas::texto_visto(int i) {
  switch (tipo(i)) {
    case SQLITE_NULL: return std::nullopt;
    case SQLITE_TEXT: {
      const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(c_, i));
      const std::string_view t(p ? p : "", static_cast<std::size_t>(sqlite3_column_bytes(c_, i)));
      if (!utf8_valido(t)) pular_ = true;
      return t;
    }
    default: pular_ = true; return std::nullopt;
  }
}

NumeroDoBanco Celulas::numero_exato(int i) {
  switch (tipo(i)) {
    case SQLITE_NULL: return {};
    case SQLITE_INTEGER: return NumeroDoBanco::de_inteiro(sqlite3_column_int64(c_, i));
    case SQLITE_FLOAT: return NumeroDoBanco::de_real(sqlite3_column_double(c_, i));
    default: pular_ = true; return {};
  }
}

std::optional<std::int64_t> Celulas::inteiro_opcional(int i) {
  switch (tipo(i)) {
    case SQLITE_NULL: return std::nullopt;
    case SQLITE_INTEGER: return sqlite3_column_int64(c_, i);
    default: pular_ = true; return std::nullopt;
  }
}

std::int64_t Celulas::inteiro(int i) {
  if (tipo(i) != SQLITE_INTEGER) {
    pular_ = true;
    return 0;
  }
  return sqlite3_column_int64(c_, i);
}

std::optional<std::int64_t> Celulas::referencia(int i) const {
  if (tipo(i) != SQLITE_INTEGER) return std::nullopt;
  return sqlite3_column_int64(c_, i);
}

std::optional<std::string_view> Celulas::blob(int i) {
  switch (tipo(i)) {
    case SQLITE_NULL: return std::nullopt;
    case SQLITE_BLOB: {
      const void* p = sqlite3_column_blob(c_, i);
      return p ? std::string_view(static_cast<const char*>(p), static_cast<std::size_t>(sqlite3_column_bytes(c_, i)))
               : std::string_view();
    }
    default: pular_ = true; return std::nullopt;
  }
}

std::optional<std::string> Celulas::bytes(int i) {
  switch (tipo(i)) {
    case SQLITE_TEXT: return bytes_da_coluna(c_, i, true);
    case SQLITE_BLOB: return bytes_da_coluna(c_, i, false);
    default: return std::nullopt;
  }
}

Resultado<std::unordered_map<std::int64_t, std::string>, Erro> ler_titulos(LeitorDeTabela& leitor, FalhaDeLeitura& falha,
                                                                           const std::vector<std::int64_t>& chats,
                                                                           const FazTitulo& titulo) {
  std::unordered_map<std::int64_t, std::string> r;
  TENTAR(ler_tabela(leitor, falha, [&](Celulas& c) {
    const std::int64_t chave = c.inteiro(0);
    const auto a = c.texto_visto(1);
    const auto b = c.texto_visto(2);
    if (!c.pular() && std::binary_search(chats.begin(), chats.end(), chave)) r[chave] = titulo(a, b);
  }));
  return r;
}

std::string coluna_ou_null(const std::set<std::string>& colunas, std::string_view coluna, std::string_view alias) {
  if (!colunas.contains(maiusculas_ascii(std::string(coluna)))) return "NULL";
  return std::string(alias) + "." + std::string(coluna);
}

Data data_apple(double v) {
  if (!std::isfinite(v) || v <= 0) return std::nullopt;
  if (v > 100000000000.0) v /= 1000000000.0;
  return com_epoca(v);
}

Data data_apple_sem_regras(double v) { return com_epoca(v); }

std::uint64_t inteiro_sem_sinal(double v) noexcept {
  if (!(v > 0)) return 0;  // NaN and negatives
  if (v >= DOIS_A_64) return std::numeric_limits<std::uint64_t>::max();
  return static_cast<std::uint64_t>(v);
}

}  // namespace pelorin
