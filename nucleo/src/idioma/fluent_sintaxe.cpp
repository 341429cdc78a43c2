#include "nucleo/src/idioma/fluent_sintaxe.hpp"

#include <algorithm>
#include <charconv>
#include <limits>
#include <optional>
#include <utility>

#include "nucleo/src/erro/resultado.hpp"
#include "nucleo/src/texto/utf8.hpp"

namespace pelorin::fluent {
namespace {

// Where and why an entry could not be read; becomes an ErroSintaxe.
struct Falha {
  std::size_t pos;
  std::string texto;
};

// A piece of a pattern before dedentation. A `Recuo` is the line break(s) and the blanks that
// start a continuation line; the blanks that every continuation line shares are removed at
// the end, as Fluent defines it.
struct Recuo {
  std::string valor;     // "\n" per line end, then the blanks
  std::size_t brancos;   // number of blanks at the end of `valor`
};
using Bruto = std::variant<std::string, Recuo, std::unique_ptr<Expressao>>;

bool e_letra(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool e_digito(char c) { return c >= '0' && c <= '9'; }

class Analisador {
 public:
  explicit Analisador(std::string_view fonte) : f_(fonte) {}

  Recurso analisar() {
    Recurso recurso;
    while (p_ < f_.size()) {
      if (linha_em_branco(p_)) {
        pular_linha();
        continue;
      }
      const std::size_t inicio = p_;
      auto r = entrada(recurso);
      if (!r.ok()) {
        recurso.erros.push_back({linha_de(r.erro().pos), std::move(r.erro().texto)});
        pular_lixo(inicio, r.erro().pos);
      }
    }
    return recurso;
  }

 private:
  // ---- looking at the text ----
  bool fim(std::size_t p) const { return p >= f_.size(); }
  char em(std::size_t p) const { return p < f_.size() ? f_[p] : '\0'; }
  // Length of the line end at p: 2 for CRLF, 1 for LF, 0 for anything else.
  std::size_t fim_de_linha(std::size_t p) const {
    if (em(p) == '\n') return 1;
    if (em(p) == '\r' && em(p + 1) == '\n') return 2;
    return 0;
  }
  std::size_t brancos(std::size_t p) const {
    std::size_t n = 0;
    while (em(p + n) == ' ') ++n;
    return n;
  }
  bool linha_em_branco(std::size_t p) const {
    p += brancos(p);
    return fim(p) || fim_de_linha(p) > 0;
  }
  // The line of `pos`, counted on from the last position asked about (entries are read in
  // order, so the whole resource is counted about once).
  std::size_t linha_de(std::size_t pos) {
    pos = std::min(pos, f_.size());
    if (pos >= marca_pos_) {
      marca_linha_ += static_cast<std::size_t>(std::count(f_.begin() + marca_pos_, f_.begin() + pos, '\n'));
    } else {
      marca_linha_ -= static_cast<std::size_t>(std::count(f_.begin() + pos, f_.begin() + marca_pos_, '\n'));
    }
    marca_pos_ = pos;
    return marca_linha_;
  }
  void pular_linha() {
    while (!fim(p_) && fim_de_linha(p_) == 0) ++p_;
    p_ += fim_de_linha(p_);
  }
  // Blanks and line ends, as allowed inside braces and brackets.
  void pular_branco() {
    while (true) {
      if (em(p_) == ' ') ++p_;
      else if (std::size_t n = fim_de_linha(p_)) p_ += n;
      else return;
    }
  }
  void pular_espacos() { p_ += brancos(p_); }

  // After a broken entry: go on from the last line break before the place where it broke
  // (never before the entry itself) to the first line that starts like an entry. So a
  // message swallowed by an unclosed brace above it is still read.
  void pular_lixo(std::size_t inicio, std::size_t erro) {
    const std::size_t quebra = f_.rfind('\n', std::min(erro, f_.size()));
    p_ = (quebra != std::string_view::npos && quebra > inicio) ? quebra : inicio;
    while (!fim(p_)) {
      if (f_[p_++] != '\n') continue;
      const char c = em(p_);
      if (e_letra(c) || c == '-' || c == '#') return;
    }
  }

  Falha falha(std::string texto) const { return Falha{p_, std::move(texto)}; }
  Falha falha_em(std::size_t p, std::string texto) const { return Falha{p, std::move(texto)}; }

  Resultado<void, Falha> esperar(char c, std::string_view o_que) {
    if (em(p_) != c) {
      if (fim(p_)) return falha("o texto acabou; esperava " + std::string(o_que));
      return falha("esperava " + std::string(o_que));
    }
    ++p_;
    return {};
  }
  Resultado<void, Falha> esperar_fim_de_linha() {
    if (fim(p_)) return {};
    if (std::size_t n = fim_de_linha(p_)) {
      p_ += n;
      return {};
    }
    return falha("esperava o fim da linha");
  }

  // ---- entries ----
  Resultado<void, Falha> entrada(Recurso& recurso) {
    const char c = f_[p_];
    if (c == '#') return comentario();
    if (c == '-') return falha("termos (-nome) não são aceitos: use só mensagens");
    if (e_letra(c)) {
      Mensagem m = TENTAR(mensagem());
      recurso.mensagens.push_back(std::move(m));
      return {};
    }
    return falha("esperava uma mensagem (nome = texto) ou um comentário (#)");
  }

  Resultado<void, Falha> comentario() {
    std::size_t n = 0;
    while (em(p_ + n) == '#') ++n;
    const std::size_t depois = p_ + n;
    if (n > 3 || !(em(depois) == ' ' || fim(depois) || fim_de_linha(depois) > 0))
      return falha("comentário mal formado: use #, ## ou ### seguidos de um espaço");
    pular_linha();
    return {};
  }

  Resultado<std::string, Falha> identificador() {
    if (!e_letra(em(p_))) return falha("esperava um nome (letra, depois letras, dígitos, _ ou -)");
    const std::size_t inicio = p_;
    while (true) {
      const char c = em(p_);
      if (e_letra(c) || e_digito(c) || c == '_' || c == '-') ++p_;
      else break;
    }
    return std::string(f_.substr(inicio, p_ - inicio));
  }

  Resultado<Mensagem, Falha> mensagem() {
    Mensagem m;
    m.linha = linha_de(p_);
    m.id = TENTAR(identificador());
    pular_espacos();
    if (em(p_) != '=') return falha("esperava \"=\" depois de " + m.id);
    ++p_;
    std::optional<Padrao> valor = TENTAR(talvez_padrao());
    // An attribute may follow on a later line: ".nome = ...".
    std::size_t q = p_;
    while (em(q) == ' ' || fim_de_linha(q) > 0) q += std::max<std::size_t>(1, fim_de_linha(q));
    if (em(q) == '.') return falha_em(q, "atributos (.nome) não são aceitos");
    if (!valor) return falha("a mensagem " + m.id + " não tem valor");
    m.valor = std::move(*valor);
    TENTAR(esperar_fim_de_linha());
    return m;
  }

  // ---- patterns ----
  // Whether the line starting at q (after blank lines) continues a pattern: a placeable at
  // any indent, or indented text that does not start with "}", ".", "[" or "*".
  bool continua(std::size_t q) const {
    const std::size_t b = brancos(q);
    const char c = em(q + b);
    if (fim(q + b) || fim_de_linha(q + b) > 0) return false;
    if (c == '{') return true;
    return b > 0 && c != '}' && c != '.' && c != '[' && c != '*';
  }

  // From a line end at p: skips it and every blank line after it. Gives the start of the
  // next line that holds something (or the end) and one "\n" per line end skipped.
  std::pair<std::size_t, std::string> bloco_em_branco(std::size_t p) const {
    std::string quebras;
    while (true) {
      const std::size_t b = brancos(p);
      if (std::size_t n = fim_de_linha(p + b)) {
        quebras += '\n';
        p += b + n;
        continue;
      }
      return {p, quebras};
    }
  }

  // A value after "=" or after a variant key: inline (on the same line) or a block (from the
  // next line on). None when neither follows.
  Resultado<std::optional<Padrao>, Falha> talvez_padrao() {
    pular_espacos();
    if (!fim(p_) && fim_de_linha(p_) == 0) {
      Padrao padrao = TENTAR(padrao_desde_aqui(false));
      return std::optional<Padrao>(std::move(padrao));
    }
    if (fim(p_)) return std::optional<Padrao>();
    const auto [q, quebras] = bloco_em_branco(p_);
    if (!continua(q)) return std::optional<Padrao>();
    p_ = q;
    Padrao padrao = TENTAR(padrao_desde_aqui(true));
    return std::optional<Padrao>(std::move(padrao));
  }

  Resultado<Padrao, Falha> padrao_desde_aqui(bool bloco) {
    std::vector<Bruto> brutos;
    std::size_t recuo_comum = std::numeric_limits<std::size_t>::max();
    if (bloco) {
      const std::size_t b = brancos(p_);
      brutos.emplace_back(Recuo{std::string(b, ' '), b});
      recuo_comum = b;
      p_ += b;
    }
    while (!fim(p_)) {
      if (fim_de_linha(p_) > 0) {
        const auto [q, quebras] = bloco_em_branco(p_);
        if (!continua(q)) break;  // the line end stays for the caller
        const std::size_t b = brancos(q);
        brutos.emplace_back(Recuo{quebras + std::string(b, ' '), b});
        recuo_comum = std::min(recuo_comum, b);
        p_ = q + b;
        continue;
      }
      const char c = f_[p_];
      if (c == '{') {
        auto expressao = TENTAR(placeable());
        brutos.emplace_back(std::move(expressao));
        continue;
      }
      if (c == '}') return falha("\"}\" sem \"{\" antes; para escrever a chave use { \"}\" }");
      const std::size_t inicio = p_;
      while (!fim(p_) && f_[p_] != '{' && f_[p_] != '}' && fim_de_linha(p_) == 0) ++p_;
      brutos.emplace_back(std::string(f_.substr(inicio, p_ - inicio)));
    }
    return desrecuar(std::move(brutos), recuo_comum);
  }

  // Removes the blanks shared by all continuation lines, joins adjacent texts and trims the
  // blanks and line ends at the very end of the pattern.
  static Padrao desrecuar(std::vector<Bruto> brutos, std::size_t recuo_comum) {
    Padrao padrao;
    auto juntar_texto = [&padrao](std::string texto) {
      if (texto.empty()) return;
      if (!padrao.empty()) {
        if (auto* anterior = std::get_if<std::string>(&padrao.back())) {
          *anterior += texto;
          return;
        }
      }
      padrao.emplace_back(std::move(texto));
    };
    for (Bruto& b : brutos) {
      if (auto* recuo = std::get_if<Recuo>(&b)) {
        const std::size_t tirar = std::min(recuo_comum, recuo->brancos);
        recuo->valor.resize(recuo->valor.size() - tirar);
        juntar_texto(std::move(recuo->valor));
      } else if (auto* texto = std::get_if<std::string>(&b)) {
        juntar_texto(std::move(*texto));
      } else {
        padrao.emplace_back(std::move(std::get<std::unique_ptr<Expressao>>(b)));
      }
    }
    if (!padrao.empty()) {
      if (auto* ultimo = std::get_if<std::string>(&padrao.back())) {
        while (!ultimo->empty() &&
               (ultimo->back() == ' ' || ultimo->back() == '\n' || ultimo->back() == '\r'))
          ultimo->pop_back();
        if (ultimo->empty()) padrao.pop_back();
      }
    }
    return padrao;
  }

  // ---- placeables and expressions ----
  Resultado<std::unique_ptr<Expressao>, Falha> placeable() {
    ++p_;  // "{"
    pular_branco();
    auto expressao = TENTAR(expressao_completa());
    if (em(p_) != '}') {
      if (fim(p_)) return falha("o texto acabou dentro de { }");
      return falha("esperava \"}\" para fechar a expressão");
    }
    ++p_;
    return expressao;
  }

  struct Inline {
    std::unique_ptr<Expressao> expressao;
    bool entre_chaves;  // a nested { ... }
  };

  Resultado<std::unique_ptr<Expressao>, Falha> expressao_completa() {
    const std::size_t inicio = p_;
    Inline seletor = TENTAR(expressao_inline());
    pular_branco();
    if (!(em(p_) == '-' && em(p_ + 1) == '>')) return std::move(seletor.expressao);

    if (seletor.entre_chaves) return falha_em(inicio, "o seletor não pode ser outra expressão entre chaves");
    if (std::holds_alternative<ReferenciaMensagem>(seletor.expressao->v))
      return falha_em(inicio, "uma referência a mensagem não pode ser seletor");
    if (std::holds_alternative<Selecao>(seletor.expressao->v))
      return falha_em(inicio, "o seletor não pode ser outra seleção");
    p_ += 2;
    pular_espacos();
    if (fim_de_linha(p_) == 0) return falha("as variantes começam na linha seguinte a \"->\"");

    Selecao selecao;
    selecao.seletor = std::move(seletor.expressao);
    bool tem_padrao = false;
    pular_branco();
    while (em(p_) == '[' || (em(p_) == '*' && em(p_ + 1) == '[')) {
      if (em(p_) == '*') {
        if (tem_padrao) return falha("mais de uma variante padrão (*)");
        tem_padrao = true;
        selecao.padrao = selecao.variantes.size();
        ++p_;
      }
      ++p_;  // "["
      pular_branco();
      Variante variante;
      if (e_digito(em(p_)) || em(p_) == '-') {
        variante.chave = TENTAR(numero());
      } else {
        variante.chave = TENTAR(identificador());
      }
      pular_branco();
      TENTAR(esperar(']', "\"]\" depois da chave da variante"));
      std::optional<Padrao> valor = TENTAR(talvez_padrao());
      if (!valor) return falha("variante sem valor");
      variante.valor = std::move(*valor);
      selecao.variantes.push_back(std::move(variante));
      if (fim(p_)) return falha("o texto acabou dentro de uma seleção");
      TENTAR(esperar_fim_de_linha());
      pular_branco();
    }
    if (selecao.variantes.empty()) return falha("seleção sem variantes");
    if (!tem_padrao) return falha("seleção sem variante padrão (*[...])");
    auto e = std::make_unique<Expressao>();
    e->v = std::move(selecao);
    return e;
  }

  Resultado<Inline, Falha> expressao_inline() {
    const char c = em(p_);
    if (c == '{') {
      auto dentro = TENTAR(placeable());
      return Inline{std::move(dentro), true};
    }
    auto e = std::make_unique<Expressao>();
    if (e_digito(c) || (c == '-' && e_digito(em(p_ + 1)))) {
      e->v = TENTAR(numero());
    } else if (c == '"') {
      e->v = TENTAR(texto_entre_aspas());
    } else if (c == '$') {
      ++p_;
      e->v = ReferenciaVariavel{TENTAR(identificador())};
    } else if (c == '-') {
      return falha("termos (-nome) não são aceitos");
    } else if (e_letra(c)) {
      std::string id = TENTAR(identificador());
      std::size_t q = p_;
      while (em(q) == ' ' || fim_de_linha(q) > 0) q += std::max<std::size_t>(1, fim_de_linha(q));
      if (em(q) == '(') return falha_em(q, "funções (" + id + "(...)) não são aceitas");
      if (em(p_) == '.') return falha("atributos (" + id + ".nome) não são aceitos");
      e->v = ReferenciaMensagem{std::move(id)};
    } else if (fim(p_)) {
      return falha("o texto acabou dentro de { }");
    } else {
      return falha("expressão inválida dentro de { }");
    }
    return Inline{std::move(e), false};
  }

  Resultado<LiteralNumero, Falha> numero() {
    const std::size_t inicio = p_;
    if (em(p_) == '-') ++p_;
    if (!e_digito(em(p_))) return falha("esperava um dígito");
    while (e_digito(em(p_))) ++p_;
    int casas = 0;
    if (em(p_) == '.') {
      ++p_;
      if (!e_digito(em(p_))) return falha("esperava um dígito depois do ponto");
      while (e_digito(em(p_))) {
        ++p_;
        ++casas;
      }
    }
    LiteralNumero n;
    n.casas = casas;
    const char* a = f_.data() + inicio;
    const char* b = f_.data() + p_;
    // from_chars reads no leading "+" and no locale: exactly the digits written.
    std::from_chars(a, b, n.valor);
    return n;
  }

  Resultado<LiteralTexto, Falha> texto_entre_aspas() {
    ++p_;  // opening quote
    LiteralTexto t;
    while (true) {
      if (fim(p_) || fim_de_linha(p_) > 0) return falha("texto entre aspas sem as aspas finais");
      const char c = f_[p_];
      if (c == '"') {
        ++p_;
        return t;
      }
      if (c != '\\') {
        t.valor += c;
        ++p_;
        continue;
      }
      const char e = em(p_ + 1);
      if (e == '\\' || e == '"') {
        t.valor += e;
        p_ += 2;
        continue;
      }
      if (e == 'u' || e == 'U') {
        const std::size_t digitos = e == 'u' ? 4 : 6;
        char32_t codigo = 0;
        for (std::size_t i = 0; i < digitos; ++i) {
          const char h = em(p_ + 2 + i);
          int v;
          if (h >= '0' && h <= '9') v = h - '0';
          else if (h >= 'a' && h <= 'f') v = h - 'a' + 10;
          else if (h >= 'A' && h <= 'F') v = h - 'A' + 10;
          else return falha_em(p_, "escape \\" + std::string(1, e) + " pede " + std::to_string(digitos) +
                                       " dígitos hexadecimais");
          codigo = codigo * 16 + static_cast<char32_t>(v);
        }
        // A lone surrogate or a value past U+10FFFF cannot be written in UTF-8.
        if ((codigo >= 0xD800 && codigo <= 0xDFFF) || codigo > 0x10FFFF) codigo = 0xFFFD;
        acrescentar_codigo(t.valor, codigo);
        p_ += 2 + digitos;
        continue;
      }
      return falha("escape desconhecido; os aceitos são \\\\, \\\", \\uXXXX e \\UXXXXXX");
    }
  }

  std::string_view f_;
  std::size_t p_ = 0;
  std::size_t marca_pos_ = 0;    // the last position linha_de counted to
  std::size_t marca_linha_ = 1;  // and its line
};

void juntar_variaveis(const Padrao& padrao, std::vector<std::string>& nomes);

void juntar_variaveis(const Expressao& e, std::vector<std::string>& nomes) {
  if (const auto* v = std::get_if<ReferenciaVariavel>(&e.v)) {
    if (std::find(nomes.begin(), nomes.end(), v->nome) == nomes.end()) nomes.push_back(v->nome);
  } else if (const auto* s = std::get_if<Selecao>(&e.v)) {
    juntar_variaveis(*s->seletor, nomes);
    for (const Variante& variante : s->variantes) juntar_variaveis(variante.valor, nomes);
  }
}

void juntar_variaveis(const Padrao& padrao, std::vector<std::string>& nomes) {
  for (const Elemento& elemento : padrao)
    if (const auto* e = std::get_if<std::unique_ptr<Expressao>>(&elemento)) juntar_variaveis(**e, nomes);
}

}  // namespace

std::string descrever(const ErroSintaxe& erro) {
  return "linha " + std::to_string(erro.linha) + ": " + erro.texto;
}

Recurso analisar_ftl(std::string_view fonte) { return Analisador(fonte).analisar(); }

std::vector<std::string> variaveis_de(const Padrao& padrao) {
  std::vector<std::string> nomes;
  juntar_variaveis(padrao, nomes);
  return nomes;
}

}  // namespace pelorin::fluent
