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

Resultado<ArquivoTemporario, ErroEs> ArquivoTemporario::criar(std::shared_ptr<RegistroTemporarios> registro,
                                                              std::string_view nome) {
  // The folder, its lock and the file are made together, so that the folder is noted only
  // once it holds what its owner will delete.
  std::optional<PastaPropria> pasta;
  Descritor fd;
  auto criar = [&]() -> Resultado<fs::path, ErroEs> {
    PastaPropria feita = TENTAR(criar_pasta_propria(pasta_do_sistema()));
    auto aberto = Descritor::abrir((feita.caminho / std::string(nome)).c_str(),
                                   O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW, 0600);
    if (!aberto) {
      std::error_code ec;
      fs::remove_all(feita.caminho, ec);
      return ErroEs(aberto.erro());
    }
    fd = std::move(aberto).valor();
    pasta = std::move(feita);
    return pasta->caminho;
  };
  auto criado = registro ? registro->criar_e_registrar(criar) : criar();
  if (!criado) return std::move(criado).erro();
  fs::path caminho = pasta->caminho / std::string(nome);
  return ArquivoTemporario(std::move(registro), std::move(pasta->caminho), std::move(caminho), std::move(fd),
                           std::move(pasta->trava));
}

ArquivoTemporario::ArquivoTemporario(ArquivoTemporario&& o) noexcept
    : registro_(std::move(o.registro_)),
      pasta_(std::exchange(o.pasta_, {})),
      caminho_(std::exchange(o.caminho_, {})),
      fd_(std::move(o.fd_)),
      trava_(std::move(o.trava_)) {}

ArquivoTemporario& ArquivoTemporario::operator=(ArquivoTemporario&& o) noexcept {
  if (this != &o) {
    (void)remover();
    registro_ = std::move(o.registro_);
    pasta_ = std::exchange(o.pasta_, {});
    caminho_ = std::exchange(o.caminho_, {});
    fd_ = std::move(o.fd_);
    trava_ = std::move(o.trava_);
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
  (void)trava_.fechar();  // only now: no start of another instance may sweep it meanwhile
  pasta_.clear();
  caminho_.clear();
  if (primeiro) return *primeiro;
  return {};
}

}  // namespace pelorin
