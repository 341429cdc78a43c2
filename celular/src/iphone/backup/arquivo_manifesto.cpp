#include "celular/src/iphone/backup/arquivo_manifesto.hpp"

namespace pelorin {
namespace {

// A reference into "$objects" (checked against its length before it is narrowed), or the
// value itself when it is no reference; null for a reference that points outside.
plist_t resolver(plist_t valor, plist_t objetos) {
  const auto uid = uid_de(valor);
  if (!uid) return valor;
  if (!objetos || *uid >= plist_array_get_size(objetos)) return nullptr;
  return plist_array_get_item(objetos, static_cast<std::uint32_t>(*uid));
}

}  // namespace

std::optional<std::string> bytes_do_plist(plist_t valor) {
  if (auto b = bytes_de(valor)) return b;
  return bytes_de(item(valor, "NS.data"));
}

BlobArquivo ler_blob_arquivo(std::string_view bytes) {
  BlobArquivo r;
  const Plist arquivo = ler_plist_binario(bytes);
  const plist_t topo = do_tipo(arquivo.get(), PLIST_DICT);
  if (!topo) return r;
  const plist_t objetos = do_tipo(item(topo, "$objects"), PLIST_ARRAY);
  const plist_t raiz_ref = item(do_tipo(item(topo, "$top"), PLIST_DICT), "root");
  if (!raiz_ref) return r;
  const plist_t raiz = do_tipo(resolver(raiz_ref, objetos), PLIST_DICT);
  if (!raiz) return r;

  if (auto tamanho = inteiro_de(item(raiz, "Size")); tamanho && *tamanho >= 0)
    r.tamanho = static_cast<std::uint64_t>(*tamanho);
  if (auto modificado = inteiro_de(item(raiz, "LastModified"))) r.modificado = std::max<std::int64_t>(*modificado, 0);
  if (const plist_t chave = item(raiz, "EncryptionKey")) {
    if (const plist_t valor = resolver(chave, objetos)) r.chave = bytes_do_plist(valor);
  }
  return r;
}

}  // namespace pelorin
