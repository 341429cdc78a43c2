#include "celular/src/pasta/varrer_pasta.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <memory>
#include <vector>

#include "celular/src/comum/midia.hpp"
#include "celular/src/exif/data_exif.hpp"
#include "celular/src/pasta/equipe.hpp"
#include "celular/src/pasta/fonte_pasta.hpp"
#include "celular/src/pasta/lixeira.hpp"
#include "nucleo/src/idioma/traduzir.hpp"
#include "nucleo/src/texto/utf8.hpp"

namespace pelorin {
namespace {

constexpr std::array<std::string_view, 12> DOCUMENTOS = {"pdf", "doc", "xls", "ppt",  "odt",  "ods",
                                                         "txt", "csv", "rtf", "docx", "xlsx", "pptx"};
constexpr std::uint64_t A_CADA = 200;

struct FechaPasta {
  void operator()(DIR* d) const noexcept { ::closedir(d); }
};
using Pasta = std::unique_ptr<DIR, FechaPasta>;

// An open folder of the walk and the length of the relative path before its own name.
struct Quadro {
  Pasta dir;
  std::size_t tam_relativo;
};

char minuscula_ascii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// Whether `texto` lower-cased contains `agulha` (lower-case ASCII). No character outside ASCII
// lower-cases to one of the letters w, h, a, t, s, p (the only such mappings give 'k' and
// 'i'), so folding ASCII letters alone is the same as the full Unicode lower case here, and
// it can be done on the raw bytes.
bool contem_sem_caixa(std::string_view texto, std::string_view agulha) {
  if (agulha.size() > texto.size()) return false;
  for (std::size_t i = 0; i + agulha.size() <= texto.size(); ++i) {
    std::size_t k = 0;
    while (k < agulha.size() && minuscula_ascii(texto[i + k]) == agulha[k]) ++k;
    if (k == agulha.size()) return true;
  }
  return false;
}

bool comeca_sem_caixa(std::string_view texto, std::string_view prefixo) {
  return texto.size() >= prefixo.size() && contem_sem_caixa(texto.substr(0, prefixo.size()), prefixo);
}

// The WhatsApp sub-folder of a relative path: its first component that begins with
// "whatsapp " in any case (the file's own name, the last component, included), or empty.
std::string pasta_whatsapp(std::string_view relativo) {
  std::size_t ini = 0;
  for (;;) {
    const auto barra = relativo.find('/', ini);
    const auto comp = relativo.substr(ini, barra == std::string_view::npos ? std::string_view::npos : barra - ini);
    if (comeca_sem_caixa(comp, "whatsapp ")) return utf8_com_substituicao(comp);
    if (barra == std::string_view::npos) return {};
    ini = barra + 1;
  }
}

std::string sem_barra_final(std::string p) {
  while (p.size() > 1 && p.back() == '/') p.pop_back();
  return p;
}

}  // namespace

std::string aparelho_da_pasta(const std::string& texto) {
  std::string_view ultimo;
  std::size_t ini = 0;
  while (ini <= texto.size()) {
    auto barra = texto.find('/', ini);
    if (barra == std::string::npos) barra = texto.size();
    const std::string_view comp(texto.data() + ini, barra - ini);
    if (!comp.empty() && comp != ".") ultimo = comp;
    ini = barra + 1;
  }
  if (ultimo.empty() || ultimo == "..") return texto;
  return std::string(ultimo);
}

bool e_documento(std::string_view nome) {
  const auto ext = extensao_minuscula(nome);
  return ext && std::find(DOCUMENTOS.begin(), DOCUMENTOS.end(), *ext) != DOCUMENTOS.end();
}

Resultado<FonteAberta, Erro> varrer_pasta(const std::string& pasta, const std::atomic<bool>& cancelado,
                                          const AoLer& andamento) {
  const std::string pasta_texto = utf8_com_substituicao(pasta);
  struct stat st_raiz;
  // A NUL would cut the path short and name another folder than the one asked for.
  if (pasta.find('\0') != std::string::npos || ::stat(pasta.c_str(), &st_raiz) != 0 || !S_ISDIR(st_raiz.st_mode))
    return ErroEs::de_texto(TipoErroEs::NaoEncontrado, traduzir("pasta-nao-existe", {{"pasta", pasta_texto}}));

  FonteAberta resultado;
  resultado.fonte = std::make_unique<FontePasta>();
  Analise& analise = resultado.analise;
  analise.fonte = InfoFonte{TipoFonte::Pasta, aparelho_da_pasta(pasta_texto), std::nullopt, std::nullopt, pasta_texto};

  // The root itself may be a link: it is opened following it.
  const int raiz_fd = ::open(pasta.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (raiz_fd < 0) return resultado;  // an unreadable root yields nothing
  Pasta raiz(::fdopendir(raiz_fd));
  if (!raiz) {
    ::close(raiz_fd);
    return resultado;
  }

  // Full paths are the root joined with the relative path, as the root was written.
  const std::string prefixo = pasta.back() == '/' ? pasta : pasta + "/";
  const std::string raiz_sem_barra = sem_barra_final(pasta);
  const std::string lixeira = traduzir("pasta-lixeira");

  // The system calls of each file (its properties and, for a photo, its EXIF date) are made by
  // a team of threads in batches of the files between two 200th files, while this thread reads
  // on. At each 200th file this thread finishes the previous batch (helping with it), hands over
  // the one it has just gathered, and only then reads the cancel flag: the work that may still
  // run when a cancel is seen is at most the last 200 files, as in a walk that does everything
  // itself, and it is waited for and dropped. Folders the walk has left stay open until the
  // batches that use them have ended.
  struct Pendente {
    int dir_fd;
    std::string nome_bruto;
    std::size_t indice;  // in analise.arquivos
    bool foto;
    std::uint64_t tamanho = 0;  // results of the batch
    Data data;
  };
  std::vector<Pendente> lote, em_curso;
  std::vector<Pasta> fechar_com_lote, fechar_com_em_curso;
  auto aplicar = [&](std::vector<Pendente>& feitos) {
    for (Pendente& p : feitos) {
      Arquivo& arq = analise.arquivos[p.indice];
      arq.tamanho = p.tamanho;
      arq.data = p.data;
      if (!p.foto) continue;
      arq.pasta = pasta_do_mes(arq.data);
      if (arq.apagado) arq.pasta = lixeira + "/" + arq.pasta;
    }
    feitos.clear();
  };
  // Declared after what its work uses: its destructor waits for a running batch.
  Equipe equipe(Equipe::ajudantes_da_maquina());
  auto passar_lote = [&] {
    equipe.esperar();
    aplicar(em_curso);
    fechar_com_em_curso.clear();
    std::swap(lote, em_curso);
    std::swap(fechar_com_lote, fechar_com_em_curso);
    equipe.iniciar(em_curso.size(), [&em_curso](std::size_t i) {
      Pendente& p = em_curso[i];
      // A photo is opened for its EXIF date anyway: the open file's properties spare a look-up.
      LeituraExif exif;
      if (p.foto) exif = ler_exif_em(p.dir_fd, p.nome_bruto.c_str());
      struct stat st;
      if (exif.aberto) st = exif.propriedades;
      else if (::fstatat(p.dir_fd, p.nome_bruto.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) return;
      p.tamanho = static_cast<std::uint64_t>(st.st_size);
      if (st.st_mtim.tv_sec >= 0) p.data = static_cast<std::int64_t>(st.st_mtim.tv_sec);
      if (exif.data) p.data = exif.data;
    });
  };

  std::string relativo;  // raw relative path of the folder being read ("" at the root)
  std::vector<Quadro> pilha;
  pilha.push_back({std::move(raiz), 0});
  std::uint64_t contador = 0;

  while (!pilha.empty()) {
    Quadro& q = pilha.back();
    errno = 0;
    const dirent* e = ::readdir(q.dir.get());
    if (!e) {  // the end of this folder, or a read error: the rest of it is skipped
      relativo.resize(q.tam_relativo);
      fechar_com_lote.push_back(std::move(q.dir));
      pilha.pop_back();
      continue;
    }
    const char* nome_bruto = e->d_name;
    if (nome_bruto[0] == '.' && (nome_bruto[1] == '\0' || (nome_bruto[1] == '.' && nome_bruto[2] == '\0')))
      continue;
    const int dir_fd = ::dirfd(q.dir.get());

    unsigned char tipo = e->d_type;
    if (tipo == DT_UNKNOWN) {
      struct stat st;
      if (::fstatat(dir_fd, nome_bruto, &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
      tipo = S_ISDIR(st.st_mode) ? DT_DIR : S_ISREG(st.st_mode) ? DT_REG : DT_LNK;
    }

    if (tipo == DT_DIR) {
      if (nome_bruto[0] == '.') continue;  // hidden folders are neither yielded nor entered
      const int fd = ::openat(dir_fd, nome_bruto, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
      if (fd < 0) continue;  // unreadable, vanished, replaced by a link, or out of descriptors
      Pasta filha(::fdopendir(fd));
      if (!filha) {
        ::close(fd);
        continue;
      }
      const std::size_t antes = relativo.size();
      if (!relativo.empty()) relativo += '/';
      relativo += nome_bruto;
      pilha.push_back({std::move(filha), antes});
      continue;
    }
    if (tipo != DT_REG) continue;  // links, FIFOs, sockets, devices

    ++contador;
    if (contador % A_CADA == 0) {
      passar_lote();
      if (cancelado.load(std::memory_order_relaxed)) return Erro::Cancelado{};
      andamento(utf8_com_substituicao(relativo.empty() ? raiz_sem_barra : prefixo + relativo));
    }

    Arquivo arq;
    arq.nome = utf8_com_substituicao(nome_bruto);
    if (auto original = nome_original_lixeira(arq.nome)) {
      arq.nome = std::move(*original);
      arq.apagado = true;
    } else if (arq.nome.front() == '.') {
      continue;  // .nomedia and other hidden files
    }

    std::string rel_arquivo = relativo.empty() ? std::string(nome_bruto) : relativo + "/" + nome_bruto;
    const bool whatsapp = contem_sem_caixa(rel_arquivo, "whatsapp");
    if (whatsapp && (e_foto_ou_video(arq.nome) || e_audio(arq.nome) || e_documento(arq.nome)))
      arq.categoria = Categoria::Whatsapp;
    else if (!whatsapp && e_foto_ou_video(arq.nome))
      arq.categoria = Categoria::Fotos;
    else if (!whatsapp && e_audio(arq.nome))
      arq.categoria = Categoria::Gravacoes;
    else if (!whatsapp && e_documento(arq.nome))
      arq.categoria = Categoria::Arquivos;
    else
      continue;

    // Size and date come with the batch; the month folder of a photo after them.
    if (arq.categoria == Categoria::Whatsapp) arq.pasta = pasta_whatsapp(rel_arquivo);
    arq.origem = prefixo + rel_arquivo;
    lote.push_back({dir_fd, nome_bruto, analise.arquivos.size(), arq.categoria == Categoria::Fotos, 0, {}});
    analise.arquivos.push_back(std::move(arq));
  }
  passar_lote();
  equipe.esperar();
  aplicar(em_curso);
  return resultado;
}

}  // namespace pelorin
