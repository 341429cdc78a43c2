#include "celular/src/comum/arquivo_temporario.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <optional>
#include <string>
#include <system_error>

namespace pelorin {
namespace fs = std::filesystem;

namespace {

// $TMPDIR when it names a folder, else /tmp.
fs::path pasta_do_sistema() {
  std::error_code ec;
  fs::path p = fs::temp_directory_path(ec);
  return ec ? fs::path("/tmp") : p;
}

}  // namespace

Resultado<ArquivoTemporario, ErroEs> ArquivoTemporario::criar(std::shared_ptr<RegistroTemporarios> registro,
                                                              std::string_view nome) {
  std::string modelo = (pasta_do_sistema() / "pelorin-XXXXXX").string();
  if (::mkdtemp(modelo.data()) == nullptr) return ErroEs::do_errno();
  fs::path pasta(modelo);
  if (registro && !registro->registrar(pasta)) {
    // The program is ending and has already deleted its temporary files.
    ::rmdir(pasta.c_str());
    return ErroEs::do_sistema(ECANCELED);
  }
  fs::path caminho = pasta / std::string(nome);
  auto fd = Descritor::abrir(caminho.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW, 0600);
  if (!fd) {
    std::error_code ec;
    fs::remove_all(pasta, ec);
    if (registro) registro->esquecer(pasta);
    return ErroEs(fd.erro());
  }
  return ArquivoTemporario(std::move(registro), std::move(pasta), std::move(caminho), std::move(fd).valor());
}

ArquivoTemporario::ArquivoTemporario(ArquivoTemporario&& o) noexcept
    : registro_(std::move(o.registro_)),
      pasta_(std::exchange(o.pasta_, {})),
      caminho_(std::exchange(o.caminho_, {})),
      fd_(std::move(o.fd_)) {}

ArquivoTemporario& ArquivoTemporario::operator=(ArquivoTemporario&& o) noexcept {
  if (this != &o) {
    (void)remover();
    registro_ = std::move(o.registro_);
    pasta_ = std::exchange(o.pasta_, {});
    caminho_ = std::exchange(o.caminho_, {});
    fd_ = std::move(o.fd_);
  }
  return *this;
}

ArquivoTemporario::~ArquivoTemporario() { (void)remover(); }

Resultado<void, ErroEs> ArquivoTemporario::remover() {
  if (pasta_.empty()) return {};
  (void)fd_.fechar();
  std::optional<ErroEs> primeiro;
  auto apagar = [&](const fs::path& p) {
    if (::unlink(p.c_str()) != 0 && errno != ENOENT && !primeiro) primeiro = ErroEs::do_errno();
  };
  apagar(caminho_);
  for (const char* lado : {"-wal", "-shm", "-journal"}) apagar(fs::path(caminho_.string() + lado));
  if (::rmdir(pasta_.c_str()) != 0 && errno != ENOENT) {
    // Something else appeared in our private folder (another sidecar): it goes too.
    std::error_code ec;
    fs::remove_all(pasta_, ec);
    if (ec && !primeiro) primeiro = ErroEs::do_sistema(ec.value());
  }
  if (registro_) registro_->esquecer(pasta_);
  pasta_.clear();
  caminho_.clear();
  if (primeiro) return *primeiro;
  return {};
}

}  // namespace pelorin
