#include "celular/src/iphone/backup/info_backup.hpp"

#include <sys/stat.h>

#include <array>
#include <cerrno>
#include <utility>

#include "nucleo/src/texto/utf8.hpp"

namespace pelorin {
namespace fs = std::filesystem;
namespace {

constexpr std::array<std::pair<std::string_view, std::string_view>, 36> MODELOS_IPHONE{{
    {"iPhone10,1", "iPhone 8"},          {"iPhone10,4", "iPhone 8"},
    {"iPhone10,2", "iPhone 8 Plus"},     {"iPhone10,5", "iPhone 8 Plus"},
    {"iPhone10,3", "iPhone X"},          {"iPhone10,6", "iPhone X"},
    {"iPhone11,2", "iPhone XS"},         {"iPhone11,4", "iPhone XS Max"},
    {"iPhone11,6", "iPhone XS Max"},     {"iPhone11,8", "iPhone XR"},
    {"iPhone12,1", "iPhone 11"},         {"iPhone12,3", "iPhone 11 Pro"},
    {"iPhone12,5", "iPhone 11 Pro Max"}, {"iPhone12,8", "iPhone SE (2ª geração)"},
    {"iPhone13,1", "iPhone 12 mini"},    {"iPhone13,2", "iPhone 12"},
    {"iPhone13,3", "iPhone 12 Pro"},     {"iPhone13,4", "iPhone 12 Pro Max"},
    {"iPhone14,4", "iPhone 13 mini"},    {"iPhone14,5", "iPhone 13"},
    {"iPhone14,2", "iPhone 13 Pro"},     {"iPhone14,3", "iPhone 13 Pro Max"},
    {"iPhone14,6", "iPhone SE (3ª geração)"}, {"iPhone14,7", "iPhone 14"},
    {"iPhone14,8", "iPhone 14 Plus"},    {"iPhone15,2", "iPhone 14 Pro"},
    {"iPhone15,3", "iPhone 14 Pro Max"}, {"iPhone15,4", "iPhone 15"},
    {"iPhone15,5", "iPhone 15 Plus"},    {"iPhone16,1", "iPhone 15 Pro"},
    {"iPhone16,2", "iPhone 15 Pro Max"}, {"iPhone17,3", "iPhone 16"},
    {"iPhone17,4", "iPhone 16 Plus"},    {"iPhone17,1", "iPhone 16 Pro"},
    {"iPhone17,2", "iPhone 16 Pro Max"}, {"iPhone17,5", "iPhone 16e"},
}};

// The top dictionary of a property-list file, or none: a missing file (or a folder path that
// is no folder), one that is no regular file, a malformed one and a top value of another type
// are alike. A file that is there but cannot be opened or read (no permission, a disk error)
// is none too, with the system's error beside it.
struct Dicionario {
  Plist plist;
  std::optional<ErroEs> falha;
};
Dicionario dicionario_do_arquivo(const fs::path& caminho) {
  auto bytes = ler_bytes_do_plist(caminho);
  if (!bytes) {
    const int codigo = bytes.erro().codigo_do_sistema();
    if (codigo != 0 && codigo != ENOENT && codigo != ENOTDIR) return {nullptr, std::move(bytes).erro()};
    return {};
  }
  auto lido = ler_plist(bytes.valor());
  if (!lido || !do_tipo(lido.valor().get(), PLIST_DICT)) return {};
  return {std::move(lido).valor(), std::nullopt};
}

bool arquivo_regular(const fs::path& caminho) {
  struct stat st;
  return ::stat(caminho.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace

std::string nome_do_modelo(std::string_view produto) {
  if (produto.size() == 10)
    for (const auto& [tipo, nome] : MODELOS_IPHONE)
      if (tipo == produto) return std::string(nome);
  return std::string(produto);
}

std::optional<std::string> texto_do_plist(plist_t dicionario, const char* chave) {
  auto t = texto_de(item(dicionario, chave));
  if (!t || e_branco(*t)) return std::nullopt;
  return t;
}

Resultado<InfoBackup, Erro> ler_info_backup(const std::string& pasta) {
  const fs::path base(pasta);
  Dicionario lido_info = dicionario_do_arquivo(base / "Info.plist");
  Dicionario lido_manifesto = dicionario_do_arquivo(base / "Manifest.plist");
  const Plist info = std::move(lido_info.plist);
  const Plist manifesto = std::move(lido_manifesto.plist);
  if (!info && !manifesto) {
    // A folder that may well be a backup but cannot be read: the user can do something about
    // that, where "not a backup" would send them looking elsewhere.
    if (lido_info.falha) return *lido_info.falha;
    if (lido_manifesto.falha) return *lido_manifesto.falha;
    return Erro::NaoEBackup{utf8_com_substituicao(pasta)};
  }
  const plist_t i = info.get();
  const plist_t lockdown = do_tipo(item(manifesto.get(), "Lockdown"), PLIST_DICT);

  InfoBackup r;
  r.pasta = pasta;
  auto aparelho = texto_do_plist(i, "Device Name");
  if (!aparelho) aparelho = texto_do_plist(i, "Display Name");
  if (!aparelho) aparelho = texto_do_plist(lockdown, "DeviceName");
  r.aparelho = aparelho.value_or("iPhone");
  if (auto produto = texto_do_plist(i, "Product Type")) r.modelo = nome_do_modelo(*produto);
  r.ios = texto_do_plist(i, "Product Version");
  if (!r.ios) r.ios = texto_do_plist(lockdown, "ProductVersion");
  r.data = data_de(item(i, "Last Backup Date"));
  if (!r.data) r.data = data_de(item(manifesto.get(), "Date"));
  r.criptografado = booleano_de(item(manifesto.get(), "IsEncrypted")).value_or(false);
  r.completo = arquivo_regular(base / "Manifest.db");
  return r;
}

}  // namespace pelorin
