// Fuzzing target of the manifest's per-file blob. Any bytes must give a size, a date and a key,
// or the defaults, without reading outside them, and nested deep or shared wide in bounded time.
// The reader is also held against libplist, which the program read blobs with before: wherever
// libplist can be run safely on the input (the tree it would build, every reference copied, is
// small), the binary reader accepts exactly what libplist accepts, and the blob's fields are the
// ones the program took from libplist's tree.
#include <plist/plist.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "celular/src/iphone/backup/arquivo_manifesto.hpp"
#include "celular/src/iphone/backup/plist.hpp"
#include "celular/fuzz/referencia_plist.hpp"

namespace {

using namespace pelorin;

// The blob as the program decoded it with libplist.
BlobArquivo com_libplist(plist_t arquivo) {
  BlobArquivo r;
  auto do_tipo = [](plist_t n, plist_type t) { return n && plist_get_node_type(n) == t ? n : nullptr; };
  auto item = [&](plist_t d, const char* k) { return do_tipo(d, PLIST_DICT) ? plist_dict_get_item(d, k) : nullptr; };
  auto inteiro = [&](plist_t n) -> std::optional<std::int64_t> {
    if (!do_tipo(n, PLIST_UINT)) return std::nullopt;
    std::uint64_t v = 0;
    plist_get_uint_val(n, &v);
    return static_cast<std::int64_t>(v);
  };
  auto dados = [&](plist_t n) -> std::optional<std::string> {
    if (!do_tipo(n, PLIST_DATA)) return std::nullopt;
    char* p = nullptr;
    std::uint64_t len = 0;
    plist_get_data_val(n, &p, &len);
    std::string s(p ? p : "", p ? len : 0);
    std::free(p);
    return s;
  };
  const plist_t topo = do_tipo(arquivo, PLIST_DICT);
  if (!topo) return r;
  const plist_t objetos = do_tipo(item(topo, "$objects"), PLIST_ARRAY);
  auto resolver = [&](plist_t v) -> plist_t {
    if (!do_tipo(v, PLIST_UID)) return v;
    std::uint64_t uid = 0;
    plist_get_uid_val(v, &uid);
    if (!objetos || uid >= plist_array_get_size(objetos)) return nullptr;
    return plist_array_get_item(objetos, static_cast<std::uint32_t>(uid));
  };
  const plist_t raiz_ref = item(do_tipo(item(topo, "$top"), PLIST_DICT), "root");
  if (!raiz_ref) return r;
  const plist_t raiz = do_tipo(resolver(raiz_ref), PLIST_DICT);
  if (!raiz) return r;
  if (auto t = inteiro(item(raiz, "Size")); t && *t >= 0) r.tamanho = static_cast<std::uint64_t>(*t);
  if (auto m = inteiro(item(raiz, "LastModified"))) r.modificado = std::max<std::int64_t>(*m, 0);
  if (const plist_t c = item(raiz, "EncryptionKey"))
    if (const plist_t v = resolver(c)) {
      r.chave = dados(v);
      if (!r.chave) r.chave = dados(item(v, "NS.data"));
    }
  return r;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dados, std::size_t tamanho) {
  const std::string_view bytes(reinterpret_cast<const char*>(dados), tamanho);
  const BlobArquivo nosso = ler_blob_arquivo(bytes);
  if (!teste::libplist_pode_ler(bytes)) return 0;
  plist_t arquivo = nullptr;
  if (plist_is_binary(bytes.data(), static_cast<std::uint32_t>(tamanho)))
    plist_from_bin(bytes.data(), static_cast<std::uint32_t>(tamanho), &arquivo);
  const bool aceito = PlistBinario::ler(bytes, std::numeric_limits<std::uint32_t>::max(),
                                        std::numeric_limits<std::uint64_t>::max())
                          .has_value();
  if (aceito != (arquivo != nullptr)) std::abort();
  // Past the depth the program reads, the defaults; within it, libplist's answer.
  const bool raso = PlistBinario::ler(bytes, LIMITE_PROFUNDIDADE_PLIST, std::numeric_limits<std::uint64_t>::max()).has_value();
  const BlobArquivo dela = raso ? com_libplist(arquivo) : BlobArquivo{};
  plist_free(arquivo);
  if (!(nosso == dela)) std::abort();
  return 0;
}
