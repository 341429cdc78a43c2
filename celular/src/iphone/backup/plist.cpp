#include "celular/src/iphone/backup/plist.hpp"

#include <fcntl.h>
#include <sys/stat.h>

#include <cstdlib>
#include <limits>

#include "celular/src/erro/erro.hpp"
#include "nucleo/src/arquivos/descritor.hpp"

namespace pelorin {
namespace {

struct LiberaC {
  void operator()(char* p) const noexcept { std::free(p); }
};

// Seconds from 1970-01-01 to 2001-01-01, the epoch of property-list dates.
constexpr std::int64_t EPOCA_APPLE = 978307200;

}  // namespace

Resultado<Plist, std::string> ler_plist_arquivo(const std::filesystem::path& caminho) {
  auto fd = Descritor::abrir(caminho.c_str(), O_RDONLY | O_NOCTTY | O_NONBLOCK);
  if (!fd) return ErroEs(fd.erro()).texto();
  struct stat st;
  if (::fstat(fd.valor().get(), &st) != 0) return ErroEs::do_errno().texto();
  if (!S_ISREG(st.st_mode)) return std::string("not a regular file");
  std::string bytes;
  char buf[65536];
  for (;;) {
    auto n = fd.valor().ler(buf, sizeof buf);
    if (!n) return ErroEs(n.erro()).texto();
    if (n.valor() == 0) break;
    bytes.append(buf, n.valor());
    if (bytes.size() > std::numeric_limits<std::uint32_t>::max()) return std::string("property list too large");
  }
  plist_t raiz = nullptr;
  if (!bytes.empty()) plist_from_memory(bytes.data(), static_cast<std::uint32_t>(bytes.size()), &raiz);
  if (!raiz) return std::string("invalid property list");
  return Plist(raiz);
}

Plist ler_plist_binario(std::string_view bytes) {
  if (bytes.size() > std::numeric_limits<std::uint32_t>::max()) return nullptr;
  const auto n = static_cast<std::uint32_t>(bytes.size());
  if (!plist_is_binary(bytes.data(), n)) return nullptr;
  plist_t raiz = nullptr;
  plist_from_bin(bytes.data(), n, &raiz);
  return Plist(raiz);
}

plist_t do_tipo(plist_t no, plist_type tipo) noexcept {
  return no && plist_get_node_type(no) == tipo ? no : nullptr;
}

plist_t item(plist_t dicionario, const char* chave) noexcept {
  return do_tipo(dicionario, PLIST_DICT) ? plist_dict_get_item(dicionario, chave) : nullptr;
}

std::optional<std::string> texto_de(plist_t no) {
  if (!do_tipo(no, PLIST_STRING)) return std::nullopt;
  char* bruto = nullptr;
  plist_get_string_val(no, &bruto);
  std::unique_ptr<char, LiberaC> dono(bruto);
  return std::string(bruto ? bruto : "");
}

std::optional<std::string> bytes_de(plist_t no) {
  if (!do_tipo(no, PLIST_DATA)) return std::nullopt;
  char* bruto = nullptr;
  std::uint64_t n = 0;
  plist_get_data_val(no, &bruto, &n);
  std::unique_ptr<char, LiberaC> dono(bruto);
  return bruto ? std::string(bruto, n) : std::string();
}

std::optional<bool> booleano_de(plist_t no) {
  if (!do_tipo(no, PLIST_BOOLEAN)) return std::nullopt;
  std::uint8_t v = 0;
  plist_get_bool_val(no, &v);
  return v != 0;
}

std::optional<std::int64_t> inteiro_de(plist_t no) {
  if (!do_tipo(no, PLIST_UINT)) return std::nullopt;
  std::uint64_t v = 0;
  plist_get_uint_val(no, &v);
  return static_cast<std::int64_t>(v);
}

std::optional<std::uint64_t> uid_de(plist_t no) {
  if (!do_tipo(no, PLIST_UID)) return std::nullopt;
  std::uint64_t v = 0;
  plist_get_uid_val(no, &v);
  return v;
}

Data data_de(plist_t no) {
  if (!do_tipo(no, PLIST_DATE)) return std::nullopt;
  std::int32_t seg = 0, micro = 0;
  plist_get_date_val(no, &seg, &micro);
  // Whole seconds since 1970 and the fraction's sign, then the floor.
  std::int64_t segundos = static_cast<std::int64_t>(seg) + EPOCA_APPLE;
  const bool fracao = micro != 0;
  if (seg < 0 && fracao) segundos -= 1;  // -x.5 s since 2001 is cut to -x: the floor is one less
  if (segundos < 0) return std::nullopt;
  return segundos;
}

}  // namespace pelorin
