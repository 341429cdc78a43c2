#include "celular/src/iphone/backup/achar_backups.hpp"

#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <initializer_list>
#include <string_view>

namespace pelorin {
namespace fs = std::filesystem;
namespace {

// The components of a path: a leading "/" marks an absolute path, empty ones are dropped.
std::vector<std::string> componentes(const fs::path& p) {
  const std::string& s = p.native();
  std::vector<std::string> r;
  if (!s.empty() && s.front() == '/') r.emplace_back("/");
  std::size_t i = 0;
  while (i < s.size()) {
    const std::size_t fim = std::min(s.find('/', i), s.size());
    if (fim > i) r.emplace_back(s.substr(i, fim - i));
    i = fim + 1;
  }
  return r;
}

bool e_tipo(const fs::path& p, mode_t tipo) {
  struct stat st;
  return ::stat(p.c_str(), &st) == 0 && (st.st_mode & S_IFMT) == tipo;
}

}  // namespace

std::optional<std::string> ambiente_do_processo(const char* nome) {
  const char* v = std::getenv(nome);
  if (!v) return std::nullopt;
  return std::string(v);
}

std::vector<fs::path> raizes_backup(const LerAmbiente& ambiente) {
  struct Raiz {
    const char* variavel;
    std::initializer_list<const char*> partes;
  };
  const Raiz raizes[] = {
      {"APPDATA", {"Apple Computer", "MobileSync", "Backup"}},
      {"USERPROFILE", {"Apple", "MobileSync", "Backup"}},
      {"USERPROFILE", {"AppData", "Roaming", "Apple Computer", "MobileSync", "Backup"}},
      {"HOME", {"Library", "Application Support", "MobileSync", "Backup"}},
  };
  std::vector<fs::path> r;
  for (const Raiz& raiz : raizes) {
    auto valor = ambiente(raiz.variavel);
    if (!valor) continue;
    fs::path p(*valor);
    for (const char* parte : raiz.partes) p /= parte;
    r.push_back(std::move(p));
  }
  return r;
}

void ordenar_sem_repetir(std::vector<fs::path>& raizes) {
  if (raizes.size() < 2) return;
  std::vector<std::pair<std::vector<std::string>, fs::path>> com;
  for (auto& r : raizes) com.emplace_back(componentes(r), std::move(r));
  std::stable_sort(com.begin(), com.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  raizes.clear();
  for (std::size_t i = 0; i < com.size(); ++i)
    if (i == 0 || com[i].first != com[i - 1].first) raizes.push_back(std::move(com[i].second));
}

void ordenar_backups(std::vector<InfoBackup>& backups) {
  std::stable_sort(backups.begin(), backups.end(), [](const InfoBackup& a, const InfoBackup& b) {
    if (a.data && b.data) return *a.data > *b.data;
    return a.data.has_value() && !b.data.has_value();
  });
}

std::vector<InfoBackup> tarefa_backups(const LerAmbiente& ambiente) {
  std::vector<fs::path> raizes = raizes_backup(ambiente);
  ordenar_sem_repetir(raizes);
  std::vector<InfoBackup> r;
  for (const fs::path& raiz : raizes) {
    std::error_code ec;
    fs::directory_iterator it(raiz, ec);
    std::vector<fs::path> candidatos;
    for (; !ec && it != fs::directory_iterator(); it.increment(ec)) candidatos.push_back(it->path());
    for (const fs::path& p : candidatos) {
      if (!e_tipo(p, S_IFDIR)) continue;
      if (!e_tipo(p / "Info.plist", S_IFREG) && !e_tipo(p / "Manifest.db", S_IFREG)) continue;
      auto info = ler_info_backup(p.string());
      if (info) r.push_back(std::move(info).valor());
    }
  }
  ordenar_backups(r);
  return r;
}

}  // namespace pelorin
