/*
 * Builds a message bundle from resource text and turns its patterns into sentences. Building
 * parses the text, indexes the messages by id and picks the decimal mark; after that the bundle is
 * only read, apart from the plural rules made on first need. Each formatting runs in its own
 * short-lived resolver, which walks the pattern, follows references and selections recursively and
 * keeps its loop and size guards to itself. Number text and plural category start from the same
 * decimal rounding, so the wording agrees with the digits shown.
 */
#include "nucleo/src/idioma/fluent_pacote.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <variant>

#include <unicode/numberformatter.h>
#include <unicode/unistr.h>

namespace pelorin::fluent {
namespace {

// Fluent's limit against a message that expands itself into millions of pieces.
constexpr int MAXIMO_DE_PLACEABLES = 100;

// The digits of a non-negative number, split at the decimal point: its shortest decimal form
// (as ICU and JavaScript take it), written out without exponent.
struct Decimal {
  std::string inteiro;
  std::string fracao;
};

// Needs a finite value: the callers of texto_com_ponto filter NaN and infinity first, as their
// text has no exponent to split on. 1234.5 prints as 1.2345e+03; digits 12345 and exponent 3 give
// four integer digits, so "1234" and "5".
Decimal decimal_de(double valor_absoluto) {
  char buf[64];
  const auto r = std::to_chars(buf, buf + sizeof buf, valor_absoluto, std::chars_format::scientific);
  const std::string_view sci(buf, static_cast<std::size_t>(r.ptr - buf));
  const std::size_t e = sci.find('e');
  std::string digitos;
  for (char c : sci.substr(0, e))
    if (c != '.') digitos += c;
  int expoente = 0;
  const std::string_view exp = sci.substr(e + 1);
  // from_chars accepts a minus but not a plus, so the "+" of "e+03" is stepped over; otherwise the
  // exponent would stay 0.
  std::from_chars(exp.data() + (exp.front() == '+' ? 1 : 0), exp.data() + exp.size(), expoente);

  Decimal d;
  if (expoente >= 0) {
    const auto n_int = static_cast<std::size_t>(expoente) + 1;
    if (digitos.size() <= n_int) {
      d.inteiro = digitos + std::string(n_int - digitos.size(), '0');
    } else {
      d.inteiro = digitos.substr(0, n_int);
      d.fracao = digitos.substr(n_int);
    }
  } else {
    d.inteiro = "0";
    // 0.05 is 5e-02: one zero goes before the digits, giving "05".
    d.fracao = std::string(static_cast<std::size_t>(-expoente - 1), '0') + digitos;
  }
  return d;
}

// Rounds to at most `maximo` fraction digits (half away from zero), then drops trailing zeros
// down to `minimo` digits and pads up to it.
void arredondar(Decimal& d, std::size_t minimo, std::size_t maximo) {
  if (d.fracao.size() > maximo) {
    // The first dropped digit alone decides: on decimal text, a 5 or more there means at least
    // half.
    const bool subir = d.fracao[maximo] >= '5';
    d.fracao.resize(maximo);
    if (subir) {
      std::size_t i = d.fracao.size();
      bool vai_um = true;
      while (vai_um && i > 0) {
        --i;
        if (d.fracao[i] == '9') d.fracao[i] = '0';
        else {
          ++d.fracao[i];
          vai_um = false;
        }
      }
      // A carry that runs through the whole fraction goes on into the integer: 0.9996 becomes
      // "000" with a carry, then "1", and the zeros are dropped below.
      i = d.inteiro.size();
      while (vai_um && i > 0) {
        --i;
        if (d.inteiro[i] == '9') d.inteiro[i] = '0';
        else {
          ++d.inteiro[i];
          vai_um = false;
        }
      }
      // Every integer digit was 9: 9.9996 has "0" here and becomes "10".
      if (vai_um) d.inteiro.insert(d.inteiro.begin(), '1');
    }
  }
  while (d.fracao.size() > minimo && d.fracao.back() == '0') d.fracao.pop_back();
  if (d.fracao.size() < minimo) d.fracao.append(minimo - d.fracao.size(), '0');
}

// The number's text with "." as the decimal mark; the value the plural rules look at.
std::string texto_com_ponto(double valor, int casas_minimas) {
  Decimal d = decimal_de(std::fabs(valor));
  const auto minimo = static_cast<std::size_t>(std::max(0, casas_minimas));
  arredondar(d, minimo, std::max<std::size_t>(3, minimo));
  // The sign comes from the value before rounding, so -0.0001 is written "-0".
  std::string t = std::signbit(valor) ? "-" : "";
  t += d.inteiro;
  if (!d.fracao.empty()) t += '.' + d.fracao;
  return t;
}

std::string utf8_de(const icu::UnicodeString& u) {
  std::string s;
  u.toUTF8String(s);
  return s;
}

// ---- resolution ----

struct Nada {
  std::string nome;  // written as "{nome}"
};
struct Numero {
  double valor;
  int casas;
};
using Valor = std::variant<std::string, Numero, Nada>;

// Lives for one formatting call, since its counter and stack must start fresh. It keeps a
// reference to the bundle and a pointer to the arguments, so both must outlive it.
class Resolucao {
 public:
  Resolucao(const PacoteFluent& pacote, const Argumentos* argumentos, char separador)
      : pacote_(pacote), argumentos_(argumentos), separador_(separador) {}

  std::string formatar(const Padrao& padrao) {
    std::string texto = resolver(padrao);
    if (estourou_) return "{???}";
    return texto;
  }

 private:
  std::string resolver(const Padrao& padrao) {
    // Patterns are told apart by address, so a message that refers to itself, directly or through
    // others, is caught here before the recursion can run away.
    if (std::find(em_uso_.begin(), em_uso_.end(), &padrao) != em_uso_.end()) return "{???}";
    em_uso_.push_back(&padrao);
    std::string saida;
    for (const Elemento& elemento : padrao) {
      if (estourou_) break;
      if (const auto* texto = std::get_if<std::string>(&elemento)) {
        saida += *texto;
        continue;
      }
      // The count spans nested messages and variants too. The 100th placeable is still written;
      // the 101st sets the flag, which stops every level of the recursion.
      if (++placeables_ > MAXIMO_DE_PLACEABLES) {
        estourou_ = true;
        break;
      }
      saida += texto_de(expressao(*std::get<std::unique_ptr<Expressao>>(elemento)));
    }
    em_uso_.pop_back();
    return saida;
  }

  std::string texto_de(const Valor& v) const {
    if (const auto* t = std::get_if<std::string>(&v)) return *t;
    if (const auto* n = std::get_if<Numero>(&v)) return formatar_numero(n->valor, n->casas, separador_);
    return "{" + std::get<Nada>(v).nome + "}";
  }

  Valor expressao(const Expressao& e) {
    return std::visit(
        [this](const auto& x) -> Valor {
          using X = std::decay_t<decltype(x)>;
          if constexpr (std::is_same_v<X, LiteralTexto>) {
            return x.valor;
          } else if constexpr (std::is_same_v<X, LiteralNumero>) {
            return Numero{x.valor, x.casas};
          } else if constexpr (std::is_same_v<X, ReferenciaVariavel>) {
            const ValorArgumento* a = argumentos_ ? argumentos_->buscar(x.nome) : nullptr;
            if (!a) return Nada{"$" + x.nome};
            // An argument carries no written zeros, so 1.0 passed in is shown as "1", unlike a
            // literal 1.0 in a pattern.
            if (a->e_numero()) return Numero{a->numero(), 0};
            return a->texto();
          } else if constexpr (std::is_same_v<X, ReferenciaMensagem>) {
            const Mensagem* m = pacote_.mensagem(x.id);
            if (!m) return Nada{x.id};
            return resolver(m->valor);
          } else {
            return selecionar(x);
          }
        },
        e.v);
  }

  // Variants are tried in written order and the first match wins: in English, with [one] before
  // [1], the value 1 takes [one].
  Valor selecionar(const Selecao& s) {
    const Valor seletor = expressao(*s.seletor);
    if (!std::holds_alternative<Nada>(seletor) && !estourou_) {
      std::string categoria;  // computed once, when a named key meets a number
      for (const Variante& variante : s.variantes) {
        if (casa(seletor, variante.chave, categoria)) return resolver(variante.valor);
      }
    }
    // The parser refuses a selection without a default variant, so this index is valid.
    return resolver(s.variantes[s.padrao].valor);
  }

  bool casa(const Valor& seletor, const std::variant<std::string, LiteralNumero>& chave,
            std::string& categoria) const {
    if (const auto* nome = std::get_if<std::string>(&chave)) {
      if (const auto* t = std::get_if<std::string>(&seletor)) return *t == *nome;
      if (const auto* n = std::get_if<Numero>(&seletor)) {
        if (categoria.empty()) categoria = pacote_.categoria_plural(n->valor, n->casas);
        return categoria == *nome;
      }
      return false;
    }
    const auto& numero = std::get<LiteralNumero>(chave);
    const auto* n = std::get_if<Numero>(&seletor);
    // Compares values and ignores written digits: key [1] matches 1.0. A text selector never
    // matches a number key, even "1".
    return n && n->valor == numero.valor;
  }

  const PacoteFluent& pacote_;
  const Argumentos* argumentos_;
  char separador_;
  std::vector<const Padrao*> em_uso_;  // patterns being resolved: a reference loop shows as {???}
  int placeables_ = 0;
  bool estourou_ = false;
};

}  // namespace

std::string formatar_numero(double valor, int casas_minimas, char separador) {
  if (std::isnan(valor)) return "NaN";
  if (std::isinf(valor)) return valor < 0 ? "-∞" : "∞";
  std::string t = texto_com_ponto(valor, casas_minimas);
  if (const std::size_t ponto = t.find('.'); ponto != std::string::npos) t[ponto] = separador;
  return t;
}

Resultado<std::unique_ptr<PacoteFluent>, std::string> PacoteFluent::montar(std::string_view codigo,
                                                                          std::string_view texto) {
  // The constructor is private, so make_unique could not call it.
  std::unique_ptr<PacoteFluent> p(new PacoteFluent());
  p->codigo_ = std::string(codigo);

  UErrorCode status = U_ZERO_ERROR;
  p->local_ = icu::Locale::forLanguageTag(icu::StringPiece(codigo.data(), static_cast<int32_t>(codigo.size())),
                                          status);
  if (U_FAILURE(status) || p->local_.isBogus() || codigo.empty())
    return "código de idioma válido esperado: \"" + std::string(codigo) + "\"";
  // The decimal mark of these languages is a comma, as the page's number formatter writes it.
  const std::string_view lingua = p->local_.getLanguage();
  // getLanguage leaves out the region, so pt-BR and pt-PT both get the comma; a language not
  // listed keeps the point.
  for (std::string_view virgula : {"pt", "es", "fr", "de", "it"})
    if (lingua == virgula) p->separador_decimal_ = ',';

  Recurso recurso = analisar_ftl(texto);
  if (!recurso.erros.empty()) {
    std::string lista;
    for (const ErroSintaxe& erro : recurso.erros) {
      if (!lista.empty()) lista += "; ";
      lista += descrever(erro);
    }
    return "erro em locales/" + std::string(codigo) + ": " + lista;
  }
  // The messages must be in their final place before indexing: the index keys are views into their
  // ids, and moving a short string could leave its view dangling.
  p->mensagens_ = std::move(recurso.mensagens);
  std::vector<std::string> repetidas;
  for (std::size_t i = 0; i < p->mensagens_.size(); ++i) {
    // emplace keeps the first entry, so an id defined three times is listed twice.
    if (!p->indice_.emplace(p->mensagens_[i].id, i).second) repetidas.push_back(p->mensagens_[i].id);
  }
  if (!repetidas.empty()) {
    std::string lista;
    for (const std::string& id : repetidas) lista += (lista.empty() ? "" : ", ") + id;
    return "frases repetidas no .ftl de " + std::string(codigo) + ": " + lista;
  }
  return p;
}

const Mensagem* PacoteFluent::mensagem(std::string_view id) const noexcept {
  const auto it = indice_.find(id);
  return it == indice_.end() ? nullptr : &mensagens_[it->second];
}

std::string PacoteFluent::formatar(const Padrao& padrao, const Argumentos* argumentos) const {
  return Resolucao(*this, argumentos, separador_decimal_).formatar(padrao);
}

std::string PacoteFluent::categoria_plural(double valor, int casas_minimas) const {
  // When ICU fails here, regras_ stays null for good: the guard counts the call as done, and later
  // queries answer "other".
  std::call_once(regras_feitas_, [this] {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::PluralRules> regras(icu::PluralRules::forLocale(local_, status));
    if (U_SUCCESS(status)) regras_ = std::move(regras);
  });
  if (!regras_ || std::isnan(valor) || std::isinf(valor)) return "other";
  // The category is the one of the number as written (rounded to three fraction digits, and
  // with the zeros a literal such as 1.0 asks for).
  const std::string texto = texto_com_ponto(valor, casas_minimas);
  // With no zeros asked for, the rounded text is read back as a number, so 0.9996, written "1", is
  // "one" in English.
  if (casas_minimas <= 0) {
    double arredondado = 0;
    std::from_chars(texto.data(), texto.data() + texto.size(), arredondado);
    return utf8_de(regras_->select(arredondado));
  }
  // Written zeros matter to plural rules: English has "one" for 1 but "other" for 1.0. A plain
  // double would lose them, so ICU formats the text with a minimum fraction and selects on that.
  UErrorCode status = U_ZERO_ERROR;
  const icu::number::FormattedNumber n =
      icu::number::NumberFormatter::withLocale(local_)
          .precision(icu::number::Precision::minFraction(casas_minimas))
          .formatDecimal(icu::StringPiece(texto.data(), static_cast<int32_t>(texto.size())), status);
  if (U_FAILURE(status)) return "other";
  icu::UnicodeString categoria = regras_->select(n, status);
  if (U_FAILURE(status)) return "other";
  return utf8_de(categoria);
}

}  // namespace pelorin::fluent
