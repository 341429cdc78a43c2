// Free file names in a folder and the application's data folder.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace pelorin {

// pasta / (base + sufixo + "." + extensao), or pasta / (base + sufixo) when the extension is
// empty. Never fails.
std::filesystem::path montar_nome(const std::filesystem::path& pasta, std::string_view base,
                                  std::string_view extensao, std::string_view sufixo);

// How many names one search of caminho_unico looks at, and how many times a file creation
// asks it again.
inline constexpr int MAXIMO_DE_NOMES = 1000;

// The first free name of the sequence "base.ext", "base (2).ext", "base (3).ext", ...
// A name is taken when anything exists there, a dangling link included (the entry itself is
// looked at, without following links): an exclusive create on a dangling link fails with
// "already exists", so treating it as free would make the creator retry the same name.
// Any other failure to look (access denied, a name too long) counts as free; the creation
// that follows reports the real failure. None when the first MAXIMO_DE_NOMES names are all
// taken (a folder full of copies, or a path that a NUL byte cuts short to a name that exists:
// without a bound that would be an endless loop).
std::optional<std::filesystem::path> caminho_unico(const std::filesystem::path& pasta, std::string_view base,
                                                   std::string_view extensao);

// caminho_unico for many creations in the same folders, in time that grows with their number
// (caminho_unico alone looks at k names for the k-th file of one name). For each folder, base
// and extension whose plain name was taken it remembers the first name not known to be
// taken, and looks from there: the names before it were taken when it looked and stay taken
// unless a file is removed, which its user reports with `liberado`. So it gives the names that
// an unbounded caminho_unico would give, as long as nobody else removes a file of such a
// sequence meanwhile: a save of 20,000 photos all named "image.jpg" names every one of them.
// Each search looks at no more than MAXIMO_DE_NOMES names from where it starts, so a folder
// where every name seems taken ends the search instead of looping.
// Invariant: for every remembered sequence, each name before the remembered one was found
// taken and has not been reported removed since.
class NomesLivres {
 public:
  std::optional<std::filesystem::path> caminho_unico(const std::filesystem::path& pasta, std::string_view base,
                                                     std::string_view extensao);
  // The file at `caminho` was removed: its name may be free again (every sequence that can
  // have made that name looks at it again).
  void liberado(const std::filesystem::path& caminho);

 private:
  // Folder, base and extension, joined by NUL (which no path holds).
  static std::string chave(const std::filesystem::path& pasta, std::string_view base, std::string_view extensao);
  void rebaixar(const std::filesystem::path& pasta, std::string_view base, std::string_view extensao, int contador);
  std::unordered_map<std::string, int> desde_;  // 1 stands for the plain name, n >= 2 for " (n)"
};

// The data folder: $APPDATA, else $XDG_CONFIG_HOME, else $HOME/.config, else "."; then
// "Tavrin System/Pelorin". A variable set to the empty text counts as set. Computed, not
// created. Never fails.
std::filesystem::path pasta_dados();

}  // namespace pelorin
