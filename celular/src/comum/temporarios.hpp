// The temporary files the program made and that still exist. Their owners delete them when
// they are destroyed; the registry is what lets the shell delete them too when the window
// closes, without waiting for a job that still holds one. What a crash or a killed process
// leaves behind is found by the next start: every private folder is locked by its living
// owner, so one that nobody holds any more is known to be abandoned.
#pragma once

#include <filesystem>
#include <functional>
#include <mutex>
#include <set>

#include "celular/src/erro/erro.hpp"
#include "nucleo/src/arquivos/descritor.hpp"

namespace pelorin {

// The start of the names of the program's private temporary folders; mkdtemp fills the six
// characters after it.
inline constexpr std::string_view PREFIXO_DOS_TEMPORARIOS = "pelorin-";

// The system's folder for temporary files: $TMPDIR when it names a folder, else /tmp.
std::filesystem::path pasta_do_sistema();

// A private folder just made for temporary files, with the lock that marks it as held by this
// process for as long as `trava` stays open.
struct PastaPropria {
  std::filesystem::path caminho;
  Descritor trava;
};

// Makes a private folder under `base`: mkdtemp with PREFIXO_DOS_TEMPORARIOS (mode 0700),
// opened and locked (flock, exclusive) through its own descriptor, then checked to be still
// there under that name: a start of another instance that swept it in between makes a new one
// be tried. Fails with the system error of mkdtemp or open.
Resultado<PastaPropria, ErroEs> criar_pasta_propria(const std::filesystem::path& base);

// Deletes, under `base`, every private folder of ours whose owner is gone, and answers how
// many. A folder is taken only when all of these hold: its name is PREFIXO_DOS_TEMPORARIOS and
// six characters of mkdtemp's; it is a directory (a link is never followed) owned by this
// user and open to nobody else (mode 0700); it was not changed in the last ten minutes (an
// earlier version of the program, which did not lock its folders, may be at work in it); and
// its lock can be taken now, so no living process holds it (a second instance's folders
// stay). Never fails: what cannot be read or deleted is left.
std::size_t varrer_pastas_abandonadas(const std::filesystem::path& base = pasta_do_sistema());

class RegistroTemporarios {
 public:
  // Runs `criar`, which makes one private folder (with what it holds) and answers its path,
  // and notes that path, both under the registry's lock: apagar_todos never runs between the
  // folder's creation and its noting, so the program's end cannot leave a folder behind that
  // nobody noted. Refused with ECANCELED, without calling `criar`, once the registry has
  // deleted everything.
  Resultado<std::filesystem::path, ErroEs> criar_e_registrar(
      const std::function<Resultado<std::filesystem::path, ErroEs>()>& criar);
  // Notes a file, or a private folder, the caller has just created. Answers false once the
  // registry has deleted everything: the caller must then delete what it made itself.
  [[nodiscard]] bool registrar(const std::filesystem::path& caminho);
  // Forgets a file its owner has deleted (or kept on purpose).
  void esquecer(const std::filesystem::path& caminho);
  // Deletes every noted file or folder (with what it holds; links are removed, never
  // followed) that still exists and forgets them all. What cannot be deleted is left;
  // nothing is reported. Never fails. Called when the program ends: from then on nothing
  // more is noted, so a job still at work cannot leave a file behind after it.
  void apagar_todos() noexcept;
  std::set<std::filesystem::path> registrados() const;

 private:
  mutable std::mutex m_;
  std::set<std::filesystem::path> caminhos_;
  bool encerrado_ = false;
};

}  // namespace pelorin
