#include "celular/src/salvar/copia_conferida.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "celular/src/salvar/arquivo_novo.hpp"
#include "celular/src/salvar/gravador_com_hash.hpp"
#include "nucleo/src/hash/sha256.hpp"
#include "nucleo/src/idioma/traduzir.hpp"

namespace pelorin {

namespace fs = std::filesystem;

std::optional<std::string> sha256_do_arquivo(const fs::path& caminho, std::vector<char>& buffer) {
  const int fd = ::open(caminho.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  Sha256 hash;
  for (;;) {
    const ssize_t n = ::read(fd, buffer.data(), buffer.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      ::close(fd);
      return std::nullopt;
    }
    if (n == 0) break;
    hash.atualizar(buffer.data(), static_cast<std::size_t>(n));
  }
  ::close(fd);
  return hex_minusculo(hash.terminar());
}

std::optional<fs::path> copiar_e_conferir(Salvamento& s, const Arquivo& arquivo, const fs::path& pasta) {
  if (!dentro_da_pasta(s.pasta, pasta)) {
    s.anotar_problema(arquivo.nome, traduzir("problema-criar-arquivo", {{"detalhe", erro_fora_da_pasta().texto()}}));
    return std::nullopt;
  }
  auto criado = criar_arquivo_unico(pasta, arquivo.nome);
  if (!criado) {
    s.anotar_problema(arquivo.nome, traduzir("problema-criar-arquivo", {{"detalhe", criado.erro().texto()}}));
    return std::nullopt;
  }
  ArquivoNovo arquivo_novo = std::move(criado).valor();
  const fs::path caminho_no_disco = arquivo_novo.caminho();

  GravadorComHash gravador(arquivo_novo.fd(), s.buffer_de_escrita());
  std::optional<ErroEs> falha;
  if (auto copia = s.fonte().copiar(arquivo, gravador); !copia) {
    falha = std::move(copia).erro();
  } else if (auto d = gravador.descarregar(); !d) {
    falha = std::move(d).erro();
  }
  const std::string escrito = gravador.terminar_hash();
  const std::uint64_t n = gravador.bytes();

  if (!falha) {
    if (arquivo.data && *arquivo.data > 0) {
      // The item's date as the modification time; the access time is left alone. A failure
      // (or a date the file system cannot hold) leaves the time of writing.
      const timespec tempos[2] = {{0, UTIME_OMIT}, {static_cast<time_t>(*arquivo.data), 0}};
      (void)::futimens(arquivo_novo.fd(), tempos);
    }
    if (auto r = arquivo_novo.sincronizar(); !r) falha = std::move(r).erro();
  }
  if (auto r = arquivo_novo.fechar(); !r && !falha) falha = std::move(r).erro();

  if (falha) {
    std::error_code ec;
    fs::remove(caminho_no_disco, ec);
    s.anotar_problema(arquivo.nome, traduzir("problema-leitura-parou", {{"detalhe", falha->texto()}}));
    return std::nullopt;
  }

  s.bytes += n;
  const std::optional<std::string> relido = sha256_do_arquivo(caminho_no_disco, s.buffer_de_leitura());
  const std::string caminho = caminho_relativo(s.pasta, caminho_no_disco);
  if (!relido || *relido != escrito) s.anotar_problema(caminho, traduzir("problema-sha-gravado"));

  bool conferido = false;
  if (const std::optional<std::string> origem = s.fonte().sha256_na_origem(arquivo)) {
    conferido = *origem == escrito;
    if (!conferido) s.anotar_problema(caminho, traduzir("problema-sha-origem"));
  }

  TotaisCategoria& t = s.totais(arquivo.categoria);
  t.arquivos += 1;
  t.bytes += n;
  s.arquivos.push_back({caminho, n, escrito, conferido});
  return caminho_no_disco;
}

}  // namespace pelorin
