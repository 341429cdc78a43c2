// Creating the files of a save: every file is new (created with an exclusive create under a
// free, cleaned name), so a save never overwrites anything.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "celular/src/erro/erro.hpp"
#include "nucleo/src/arquivos/nomes.hpp"
#include "nucleo/src/arquivos/descritor.hpp"

namespace pelorin {

// A file that was just created, open for writing, with the path it was created under. Its
// descriptor is closed on destruction (errors ignored there); fechar() reports the close.
class ArquivoNovo {
 public:
  ArquivoNovo(std::filesystem::path caminho, Descritor fd) noexcept
      : caminho_(std::move(caminho)), fd_(std::move(fd)) {}

  const std::filesystem::path& caminho() const noexcept { return caminho_; }
  const Descritor& fd() const noexcept { return fd_; }
  bool aberto() const noexcept { return fd_.valido(); }

  // Writes every byte (retrying short writes and interruptions).
  Resultado<void, ErroEs> escrever_tudo(std::string_view bytes);
  // Flushes the file's data and metadata to the device.
  Resultado<void, ErroEs> sincronizar();
  // Closes the descriptor; later calls do nothing.
  Resultado<void, ErroEs> fechar();

 private:
  std::filesystem::path caminho_;
  Descritor fd_;
};

// Creates `pasta` with its missing parents and a new empty file in it named after `nome`:
//  1. the name is cleaned by limpar_nome_de_arquivo and split into base and extension;
//  2. up to MAXIMO_DE_NOMES times: caminho_unico gives a free name (" (2)", " (3)"... before
//     the extension), the base being cut at a character boundary whenever base, counter and
//     extension would pass 255 bytes; that path is created with O_EXCL, and a name taken
//     in between ("already exists") starts the next attempt.
// Failures: the folder or the file cannot be made (the system error); the names all taken
// (TipoErroEs::Outro with the translation of "problema-nomes-repetidos").
// With `nomes`, the free names are sought through it (the same names, in time that grows
// linearly with the files of one name); whoever removes a file it made tells it.
Resultado<ArquivoNovo, ErroEs> criar_arquivo_unico(const std::filesystem::path& pasta, std::string_view nome,
                                                   NomesLivres* nomes = nullptr);

// The first free path in `pasta` for base and extension (caminho_unico, or `nomes` when
// given), with the base cut at a character boundary until the name fits in 255 bytes; none
// when every name is taken. Creates nothing.
std::optional<std::filesystem::path> caminho_unico_que_cabe(const std::filesystem::path& pasta, std::string base,
                                                            std::string_view extensao,
                                                            NomesLivres* nomes = nullptr);

// The failure of a name whose free variants ran out: the translation of
// "problema-nomes-repetidos".
ErroEs erro_nomes_repetidos();

// `caminho` as text relative to `base` when `base` is a leading run of its whole components,
// else all of `caminho`; bytes that are not UTF-8 become U+FFFD and "\" becomes "/".
std::string caminho_relativo(const std::filesystem::path& base, const std::filesystem::path& caminho);

// True when `caminho`, taken lexically ("." and ".." resolved, no links followed), is
// `base` itself or lies under it.
bool dentro_da_pasta(const std::filesystem::path& base, const std::filesystem::path& caminho);

}  // namespace pelorin
