// The temporary files the program made and that still exist. Their owners delete them when
// they are destroyed; the registry is what lets the shell delete them too when the window
// closes, without waiting for a job that still holds one.
#pragma once

#include <filesystem>
#include <mutex>
#include <set>

namespace pelorin {

class RegistroTemporarios {
 public:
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
