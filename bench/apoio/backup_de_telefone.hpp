// Pieces of the plain backups the iPhone benchmarks make: a manifest row's blob as a phone
// writes it, and the two property lists of the backup folder.
#pragma once

#include <plist/plist.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "celular/tests/apoio/plist_bytes.hpp"

namespace pelorin::bench {

// The keyed archive of one file (an MBFile with the attributes a phone keeps), with an
// EncryptionKey when `chave` is given.
inline std::string blob_de_telefone(std::uint64_t tamanho, std::int64_t data, const std::string& caminho,
                                    const std::optional<std::string>& chave = std::nullopt) {
  // Position shift for the objects that follow the key. Without a key the list is $null, file,
  // path, class (0 to 3); with one it is $null, file, key data, path, class, key data class (0 to
  // 5).
  const std::uint64_t com_chave = chave ? 1 : 0;
  plist_t raiz = plist_new_dict();
  plist_dict_set_item(raiz, "Size", plist_new_uint(tamanho));
  plist_dict_set_item(raiz, "LastModified", plist_new_uint(static_cast<std::uint64_t>(data)));
  plist_dict_set_item(raiz, "Birth", plist_new_uint(static_cast<std::uint64_t>(data)));
  plist_dict_set_item(raiz, "LastStatusChange", plist_new_uint(static_cast<std::uint64_t>(data)));
  plist_dict_set_item(raiz, "Mode", plist_new_uint(33188));
  plist_dict_set_item(raiz, "UserID", plist_new_uint(501));
  plist_dict_set_item(raiz, "GroupID", plist_new_uint(501));
  // Derived from the size so that the same input gives the same blob; files of equal size share
  // the number.
  plist_dict_set_item(raiz, "InodeNumber", plist_new_uint(tamanho * 31));
  plist_dict_set_item(raiz, "ProtectionClass", plist_new_uint(3));
  plist_dict_set_item(raiz, "Flags", plist_new_uint(0));
  // References are positions in the $objects list, so they must match the order of the appends
  // below: the path is at 2, or at 3 when the key takes position 2.
  plist_dict_set_item(raiz, "RelativePath", plist_new_uid(2 + com_chave));
  if (chave) plist_dict_set_item(raiz, "EncryptionKey", plist_new_uid(2));
  plist_dict_set_item(raiz, "$class", plist_new_uid(3 + com_chave));
  plist_t classe = plist_new_dict();
  plist_dict_set_item(classe, "$classname", plist_new_string("MBFile"));
  plist_t classes = plist_new_array();
  plist_array_append_item(classes, plist_new_string("MBFile"));
  plist_array_append_item(classes, plist_new_string("NSObject"));
  plist_dict_set_item(classe, "$classes", classes);
  plist_t objetos = plist_new_array();
  // Must come first: it holds position 0, which puts the file's dictionary at 1, where "root"
  // points.
  plist_array_append_item(objetos, plist_new_string("$null"));
  plist_array_append_item(objetos, raiz);
  if (chave) {
    plist_t dados = plist_new_dict();
    // The length is passed explicitly, so a binary key containing zero bytes is stored whole.
    plist_dict_set_item(dados, "NS.data", plist_new_data(chave->data(), chave->size()));
    // Points at the key's class, which is appended last, after the path and the file's class.
    plist_dict_set_item(dados, "$class", plist_new_uid(5));
    plist_array_append_item(objetos, dados);
  }
  plist_array_append_item(objetos, plist_new_string(caminho.c_str()));
  plist_array_append_item(objetos, classe);
  if (chave) {
    plist_t classe_dados = plist_new_dict();
    plist_dict_set_item(classe_dados, "$classname", plist_new_string("NSMutableData"));
    plist_array_append_item(objetos, classe_dados);
  }
  plist_t topo = plist_new_dict();
  plist_dict_set_item(topo, "root", plist_new_uid(1));
  plist_t a = plist_new_dict();
  plist_dict_set_item(a, "$version", plist_new_uint(100000));
  plist_dict_set_item(a, "$archiver", plist_new_string("NSKeyedArchiver"));
  plist_dict_set_item(a, "$top", topo);
  // Setting an item hands the node to its container, so from here the whole tree hangs from this
  // one dictionary.
  plist_dict_set_item(a, "$objects", objetos);
  return teste::bytes_do_plist_bin(a);
}

// Info.plist naming the phone `aparelho`, and the Manifest.plist of a plain backup.
inline void escrever_plists_simples(const std::filesystem::path& pasta, const std::string& aparelho) {
  // The folder must already exist, as ofstream does not create it. The name enters the XML
  // unescaped, so it must not contain & or <. Each temporary stream closes at the end of its
  // statement, leaving both files complete on return.
  std::ofstream(pasta / "Info.plist") << "<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist version=\"1.0\"><dict>"
                                         "<key>Device Name</key><string>" << aparelho << "</string></dict></plist>";
  std::ofstream(pasta / "Manifest.plist") << "<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist version=\"1.0\"><dict>"
                                             "<key>IsEncrypted</key><false/></dict></plist>";
}

}  // namespace pelorin::bench
