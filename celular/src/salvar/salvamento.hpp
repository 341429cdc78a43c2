// The state of one save, shared by the steps that write into its folder, and the records
// of what it wrote and what went wrong.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "celular/src/analise/categoria.hpp"
#include "celular/src/analise/fonte.hpp"
#include "celular/src/erro/erro.hpp"
#include "celular/src/progresso/progresso.hpp"

namespace pelorin {

// One file written into the save folder.
struct ArquivoSalvo {
  std::string caminho;  // relative to the save folder, "/" separators
  std::uint64_t tamanho = 0;
  std::string sha256;   // of the bytes written, 64 lower-case hex digits
  bool conferido_na_origem = false;  // the source's own SHA-256 matched
  bool operator==(const ArquivoSalvo&) const = default;
};

// One thing that was not saved or not confirmed; the save went on.
struct Problema {
  std::string item;    // an item's name, a written file's caminho, a title or a category name
  std::string motivo;  // translated when the problem was noted
  bool operator==(const Problema&) const = default;
};

struct TotaisCategoria {
  std::uint64_t itens = 0;
  std::uint64_t arquivos = 0;  // copied from the source, attachments included
  std::uint64_t bytes = 0;     // of those copies
  bool operator==(const TotaisCategoria&) const = default;
};

// Receives the progress of a save, on the save's thread.
using AoSalvar = std::function<void(const AndamentoSalvar&)>;

// One save in progress. Invariants:
//  1. every path under which something is written lies inside `pasta` (checked before
//     writing: the names come from the phone and are cleaned, this is the last guard);
//  2. `arquivos` lists only files that were flushed to the disk, in the order of writing;
//  3. `por_categoria` holds an entry only for a category whose counters grew;
//  4. the Fonte is borrowed: its owner (the open source under the lock) outlives the save.
class Salvamento {
 public:
  Salvamento(std::filesystem::path pasta, Fonte& fonte) : pasta(std::move(pasta)), fonte_(&fonte) {}

  std::filesystem::path pasta;
  std::filesystem::path relatorio;
  std::string aparelho;
  std::string inicio;
  std::string fim;
  std::vector<ArquivoSalvo> arquivos;
  std::vector<Problema> problemas;
  std::map<Categoria, TotaisCategoria> por_categoria;  // enum order is the category order
  std::string atual;
  std::uint64_t feitos = 0;
  std::uint64_t total = 0;
  std::uint64_t bytes = 0;

  Fonte& fonte() const noexcept { return *fonte_; }

  // The counters of a category, made with zeroes on first use.
  TotaisCategoria& totais(Categoria c) { return por_categoria[c]; }

  void anotar_problema(std::string_view item, std::string_view motivo) {
    problemas.push_back({std::string(item), std::string(motivo)});
  }

  // The progress values as the callback receives them.
  AndamentoSalvar andamento() const { return {feitos, total, bytes, atual}; }

  // Writes a generated file (index page, vCard, sheet): a new file named like the last
  // component of `caminho` (cleaned and made unique) in its parent folder, flushed to the
  // disk, then listed with the SHA-256 of `conteudo`. Gives the path created. Failures: the
  // path lies outside the save folder, the file cannot be created, written or flushed (what
  // was written stays on disk, unlisted). Notes no problem itself.
  Resultado<std::filesystem::path, ErroEs> gravar_texto(const std::filesystem::path& caminho,
                                                        std::string_view conteudo);

  // The buffers of the copies, taken once per save: 1 MiB in front of each new file, 4 MiB
  // for reading each copy back.
  std::vector<char>& buffer_de_escrita();
  std::vector<char>& buffer_de_leitura();

 private:
  Fonte* fonte_;
  std::vector<char> escrita_;
  std::vector<char> leitura_;
};

// The failure for a path that would leave the save folder.
ErroEs erro_fora_da_pasta();

}  // namespace pelorin
