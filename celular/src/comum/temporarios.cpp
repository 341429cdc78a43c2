#include "celular/src/comum/temporarios.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <string>
#include <vector>
#include <system_error>

namespace pelorin {

namespace fs = std::filesystem;

namespace {

// Attempts at a folder of our own when the folders just made keep being swept by another
// start (each attempt is one mkdtemp; in practice the first one holds).
constexpr int TENTATIVAS_DE_PASTA = 100;

// A folder changed more recently than this is left even when nobody holds its lock: an
// earlier version of the program, which did not lock its folders, may be at work in it.
constexpr std::chrono::minutes RESPIRO{10};

// The characters mkdtemp puts after the prefix.
bool nome_de_pasta_propria(std::string_view nome) {
  if (!nome.starts_with(PREFIXO_DOS_TEMPORARIOS)) return false;
  const std::string_view resto = nome.substr(PREFIXO_DOS_TEMPORARIOS.size());
  if (resto.size() != 6) return false;
  for (const char c : resto)
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) return false;
  return true;
}

bool recente(const struct stat& st) {
  const auto agora = std::chrono::system_clock::now();
  const auto mudou = std::chrono::system_clock::from_time_t(st.st_mtim.tv_sec);
  return agora - mudou < RESPIRO;
}

bool mesmo_objeto(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// Whether `caminho` still names the folder open as `fd` (it was not removed, or removed and
// made again, since it was opened).
bool ainda_e(const fs::path& caminho, int fd) {
  struct stat pelo_nome {}, aberto {};
  return ::lstat(caminho.c_str(), &pelo_nome) == 0 && ::fstat(fd, &aberto) == 0 && mesmo_objeto(pelo_nome, aberto);
}

}  // namespace

fs::path pasta_do_sistema() {
  std::error_code ec;
  fs::path p = fs::temp_directory_path(ec);
  return ec ? fs::path("/tmp") : p;
}

Resultado<PastaPropria, ErroEs> criar_pasta_propria(const fs::path& base) {
  const std::string modelo = (base / (std::string(PREFIXO_DOS_TEMPORARIOS) + "XXXXXX")).string();
  for (int tentativa = 0; tentativa < TENTATIVAS_DE_PASTA; ++tentativa) {
    std::string nome = modelo;
    if (::mkdtemp(nome.data()) == nullptr) return ErroEs::do_errno();
    fs::path caminho(nome);
    auto trava = Descritor::abrir(caminho.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW);
    if (!trava) {
      if (trava.erro().codigo == ENOENT) continue;  // swept before we could open it
      ::rmdir(caminho.c_str());
      return ErroEs(trava.erro());
    }
    // Between mkdtemp and the lock, another start may have taken this folder for an abandoned
    // one: then it holds the lock (we try another) or has removed it (the name no longer
    // names what we opened).
    if (::flock(trava.valor().get(), LOCK_EX | LOCK_NB) != 0 || !ainda_e(caminho, trava.valor().get())) continue;
    return PastaPropria{std::move(caminho), std::move(trava).valor()};
  }
  return ErroEs::do_sistema(EAGAIN);
}

std::size_t varrer_pastas_abandonadas(const fs::path& base) {
  std::size_t apagadas = 0;
  const auto pasta = Descritor::abrir(base.c_str(), O_RDONLY | O_DIRECTORY);
  if (!pasta) return 0;
  const int dup = ::fcntl(pasta.valor().get(), F_DUPFD_CLOEXEC, 0);
  if (dup < 0) return 0;
  DIR* d = ::fdopendir(dup);
  if (!d) {
    ::close(dup);
    return 0;
  }
  const uid_t eu = ::geteuid();
  std::vector<fs::path> candidatas;
  while (const dirent* e = ::readdir(d)) {
    if (!nome_de_pasta_propria(e->d_name)) continue;
    struct stat st {};
    if (::fstatat(pasta.valor().get(), e->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
    if (!S_ISDIR(st.st_mode) || st.st_uid != eu || (st.st_mode & 07777) != 0700 || recente(st)) continue;
    candidatas.push_back(base / e->d_name);
  }
  ::closedir(d);

  for (const fs::path& caminho : candidatas) {
    auto trava = Descritor::abrir(caminho.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW);
    if (!trava) continue;
    struct stat st {};
    if (::fstat(trava.valor().get(), &st) != 0 || st.st_uid != eu || (st.st_mode & 07777) != 0700) continue;
    // Held: its owner lives (a second instance, a job of this one). Taken: nobody holds it,
    // and nobody can take it from us while we delete it.
    if (::flock(trava.valor().get(), LOCK_EX | LOCK_NB) != 0) continue;
    if (!ainda_e(caminho, trava.valor().get())) continue;
    std::error_code ec;
    fs::remove_all(caminho, ec);
    if (!ec) ++apagadas;
  }
  return apagadas;
}

Resultado<fs::path, ErroEs> RegistroTemporarios::criar_e_registrar(
    const std::function<Resultado<fs::path, ErroEs>()>& criar) {
  std::lock_guard t(m_);
  if (encerrado_) return ErroEs::do_sistema(ECANCELED);
  fs::path caminho = TENTAR(criar());
  caminhos_.insert(caminho);
  return caminho;
}

bool RegistroTemporarios::registrar(const fs::path& caminho) {
  std::lock_guard t(m_);
  if (encerrado_) return false;
  caminhos_.insert(caminho);
  return true;
}

void RegistroTemporarios::esquecer(const fs::path& caminho) {
  std::lock_guard t(m_);
  caminhos_.erase(caminho);
}

void RegistroTemporarios::apagar_todos() noexcept {
  std::set<fs::path> todos;
  {
    std::lock_guard t(m_);
    encerrado_ = true;
    todos.swap(caminhos_);
  }
  for (const auto& c : todos) {
    // A job may be deleting its own file at this very moment: an entry that is gone between
    // the listing and its deletion fails remove_all, which then leaves the folder behind (and
    // the program exits right after, before the job's own rmdir). A second pass lists again.
    for (int vez = 0; vez < 3; ++vez) {
      std::error_code ec;
      fs::remove_all(c, ec);
      if (!ec) break;
    }
  }
}

std::set<fs::path> RegistroTemporarios::registrados() const {
  std::lock_guard t(m_);
  return caminhos_;
}

}  // namespace pelorin
