/*
 * Unpacks the package into a new folder beside the installed one, then swaps the two by renaming.
 * A first pass over the zip's directory either refuses the package or lists what to write, with
 * each name mapped to a relative path; a second pass streams the listed entries out. The renames
 * start only once the new folder holds adb, and the old folder is set aside so that a failed swap
 * can put it back. Early returns rely on scope guards to release the zip and delete the unfinished
 * folder.
 */
#include "celular/src/android/ferramentas/instalar.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "nucleo/src/arquivos/descritor.hpp"
#include "nucleo/src/idioma/traduzir.hpp"

namespace pelorin {
namespace fs = std::filesystem;

namespace {

struct FecharZip {
  // Unlike zip_close, zip_discard writes nothing back and reports no error, so it suits a deleter.
  void operator()(zip_t* z) const noexcept { zip_discard(z); }
};
struct FecharEntrada {
  void operator()(zip_file_t* f) const noexcept { zip_fclose(f); }
};
using Zip = std::unique_ptr<zip_t, FecharZip>;
using EntradaZip = std::unique_ptr<zip_file_t, FecharEntrada>;

constexpr std::size_t PEDACO = 65536;

Erro erro_de_texto(std::string texto) { return ErroEs::de_texto(TipoErroEs::Outro, std::move(texto)); }

Resultado<void, Erro> criar_pastas(const fs::path& p) {
  std::error_code ec;
  fs::create_directories(p, ec);
  if (ec) return ErroEs::do_sistema(ec.value());
  return {};
}

// One file entry, streamed to `destino`.
Resultado<void, Erro> extrair_arquivo(zip_t* z, zip_uint64_t i, const zip_stat_t& st, const fs::path& destino) {
  TENTAR(criar_pastas(destino.parent_path()));
  zip_uint8_t so = 0;
  zip_uint32_t atributos = 0;
  bool executavel = false;
  // The upper 16 bits are a Unix mode only when the entry was made on Unix. There, 0100755 has
  // execute bits and gives 0755, while 0100644 gives 0644; entries from other systems get 0644.
  if (zip_file_get_external_attributes(z, i, 0, &so, &atributos) == 0 && so == ZIP_OPSYS_UNIX)
    executavel = ((atributos >> 16) & 0111) != 0;
  const mode_t modo = executavel ? 0755 : 0644;

  EntradaZip entrada(zip_fopen_index(z, i, 0));
  if (!entrada) return erro_de_texto(zip_strerror(z));
  // O_TRUNC lets a repeated name replace the earlier entry's content; O_NOFOLLOW makes the open
  // fail if the last component is a symbolic link.
  Descritor fd = TENTAR(Descritor::abrir(destino.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW, modo));
  // The umask can take bits away from the mode given to open, and a file that already exists keeps
  // its old mode, so the mode is set again here.
  if (::fchmod(fd.get(), modo) != 0) return ErroEs::do_errno();
  auto pedaco = std::make_unique<char[]>(PEDACO);
  std::uint64_t escritos = 0;
  for (;;) {
    const zip_int64_t n = zip_fread(entrada.get(), pedaco.get(), PEDACO);
    if (n < 0) return erro_de_texto(zip_file_strerror(entrada.get()));
    if (n == 0) break;
    escritos += static_cast<std::uint64_t>(n);
    // libzip does not hold a Deflate entry to its declared size: we do.
    if (escritos > st.size) return erro_de_texto("entry " + std::string(st.name) + " is larger than declared");
    TENTAR(fd.escrever_tudo(std::string_view(pedaco.get(), static_cast<std::size_t>(n))));
  }
  if (escritos != st.size) return erro_de_texto("entry " + std::string(st.name) + " is shorter than declared");
  // Closed explicitly so that a failure to close reaches the caller as an error.
  TENTAR(fd.fechar());
  return {};
}

bool e_arquivo(const fs::path& p) {
  std::error_code ec;
  return fs::is_regular_file(p, ec);
}

}  // namespace

// Checks the name component by component and drops the leading "platform-tools":
// "platform-tools/lib64/x" gives "lib64/x" and "platform-tools/" gives an empty path. Another top
// folder, "platform-tools//x" or "platform-tools/../x" gives none, so a result joined to a folder
// never climbs out of it by its text.
std::optional<std::string> caminho_da_entrada(std::string_view nome) {
  constexpr std::string_view TOPO = "platform-tools";
  if (nome.empty() || nome.front() == '/') return std::nullopt;
  // The explicit length 3 is needed because the set begins with a NUL, which would otherwise end
  // the literal at once.
  if (nome.find_first_of(std::string_view("\0\\:", 3)) != std::string_view::npos) return std::nullopt;
  // Components; a final "/" only marks a folder.
  std::string_view resto = nome.ends_with('/') ? nome.substr(0, nome.size() - 1) : nome;
  std::string caminho;
  bool primeiro = true;
  for (;;) {
    const std::size_t barra = resto.find('/');
    const std::string_view c = resto.substr(0, barra);
    if (c.empty() || c == "." || c == "..") return std::nullopt;
    if (primeiro) {
      if (c != TOPO) return std::nullopt;
      primeiro = false;
    } else {
      if (!caminho.empty()) caminho += '/';
      caminho += c;
    }
    if (barra == std::string_view::npos) break;
    resto = resto.substr(barra + 1);
  }
  return caminho;
}

Resultado<void, Erro> instalar_ferramentas(const fs::path& zip, const fs::path& pasta) {
  const Descritor arquivo = TENTAR(Descritor::abrir(zip.c_str(), O_RDONLY));
  // libzip takes the descriptor it is given (a close-on-exec copy) only when it succeeds.
  Descritor copia(::fcntl(arquivo.get(), F_DUPFD_CLOEXEC, 0));
  if (!copia) return ErroEs::do_errno();
  int erro = 0;
  Zip z(zip_fdopen(copia.get(), ZIP_RDONLY | ZIP_CHECKCONS, &erro));
  if (z) copia.soltar();
  if (!z) {
    zip_error_t e;
    zip_error_init_with_code(&e, erro);
    std::string texto = zip_error_strerror(&e);
    zip_error_fini(&e);
    return Erro::Formato{std::move(texto)};
  }

  // The whole directory first: what would be unpacked must be readable, and its declared
  // sizes (to which every entry is held below) must fit the bound, before anything is written.
  struct Item {
    zip_uint64_t indice;
    // Its name points into memory owned by the open archive, so the list is usable only while z is
    // open.
    zip_stat_t st;
    std::string caminho;  // below "platform-tools"
    bool e_pasta;
  };
  std::vector<Item> itens;
  std::uint64_t declarados = 0;
  const zip_int64_t total = zip_get_num_entries(z.get(), 0);
  for (zip_int64_t k = 0; k < total; ++k) {
    const auto i = static_cast<zip_uint64_t>(k);
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat_index(z.get(), i, 0, &st) != 0) return Erro::Formato{zip_strerror(z.get())};
    if ((st.valid & ZIP_STAT_NAME) == 0 || (st.valid & ZIP_STAT_SIZE) == 0) return Erro::Formato{"entry without a name or size"};
    if ((st.valid & ZIP_STAT_ENCRYPTION_METHOD) && st.encryption_method != ZIP_EM_NONE)
      return Erro::Formato{std::string("encrypted entry ") + st.name};
    if ((st.valid & ZIP_STAT_COMP_METHOD) && st.comp_method != ZIP_CM_STORE && st.comp_method != ZIP_CM_DEFLATE)
      return Erro::Formato{std::string("unsupported compression method in ") + st.name};
    // The checks above also hold for entries skipped here: an encrypted entry outside the top
    // folder still refuses the whole package.
    auto rel = caminho_da_entrada(st.name);
    if (!rel) continue;
    const bool e_pasta = std::string_view(st.name).ends_with('/');
    if (!e_pasta && rel->empty()) continue;  // "platform-tools" as a file: nothing to put there
    if (!e_pasta) {
      // Subtracting keeps the sum from wrapping, as declarados never passes the bound. With a
      // bound of 100 and 60 declared, a size of 40 passes and 41 fails.
      if (st.size > MAXIMO_DO_PACOTE - declarados)
        return Erro::Formato{"the package would unpack to more than " + std::to_string(MAXIMO_DO_PACOTE) + " bytes"};
      declarados += st.size;
    }
    itens.push_back({i, st, std::move(*rel), e_pasta});
  }

  const fs::path novo = pasta / "platform-tools.novo";
  std::error_code ec;
  fs::remove_all(novo, ec);
  // A failure from here on takes the half-unpacked folder with it, so a package that filled
  // the disk does not keep it full.
  struct RemoverNovo {
    const fs::path& novo;
    bool manter = false;
    ~RemoverNovo() {
      if (manter) return;
      std::error_code ec;
      fs::remove_all(novo, ec);
    }
  } remover_novo{novo};
  TENTAR(criar_pastas(novo));

  // Folder entries need not come before their files, since each file creates its own parent
  // folders.
  for (const Item& item : itens) {
    const fs::path destino = item.caminho.empty() ? novo : novo / item.caminho;
    if (item.e_pasta) {
      TENTAR(criar_pastas(destino));
    } else {
      TENTAR(extrair_arquivo(z.get(), item.indice, item.st, destino));
    }
  }

  // The package must hold adb before anything of the previous installation is touched.
  if (!e_arquivo(novo / "adb")) return Erro::Formato{traduzir("ferramentas-sem-adb")};

  const fs::path final = pasta / "platform-tools";
  const fs::path antigo = pasta / "platform-tools.antigo";
  fs::remove_all(antigo, ec);
  // The link itself is examined, so even a dangling link under this name counts as present and is
  // moved aside.
  const bool havia = fs::symlink_status(final, ec).type() != fs::file_type::not_found;
  if (havia) {
    // A rename cannot replace a folder that has content, so the old one must leave the name first.
    fs::rename(final, antigo, ec);
    if (ec) return ErroEs::do_sistema(ec.value());
  }
  fs::rename(novo, final, ec);
  if (ec) {
    // Kept before the rollback, whose rename overwrites ec; the caller gets the error of the
    // failed swap.
    const int codigo = ec.value();
    if (havia) fs::rename(antigo, final, ec);
    return ErroEs::do_sistema(codigo);
  }
  remover_novo.manter = true;
  // The new tools are already in place, so a failed delete is not reported; the next install tries
  // again before its own swap.
  fs::remove_all(antigo, ec);
  return {};
}

}  // namespace pelorin
