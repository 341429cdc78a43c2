// A private temporary file: the only place where decrypted or copied phone data may sit on
// this computer's disk, and only while its owner lives.
#pragma once

#include <filesystem>
#include <memory>
#include <string_view>

#include "celular/src/comum/temporarios.hpp"
#include "celular/src/erro/erro.hpp"
#include "nucleo/src/arquivos/descritor.hpp"

namespace pelorin {

// Move-only owner of one temporary file.
// Invariants:
//  1. the file is created with mode 0600 and O_EXCL, alone in a folder made for it by
//     criar_pasta_propria (mkdtemp, mode 0700) under the system's temporary folder ($TMPDIR,
//     else /tmp), so no other user can read it or guess its name;
//  2. from creation until it is deleted, that folder is noted in the registry, so the shell
//     can delete it when the window closes while a job still holds this owner, and it is
//     locked, so that a later start deletes it when this process died without doing so;
//  3. destruction (or remover) deletes the file, the sidecars SQLite may have made beside it
//     ("-wal", "-shm", "-journal") and the folder, then forgets the folder in the registry;
//  4. a moved-from owner owns nothing and deletes nothing.
class ArquivoTemporario {
 public:
  // Makes the folder and the empty file `nome` in it (a plain name chosen by the program),
  // open for reading and writing. Fails with the system error of mkdtemp or open (the
  // folder is removed again then), or ECANCELED once the registry has deleted everything.
  static Resultado<ArquivoTemporario, ErroEs> criar(std::shared_ptr<RegistroTemporarios> registro,
                                                    std::string_view nome = "dados");

  ArquivoTemporario(ArquivoTemporario&& o) noexcept;
  ArquivoTemporario& operator=(ArquivoTemporario&& o) noexcept;
  ArquivoTemporario(const ArquivoTemporario&) = delete;
  ArquivoTemporario& operator=(const ArquivoTemporario&) = delete;
  ~ArquivoTemporario();

  const std::filesystem::path& caminho() const noexcept { return caminho_; }
  // The open file (read and write). Its owner may close it early with fechar().
  Descritor& descritor() noexcept { return fd_; }

  // Deletes now and reports the first failure; the owner is empty afterwards either way.
  Resultado<void, ErroEs> remover();

 private:
  ArquivoTemporario(std::shared_ptr<RegistroTemporarios> r, std::filesystem::path pasta,
                    std::filesystem::path caminho, Descritor fd, Descritor trava) noexcept
      : registro_(std::move(r)),
        pasta_(std::move(pasta)),
        caminho_(std::move(caminho)),
        fd_(std::move(fd)),
        trava_(std::move(trava)) {}

  std::shared_ptr<RegistroTemporarios> registro_;
  std::filesystem::path pasta_;    // empty once deleted or moved from
  std::filesystem::path caminho_;
  Descritor fd_;
  Descritor trava_;  // the folder's lock, held until it is deleted
};

}  // namespace pelorin
