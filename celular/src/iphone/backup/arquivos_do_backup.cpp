// Everything that leaves an opened backup: the databases the extraction reads, the
// thumbnails and every file a save copies.
#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <memory>
#include <optional>

#include "celular/src/iphone/backup/backup_iphone.hpp"
#include "celular/src/iphone/cripto/decifrar_cbc.hpp"
#include "nucleo/src/arquivos/abrir_abaixo.hpp"
#include "nucleo/src/idioma/traduzir.hpp"

namespace pelorin {
namespace fs = std::filesystem;
namespace {

// One path component of hexadecimal digits: the only identifiers that name a file of the
// backup. Anything else ("/", "\", "..", NUL, an absolute path) could lead outside it.
bool identificador_seguro(std::string_view id) noexcept {
  if (id.empty()) return false;
  for (char c : id)
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'))) return false;
  return true;
}

constexpr int LEITURA = O_RDONLY | O_NOCTTY | O_NONBLOCK;

// `relativo` opened beneath the backup folder without following a link (the last component
// included), when it is a regular file.
Resultado<Descritor, ErroEs> abrir_regular_abaixo(int pasta, const std::string& relativo) {
  Descritor fd = TENTAR(abrir_abaixo(pasta, relativo, LEITURA));
  struct stat st;
  if (::fstat(fd.get(), &st) != 0) return ErroEs::do_errno();
  if (!S_ISREG(st.st_mode)) return ErroEs::de_texto(TipoErroEs::Outro, "not a regular file");
  return fd;
}

// Opens the file of an identifier: in its sub-folder (the first two characters) when that is
// a regular file, else directly in the backup folder. Neither is reached through a link: a
// backup is one folder, and a link in it that leads elsewhere would hand out a file that is no
// part of it. Refuses what is not a regular file (a FIFO would block the reading). When
// neither place has the file, the error is the one of the backup folder's own, unless the
// sub-folder's copy is there but could not be opened (a link, no permission): that one tells
// the user more.
Resultado<Descritor, ErroEs> abrir_arquivo(const std::string& pasta, std::string_view id) {
  if (!identificador_seguro(id)) return ErroEs::do_sistema(ENOENT);
  const Descritor raiz = TENTAR(Descritor::abrir(pasta.c_str(), O_RDONLY | O_DIRECTORY));
  std::optional<ErroEs> na_subpasta;
  if (id.size() >= 2) {
    auto fd = abrir_regular_abaixo(raiz.get(), std::string(id.substr(0, 2)) + "/" + std::string(id));
    if (fd) return fd;
    const int codigo = fd.erro().codigo_do_sistema();
    if (codigo != 0 && codigo != ENOENT && codigo != ENOTDIR) na_subpasta = std::move(fd).erro();
  }
  auto fd = abrir_regular_abaixo(raiz.get(), std::string(id));
  if (!fd && na_subpasta && fd.erro().codigo_do_sistema() == ENOENT) return *na_subpasta;
  return fd;
}

ErroEs dados_invalidos(const Erro& e) { return ErroEs::de_texto(TipoErroEs::DadosInvalidos, texto(e)); }

// A copy that ends before the manifest's size: the backup's file was cut short, and what was
// copied must not pass for the whole file.
ErroEs menor_que_o_manifesto() { return dados_invalidos(Erro::Formato{"arquivo menor que o tamanho no manifesto"}); }

}  // namespace

Resultado<std::uint64_t, ErroEs> copiar_arquivo_backup(const BackupIphone& backup, const ArquivoManifesto& arquivo,
                                                       Escritor& destino) {
  const Descritor fd = TENTAR(abrir_arquivo(backup.info().pasta, arquivo.id));
  if (!backup.keybag()) {
    const std::uint64_t copiados = TENTAR(copiar_do_descritor(fd, destino));
    if (copiados < arquivo.tamanho) return menor_que_o_manifesto();
    return copiados;
  }

  if (!arquivo.chave) return ErroEs::de_texto(TipoErroEs::DadosInvalidos, traduzir("backup-arquivo-sem-chave"));
  auto chave = chave_do_blob(*backup.keybag(), *arquivo.chave);
  if (!chave) return dados_invalidos(chave.erro());
  LeitorDescritor leitor(fd);
  // Without a size in the manifest the padding tells where the file ends; with one, fewer
  // bytes than it promised mean a damaged or cut file, never a shorter copy.
  const std::optional<std::uint64_t> tamanho =
      arquivo.tamanho > 0 ? std::optional<std::uint64_t>(arquivo.tamanho) : std::nullopt;
  const std::uint64_t escritos = TENTAR(decifrar_cbc(chave.valor(), leitor, destino, tamanho));
  if (tamanho && escritos < *tamanho) return menor_que_o_manifesto();
  return escritos;
}

Resultado<std::optional<Banco>, Erro> BackupIphone::abrir_banco(std::string_view dominio, std::string_view caminho) {
  const ArquivoManifesto* achado = arquivo(dominio, caminho);
  if (!achado) return std::optional<Banco>();
  const ArquivoManifesto copia = achado->clonar();
  ArquivoTemporario temporario = TENTAR(ArquivoTemporario::criar(registro_, "banco.sqlite"));
  {
    EscritorDescritor escritor(temporario.descritor());
    TENTAR(copiar_arquivo_backup(*this, copia, escritor));
  }
  TENTAR(temporario.descritor().fechar());
  Banco banco = TENTAR(abrir_banco_leitura(temporario.caminho()));
  temporarios_.push_back(std::move(temporario));
  return std::optional<Banco>(std::move(banco));
}

Resultado<std::uint64_t, ErroEs> BackupIphone::copiar(const Arquivo& arquivo, Escritor& destino) {
  const ArquivoManifesto* achado = por_id(arquivo.origem);
  if (!achado) return ErroEs::de_texto(TipoErroEs::NaoEncontrado, traduzir("backup-arquivo-sumiu"));
  return copiar_arquivo_backup(*this, achado->clonar(), destino);
}

}  // namespace pelorin
