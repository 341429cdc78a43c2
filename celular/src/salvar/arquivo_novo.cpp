/*
 * Creates the destination file of a copy under a free name, and compares paths with a base folder.
 * criar_arquivo_unico makes the folder, takes a candidate from caminho_unico_que_cabe and lets the
 * exclusive open decide whether the name is really free. The path functions work component by
 * component on the text alone, without touching the disk.
 */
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

Resultado<void, ErroEs> ArquivoNovo::escrever_tudo(std::string_view bytes) {
  TENTAR(fd_.escrever_tudo(bytes));
  return {};
}

Resultado<void, ErroEs> ArquivoNovo::sincronizar() {
  if (::fsync(fd_.get()) != 0) return ErroEs::do_errno();
  return {};
}

Resultado<void, ErroEs> ArquivoNovo::fechar() {
  TENTAR(fd_.fechar());
  return {};
}

ErroEs erro_nomes_repetidos() { return ErroEs::de_texto(TipoErroEs::Outro, traduzir("problema-nomes-repetidos")); }

std::optional<fs::path> caminho_unico_que_cabe(const fs::path& pasta, std::string base, std::string_view extensao,
                                               NomesLivres* nomes) {
  auto unico = [&] { return nomes ? nomes->caminho_unico(pasta, base, extensao) : caminho_unico(pasta, base, extensao); };
  std::optional<fs::path> candidato = unico();
  // Only the base is shortened, so the extension survives: a candidate 5 bytes over the limit asks
  // for a base 5 bytes shorter. The name is then sought again, because the shorter base may
  // already be taken.
  while (candidato && !base.empty()) {
    const std::size_t tamanho = candidato->filename().native().size();
    if (tamanho <= MAXIMO_BYTES_NOME) break;
    const std::size_t excesso = tamanho - MAXIMO_BYTES_NOME;
    base = std::string(cortar_em_bytes(base, base.size() > excesso ? base.size() - excesso : 0));
    candidato = unico();
  }
  return candidato;
}

Resultado<ArquivoNovo, ErroEs> criar_arquivo_unico(const fs::path& pasta, std::string_view nome, NomesLivres* nomes) {
  std::error_code ec;
  fs::create_directories(pasta, ec);
  if (ec) return ErroEs::do_sistema(ec.value());

  const NomeDividido limpo = limpar_nome_de_arquivo(nome);
  for (int tentativa = 0; tentativa < MAXIMO_DE_NOMES; ++tentativa) {
    std::optional<fs::path> caminho = caminho_unico_que_cabe(pasta, limpo.base, limpo.extensao, nomes);
    if (!caminho) break;
    // O_EXCL makes the check and the creation one step, so a file that already exists is never
    // opened or overwritten.
    auto fd = Descritor::abrir(caminho->c_str(), O_WRONLY | O_CREAT | O_EXCL, 0666);
    if (fd) return ArquivoNovo(std::move(*caminho), std::move(fd).valor());
    // Only a taken name is worth another try; any other error ends the search at once.
    if (fd.erro().codigo != EEXIST) return ErroEs(fd.erro());
    // Taken in between by another writer: ask for a name again.
  }
  return erro_nomes_repetidos();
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
  // Kept whole unless base is a prefix: "/a/b" gives "b" for base "/a", but stays "/a/b" for base
  // "/c". Equal paths give an empty text.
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
  // Normalising first resolves ".." in the text: "/a/x/../../b" becomes "/b", which is outside
  // "/a".
  const std::vector<fs::path> b = componentes(base.lexically_normal());
  const std::vector<fs::path> c = componentes(caminho.lexically_normal());
  if (b.size() > c.size()) return false;
  for (std::size_t i = 0; i < b.size(); ++i)
    if (b[i] != c[i]) return false;
  // A ".." can survive normalising at the start of a relative path: with base ".", which has no
  // components, "../x" is refused here.
  for (std::size_t i = b.size(); i < c.size(); ++i)
    if (c[i] == "..") return false;
  return true;
}

}  // namespace pelorin
