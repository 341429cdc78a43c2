#include "celular/src/iphone/backup/arquivo_manifesto.hpp"

#include <algorithm>
#include <limits>

#include "celular/src/iphone/backup/plist.hpp"

namespace pelorin {
namespace {

// A reference into "$objects" (checked against its length), or the value itself when it is
// no reference; none for a reference that points outside.
std::optional<PlistBinario::Indice> resolver(const PlistBinario& p, PlistBinario::Indice valor,
                                             std::optional<PlistBinario::Indice> objetos) {
  const auto uid = p.uid(valor);
  if (!uid) return valor;
  if (!objetos) return std::nullopt;
  return p.na_lista(*objetos, *uid);
}

std::optional<PlistBinario::Indice> do_tipo(const PlistBinario& p, std::optional<PlistBinario::Indice> i,
                                            PlistBinario::Tipo tipo) {
  if (!i || p.tipo(*i) != tipo) return std::nullopt;
  return i;
}

}  // namespace

std::optional<std::string> bytes_do_plist(const PlistBinario& p, PlistBinario::Indice valor) {
  if (auto b = p.dados(valor)) return std::string(*b);
  if (const auto ns = p.no_dicionario(valor, "NS.data"))
    if (auto b = p.dados(*ns)) return std::string(*b);
  return std::nullopt;
}

BlobArquivo ler_blob_arquivo(std::string_view bytes) {
  using Tipo = PlistBinario::Tipo;
  BlobArquivo r;
  if (bytes.size() > LIMITE_BYTES_BLOB) return r;
  const auto p = PlistBinario::ler(bytes, LIMITE_PROFUNDIDADE_PLIST, std::numeric_limits<std::uint64_t>::max());
  if (!p) return r;
  const auto topo = do_tipo(*p, p->topo(), Tipo::Dicionario);
  if (!topo) return r;
  const auto objetos = do_tipo(*p, p->no_dicionario(*topo, "$objects"), Tipo::Lista);
  const auto top = do_tipo(*p, p->no_dicionario(*topo, "$top"), Tipo::Dicionario);
  const auto raiz_ref = top ? p->no_dicionario(*top, "root") : std::nullopt;
  if (!raiz_ref) return r;
  const auto raiz = do_tipo(*p, resolver(*p, *raiz_ref, objetos), Tipo::Dicionario);
  if (!raiz) return r;

  // libplist keeps every integer unsigned: a negative one is its two's complement.
  if (const auto n = p->no_dicionario(*raiz, "Size"))
    if (const auto tamanho = p->inteiro(*n); tamanho && static_cast<std::int64_t>(*tamanho) >= 0) r.tamanho = *tamanho;
  if (const auto n = p->no_dicionario(*raiz, "LastModified"))
    if (const auto modificado = p->inteiro(*n))
      r.modificado = std::max<std::int64_t>(static_cast<std::int64_t>(*modificado), 0);
  if (const auto chave = p->no_dicionario(*raiz, "EncryptionKey"))
    if (const auto valor = resolver(*p, *chave, objetos)) r.chave = bytes_do_plist(*p, *valor);
  return r;
}

}  // namespace pelorin
