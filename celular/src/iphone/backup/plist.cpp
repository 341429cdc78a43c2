#include "celular/src/iphone/backup/plist.hpp"

#include <cstdlib>
#include <cstring>
#include <vector>

#include "celular/src/iphone/backup/plist_binario.hpp"

namespace pelorin {
namespace {

// Seconds from 1970-01-01 to 2001-01-01, the epoch of property-list dates.
constexpr std::int64_t EPOCA_APPLE = 978307200;

// The nesting, the number of elements and the keys of each dictionary of an XML property list,
// as an upper bound of what libplist's parser will do with it: its tags are found the way that
// parser finds them (a tag ends at the first ">", with no regard for quotes; comments, CDATA,
// processing instructions and a DOCTYPE are skipped as it skips them), every element that is
// opened counts one level deeper until a closing tag, whatever its name. Bytes that parser
// refuses on the way (an unknown "<!", a tag that never ends) are refused here too. False when a
// limit is passed.
bool xml_dentro_dos_limites(std::string_view x) {
  struct Aberto {
    bool dicionario;
    std::uint64_t chaves;
  };
  std::vector<Aberto> abertos;
  std::uint64_t elementos = 0;
  std::size_t i = 0;
  // Moves past the next `fim`; false when it never comes.
  auto pular_ate = [&](std::string_view fim) {
    const std::size_t achado = x.find(fim, i);
    if (achado == std::string_view::npos) return false;
    i = achado + fim.size();
    return true;
  };
  for (;;) {
    i = x.find('<', i);
    if (i == std::string_view::npos) return true;
    const std::string_view resto = x.substr(i);
    if (resto.starts_with("<?")) {
      if (!pular_ate("?>")) return false;
    } else if (resto.starts_with("<!--")) {
      i += 4;
      if (!pular_ate("-->")) return false;
    } else if (resto.starts_with("<![CDATA[")) {
      if (!pular_ate("]]>")) return false;
    } else if (resto.starts_with("<!DOCTYPE")) {
      const std::size_t fim = x.find_first_of("[>", i);
      if (fim == std::string_view::npos) return false;
      i = fim;
      if (!pular_ate(x[fim] == '[' ? "]>" : ">")) return false;
    } else if (resto.starts_with("<!")) {
      return false;
    } else {
      const std::size_t fim = x.find_first_of("<>", i + 1);
      if (fim == std::string_view::npos || x[fim] == '<') return false;
      const std::string_view tag = x.substr(i + 1, fim - i - 1);
      i = fim + 1;
      if (tag.starts_with('/')) {
        if (abertos.empty()) return false;
        abertos.pop_back();
        continue;
      }
      if (++elementos > LIMITE_VALORES_PLIST) return false;
      const std::string_view nome = tag.substr(0, tag.find_first_of(" \t\r\n/"));
      if (nome == "key" && !abertos.empty() && abertos.back().dicionario &&
          ++abertos.back().chaves > LIMITE_CHAVES_XML)
        return false;
      if (tag.ends_with('/')) continue;  // an empty element: nothing nests in it
      if (abertos.size() >= LIMITE_PROFUNDIDADE_PLIST) return false;
      abertos.push_back({nome == "dict", 0});
    }
  }
}

}  // namespace

Resultado<Plist, std::string> ler_plist(std::string_view bytes) {
  if (bytes.size() > LIMITE_BYTES_PLIST) return std::string("property list too large");
  if (bytes.empty()) return std::string("invalid property list");
  const auto n = static_cast<std::uint32_t>(bytes.size());
  if (plist_is_binary(bytes.data(), n)) {
    if (!PlistBinario::ler(bytes, LIMITE_PROFUNDIDADE_PLIST, LIMITE_VALORES_PLIST))
      return std::string("invalid property list, or one nested too deep or too large");
  } else if (!xml_dentro_dos_limites(bytes)) {
    return std::string("invalid property list, or one nested too deep or too large");
  }
  plist_t raiz = nullptr;
  plist_from_memory(bytes.data(), n, &raiz);
  if (!raiz) return std::string("invalid property list");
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
  std::uint64_t n = 0;
  const char* p = plist_get_string_ptr(no, &n);
  if (!p) return std::string();
  if (std::memchr(p, '\0', n)) return std::nullopt;
  return std::string(p, n);
}

std::optional<std::string> bytes_de(plist_t no) {
  if (!do_tipo(no, PLIST_DATA)) return std::nullopt;
  std::uint64_t n = 0;
  const char* p = plist_get_data_ptr(no, &n);
  return p ? std::string(p, n) : std::string();
}

std::optional<bool> booleano_de(plist_t no) {
  if (!do_tipo(no, PLIST_BOOLEAN)) return std::nullopt;
  std::uint8_t v = 0;
  plist_get_bool_val(no, &v);
  return v != 0;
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
