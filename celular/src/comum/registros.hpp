// What the analysis of one source found: plain records shared by every reader, the preview,
// the thumbnails and the save.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "celular/src/comum/categoria.hpp"

namespace pelorin {

// Whole seconds since 1970-01-01 00:00:00 UTC, when known.
using Data = std::optional<std::int64_t>;

enum class TipoFonte { Iphone, Android, Pasta };
// "iphone", "android", "pasta": the same as the tags of Escolha.
std::string_view chave(TipoFonte t) noexcept;

struct InfoFonte {
  TipoFonte tipo = TipoFonte::Pasta;
  std::string aparelho;                // the name the source is shown and saved under
  std::optional<std::string> detalhe;  // a second line (model and system version)
  Data data;
  std::string origem;                  // where the source was found (UTF-8 text)
  bool operator==(const InfoFonte&) const = default;
};

// One file item.
struct Arquivo {
  Data data;
  // What Fonte::copiar needs to find the bytes. For a folder source: the path on this
  // computer as raw bytes (it may not be valid UTF-8); never shown.
  std::string origem;
  std::string nome;   // shown and saved name (UTF-8)
  std::string pasta;  // sub-folder inside the category folder, "/"-joined, maybe empty
  std::uint64_t tamanho = 0;
  bool apagado = false;  // in a trash or a recently-deleted area
  bool anexo = false;    // reached through Mensagem::anexos only
  Categoria categoria = Categoria::Arquivos;  // never Contatos or Chamadas
  bool operator==(const Arquivo&) const = default;
};

// The positions of a message's attachments in Analise::arquivos. A phone holds millions of
// messages and almost none has an attachment: an empty list is one null pointer, where a
// std::vector took three words.
class Posicoes {
 public:
  Posicoes() noexcept = default;
  Posicoes(std::initializer_list<std::uint64_t> v) : Posicoes(v.begin(), v.size()) {}
  Posicoes(const std::vector<std::uint64_t>& v) : Posicoes(v.data(), v.size()) {}
  Posicoes(const Posicoes& o) : Posicoes(o.begin(), o.size()) {}
  Posicoes(Posicoes&&) noexcept = default;
  Posicoes& operator=(const Posicoes& o);
  Posicoes& operator=(Posicoes&&) noexcept = default;

  std::size_t size() const noexcept { return p_ ? static_cast<std::size_t>(p_[0]) : 0; }
  bool empty() const noexcept { return size() == 0; }
  const std::uint64_t* begin() const noexcept { return p_ ? p_.get() + 1 : nullptr; }
  const std::uint64_t* end() const noexcept { return begin() + size(); }
  void push_back(std::uint64_t posicao);
  friend bool operator==(const Posicoes& a, const Posicoes& b) noexcept;

 private:
  Posicoes(const std::uint64_t* v, std::size_t n);
  std::unique_ptr<std::uint64_t[]> p_;  // the count, then the positions; null when none
};

// A text that may be absent, shared by the copies of it: the author of a message is one of a
// few names repeated on thousands of messages, kept once. Compares by its text.
class TextoCompartilhado {
 public:
  TextoCompartilhado() noexcept = default;
  TextoCompartilhado(std::nullopt_t) noexcept {}
  TextoCompartilhado(std::string t) : t_(std::make_shared<const std::string>(std::move(t))) {}
  TextoCompartilhado(const char* t) : TextoCompartilhado(std::string(t)) {}
  TextoCompartilhado(std::optional<std::string> t) {
    if (t) t_ = std::make_shared<const std::string>(std::move(*t));
  }

  bool has_value() const noexcept { return t_ != nullptr; }
  explicit operator bool() const noexcept { return has_value(); }
  const std::string& operator*() const noexcept { return *t_; }
  const std::string* operator->() const noexcept { return t_.get(); }
  std::string value_or(std::string_view outro) const { return t_ ? *t_ : std::string(outro); }
  void reset() noexcept { t_.reset(); }
  friend bool operator==(const TextoCompartilhado& a, const TextoCompartilhado& b) noexcept {
    return a.t_ == b.t_ || (a.t_ && b.t_ && *a.t_ == *b.t_);
  }

 private:
  std::shared_ptr<const std::string> t_;
};

struct Mensagem {
  Data data;
  std::string texto;
  Posicoes anexos;           // positions in Analise::arquivos
  TextoCompartilhado autor;  // shown in group conversations
  bool eu = false;           // sent by the phone's owner
  bool operator==(const Mensagem&) const = default;
};

struct Conversa {
  std::string titulo;
  std::vector<Mensagem> mensagens;  // oldest first
  Categoria categoria = Categoria::Mensagens;  // Mensagens or Whatsapp
  bool operator==(const Conversa&) const = default;
};

struct Contato {
  std::string nome;
  std::vector<std::string> telefones;
  std::vector<std::string> emails;
  std::optional<std::string> organizacao;
  bool operator==(const Contato&) const = default;
};

enum class Sentido { Recebida, Feita, Perdida, Recusada };
// "recebida", "feita", "perdida", "recusada".
std::string_view chave(Sentido s) noexcept;

struct Chamada {
  Data data;
  std::string numero;
  std::optional<std::string> nome;
  std::uint64_t duracao_s = 0;
  Sentido sentido = Sentido::Recebida;
  bool operator==(const Chamada&) const = default;
};

// A category or feature that could not be read.
struct Aviso {
  std::string chave;  // the category key concerned, such as "contatos"
  std::string texto;  // the translated warning, made when the analysis ran
  bool operator==(const Aviso&) const = default;
};

// Complete when handed over and never changed afterwards: positions in `arquivos` stay
// valid for as long as its FonteAberta lives.
struct Analise {
  std::optional<InfoFonte> fonte;
  std::vector<Arquivo> arquivos;
  std::vector<Conversa> conversas;
  std::vector<Contato> contatos;
  std::vector<Chamada> chamadas;
  std::vector<Aviso> avisos;
};

}  // namespace pelorin
