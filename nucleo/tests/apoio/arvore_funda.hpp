// Folder trees deeper than a path can name: made, written and removed one folder at a time, as
// std::filesystem, which works with whole paths, stops at PATH_MAX.
#pragma once

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pelorin::teste {

// Makes `profundidade` folders named `nome`, each inside the one before, beneath the existing
// folder `raiz`; answers the relative path of the deepest ("nome/nome/.../nome"), or "" when a
// step failed.
inline std::string criar_cadeia(const std::filesystem::path& raiz, const std::string& nome, int profundidade) {
  int fd = ::open(raiz.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  std::string relativo;
  for (int i = 0; i < profundidade && fd >= 0; ++i) {
    const int filho = ::mkdirat(fd, nome.c_str(), 0755) == 0 || errno == EEXIST
                          ? ::openat(fd, nome.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC)
                          : -1;
    ::close(fd);
    fd = filho;
    relativo += (i ? "/" : "") + nome;
  }
  if (fd < 0) return "";
  ::close(fd);
  return relativo;
}

// Writes a file at `relativo` beneath `raiz` (its folders must exist), with the last-write
// time `mtime` when given; answers whether it was written.
inline bool escrever_abaixo(const std::filesystem::path& raiz, std::string_view relativo, std::string_view bytes,
                            std::optional<std::int64_t> mtime = std::nullopt) {
  int fd = ::open(raiz.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  for (;;) {
    if (fd < 0) return false;
    const std::size_t barra = relativo.find('/');
    const std::string parte(relativo.substr(0, barra));
    if (barra == std::string_view::npos) {
      const int arq = ::openat(fd, parte.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
      ::close(fd);
      if (arq < 0) return false;
      bool ok = ::write(arq, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
      if (mtime) {
        const timespec tempos[2] = {{*mtime, 0}, {*mtime, 0}};
        ok = ok && ::futimens(arq, tempos) == 0;
      }
      return ::close(arq) == 0 && ok;
    }
    const int filho = ::openat(fd, parte.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    ::close(fd);
    fd = filho;
    relativo.remove_prefix(barra + 1);
  }
}

// Removes `raiz` and everything beneath it however deep, holding two descriptors at most. Stops
// quietly at what it cannot remove.
inline void remover_arvore(const std::filesystem::path& raiz) {
  int fd = ::open(raiz.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return;
  std::vector<std::string> descida;  // the names from raiz down to fd's folder
  for (;;) {
    std::string sub;  // a folder that is not empty yet
    if (DIR* d = ::fdopendir(::dup(fd))) {
      ::rewinddir(d);  // the copy shares the position of earlier listings
      while (const dirent* e = ::readdir(d)) {
        const std::string_view n = e->d_name;
        if (n == "." || n == "..") continue;
        if (::unlinkat(fd, e->d_name, 0) == 0 || errno != EISDIR) continue;
        if (::unlinkat(fd, e->d_name, AT_REMOVEDIR) != 0) {
          sub = n;
          break;
        }
      }
      ::closedir(d);
    }
    if (!sub.empty()) {
      const int filho = ::openat(fd, sub.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
      if (filho < 0) break;
      ::close(fd);
      fd = filho;
      descida.push_back(sub);
      continue;
    }
    if (descida.empty()) break;
    const int pai = ::openat(fd, "..", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ::close(fd);
    fd = pai;
    // A folder left not empty would be entered again and again: stop there.
    if (fd < 0 || ::unlinkat(fd, descida.back().c_str(), AT_REMOVEDIR) != 0) break;
    descida.pop_back();
  }
  if (fd >= 0) ::close(fd);
  ::rmdir(raiz.c_str());
}

// Removes a deep tree when the test ends, however it ends.
class ArvoreRemovidaNoFim {
 public:
  explicit ArvoreRemovidaNoFim(std::filesystem::path raiz) : raiz_(std::move(raiz)) {}
  ArvoreRemovidaNoFim(const ArvoreRemovidaNoFim&) = delete;
  ArvoreRemovidaNoFim& operator=(const ArvoreRemovidaNoFim&) = delete;
  ~ArvoreRemovidaNoFim() { remover_arvore(raiz_); }

 private:
  std::filesystem::path raiz_;
};

}  // namespace pelorin::teste
