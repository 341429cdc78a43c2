#include "celular/src/salvar/arquivo_novo.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>
#include <vector>

#include "celular/src/salvar/nomes_de_arquivo.hpp"
#include "nucleo/src/arquivos/nomes.hpp"
#include "nucleo/src/idioma/traduzir.hpp"
#include "nucleo/src/texto/utf8.hpp"

namespace pelorin {

namespace fs = std::filesystem;

ArquivoNovo& ArquivoNovo::operator=(ArquivoNovo&& o) noexcept {
  if (this != &o) {
    if (fd_ >= 0) ::close(fd_);
    caminho_ = std::move(o.caminho_);
    fd_ = std::exchange(o.fd_, -1);
  }
  return *this;
}

ArquivoNovo::~ArquivoNovo() {
  if (fd_ >= 0) ::close(fd_);
}

Resultado<void, ErroEs> ArquivoNovo::escrever_tudo(std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd_, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return ErroEs::do_errno();
    }
    if (n == 0) return ErroEs::de_texto(TipoErroEs::Outro, "failed to write whole buffer");
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return {};
}

Resultado<void, ErroEs> ArquivoNovo::sincronizar() {
  if (::fsync(fd_) != 0) return ErroEs::do_errno();
  return {};
}

Resultado<void, ErroEs> ArquivoNovo::fechar() {
  if (fd_ < 0) return {};
  const int fd = std::exchange(fd_, -1);
  // Linux releases the descriptor even when close reports an error: never retry.
  if (::close(fd) != 0 && errno != EINTR) return ErroEs::do_errno();
  return {};
}

fs::path caminho_unico_que_cabe(const fs::path& pasta, std::string base, std::string_view extensao) {
  fs::path candidato = caminho_unico(pasta, base, extensao);
  while (!base.empty()) {
    const std::size_t tamanho = candidato.filename().native().size();
    if (tamanho <= MAXIMO_BYTES_NOME) break;
    const std::size_t excesso = tamanho - MAXIMO_BYTES_NOME;
    base = std::string(cortar_em_bytes(base, base.size() > excesso ? base.size() - excesso : 0));
    candidato = caminho_unico(pasta, base, extensao);
  }
  return candidato;
}

Resultado<ArquivoNovo, ErroEs> criar_arquivo_unico(const fs::path& pasta, std::string_view nome) {
  std::error_code ec;
  fs::create_directories(pasta, ec);
  if (ec) return ErroEs::do_sistema(ec.value());

  const NomeDividido limpo = limpar_nome_de_arquivo(nome);
  constexpr int TENTATIVAS = 1000;
  for (int tentativa = 0; tentativa < TENTATIVAS; ++tentativa) {
    fs::path caminho = caminho_unico_que_cabe(pasta, limpo.base, limpo.extensao);
    const int fd = ::open(caminho.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) return ArquivoNovo(std::move(caminho), fd);
    const int erro = errno;
    if (erro == EEXIST || erro == EINTR) continue;  // taken in between: ask for a name again
    return ErroEs::do_sistema(erro);
  }
  return ErroEs::de_texto(TipoErroEs::Outro, traduzir("problema-nomes-repetidos"));
}

namespace {

// The components of a path, without the empty one that a trailing separator gives and
// without "." (which names the folder it stands in).
std::vector<fs::path> componentes(const fs::path& p) {
  std::vector<fs::path> r;
  for (const fs::path& c : p) {
    if (c.empty() || c == ".") continue;
    r.push_back(c);
  }
  return r;
}

}  // namespace

std::string caminho_relativo(const fs::path& base, const fs::path& caminho) {
  const std::vector<fs::path> b = componentes(base);
  const std::vector<fs::path> c = componentes(caminho);
  fs::path resto = caminho;
  bool prefixo = b.size() <= c.size();
  for (std::size_t i = 0; prefixo && i < b.size(); ++i) prefixo = b[i] == c[i];
  if (prefixo) {
    resto.clear();
    for (std::size_t i = b.size(); i < c.size(); ++i) resto /= c[i];
  }
  std::string texto = utf8_com_substituicao(resto.native());
  for (char& ch : texto)
    if (ch == '\\') ch = '/';
  return texto;
}

bool dentro_da_pasta(const fs::path& base, const fs::path& caminho) {
  const std::vector<fs::path> b = componentes(base.lexically_normal());
  const std::vector<fs::path> c = componentes(caminho.lexically_normal());
  if (b.size() > c.size()) return false;
  for (std::size_t i = 0; i < b.size(); ++i)
    if (b[i] != c[i]) return false;
  for (std::size_t i = b.size(); i < c.size(); ++i)
    if (c[i] == "..") return false;
  return true;
}

}  // namespace pelorin
