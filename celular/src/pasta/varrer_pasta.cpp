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
#include "nucleo/src/arquivos/abrir_abaixo.hpp"
#include "nucleo/src/arquivos/descritor.hpp"
#include "nucleo/src/idioma/traduzir.hpp"
#include "nucleo/src/texto/ascii.hpp"
#include "nucleo/src/texto/utf8.hpp"

namespace pelorin {
namespace {

constexpr std::uint64_t A_CADA = 200;
// Folders the walk has left but still holds open for the batches that use them. Beyond this
// many the batch is handed over early so that they can be closed: with the folders on the way
// down and the helpers' open photos, the scan holds a few dozen descriptors however wide the
// tree (a phone copy's Android/data easily has a thousand near-empty folders in one batch).
constexpr std::size_t MAXIMO_PASTAS_RETIDAS = 32;

struct FechaPasta {
  void operator()(DIR* d) const noexcept { ::closedir(d); }
};
using Pasta = std::unique_ptr<DIR, FechaPasta>;

// A folder opened for listing (the DIR takes the descriptor over), or the open's failure.
Resultado<Pasta, ErroSistema> abrir_pasta(Resultado<Descritor, ErroSistema> aberto) {
  if (!aberto) return std::move(aberto).erro();
  Descritor fd = std::move(aberto).valor();
  DIR* d = ::fdopendir(fd.get());
  if (!d) return ErroSistema::agora();
  fd.soltar();
  return Pasta(d);
}

// Entries that vanished or are no longer what the listing said (replaced by a link) are
// skipped without a word; every other failure to read one is told to the user.
bool sumiu(int erro) { return erro == ENOENT || erro == ENOTDIR || erro == ELOOP; }
bool sem_descritores(int erro) { return erro == EMFILE || erro == ENFILE; }

// A file opened only to read from it: a FIFO that slipped in place of a photo must not block.
constexpr int LEITURA = O_RDONLY | O_NOCTTY | O_NONBLOCK;

// The folders and files that could not be read: how many, and the first one as text.
struct Ilegiveis {
  std::uint64_t n = 0;
  std::string primeiro;
  void anotar(std::string caminho) {
    if (n++ == 0) primeiro = std::move(caminho);
  }
};

// An open folder of the walk and the length of the relative path before its own name.
struct Quadro {
  Pasta dir;
  std::size_t tam_relativo;
};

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

Resultado<FonteAberta, Erro> varrer_pasta(const std::string& pasta, const std::atomic<bool>& cancelado,
                                          const AoLer& andamento) {
  const std::string pasta_texto = utf8_com_substituicao(pasta);
  struct stat st_raiz;
  // A NUL would cut the path short and name another folder than the one asked for.
  if (pasta.find('\0') != std::string::npos || ::stat(pasta.c_str(), &st_raiz) != 0 || !S_ISDIR(st_raiz.st_mode))
    return ErroEs::de_texto(TipoErroEs::NaoEncontrado, traduzir("pasta-nao-existe", {{"pasta", pasta_texto}}));

  // The root itself may be a link: it is opened following it. A folder that exists but cannot
  // be read is the system's failure, never an empty card.
  Pasta raiz = TENTAR(abrir_pasta(Descritor::abrir(pasta.c_str(), O_RDONLY | O_DIRECTORY)));
  // The root once more, open for the whole walk: photos whose date could not be read while the
  // helpers ran are opened again beneath it after their folders were closed.
  const Descritor raiz_fixa = TENTAR(Descritor::abrir(pasta.c_str(), O_RDONLY | O_DIRECTORY));

  // Full paths are the root joined with the relative path, as the root was written.
  const std::string prefixo = pasta.back() == '/' ? pasta : pasta + "/";
  const std::string raiz_sem_barra = sem_barra_final(pasta);
  const std::string lixeira = traduzir("pasta-lixeira");

  FonteAberta resultado;
  resultado.fonte = std::make_unique<FontePasta>(prefixo);
  Analise& analise = resultado.analise;
  analise.fonte = InfoFonte{TipoFonte::Pasta, aparelho_da_pasta(pasta_texto), std::nullopt, std::nullopt, pasta_texto};
  Ilegiveis ilegiveis;

  // The system calls of each file (its properties and, for a photo, its EXIF date) are made by
  // a team of threads in batches of the files between two 200th files, while this thread reads
  // on. At each 200th file this thread finishes the previous batch (helping with it), hands over
  // the one it has just gathered, and only then reads the cancel flag: the work that may still
  // run when a cancel is seen is at most the last 200 files, as in a walk that does everything
  // itself, and it is waited for and dropped. Folders the walk has left stay open until the
  // batches that use them have ended; when too many are held (a wide tree of near-empty
  // folders), the batch is handed over early, so the descriptors held stay bounded.
  struct Pendente {
    int dir_fd;
    std::string nome_bruto;
    std::size_t indice;  // in analise.arquivos
    bool foto;
    std::uint64_t tamanho = 0;  // results of the batch
    Data data;
    int erro_propriedades = 0;  // errno when the file's properties could not be read
    int erro_exif = 0;          // errno when a photo could not be opened for its date
  };
  std::vector<Pendente> lote, em_curso;
  std::vector<Pasta> fechar_com_lote, fechar_com_em_curso;
  // On this thread, once the batch has ended (its folders may be closed by then).
  auto aplicar = [&](std::vector<Pendente>& feitos) {
    for (Pendente& p : feitos) {
      Arquivo& arq = analise.arquivos[p.indice];
      if (p.erro_exif != 0 && !sumiu(p.erro_exif)) {
        // Most often no descriptor was left while the helpers ran: once more, alone.
        const auto fd = abrir_abaixo(raiz_fixa.get(), std::string_view(arq.origem).substr(prefixo.size()), LEITURA);
        const LeituraExif de_novo = fd ? ler_exif_de(fd.valor()) : LeituraExif{};
        if (de_novo.aberto) {
          p.erro_exif = 0;
          if (de_novo.data) p.data = de_novo.data;
        } else {
          p.erro_exif = fd ? EIO : fd.erro().codigo;
        }
      }
      const int erro = p.erro_propriedades ? p.erro_propriedades : p.erro_exif;
      if (erro != 0 && !sumiu(erro)) ilegiveis.anotar(utf8_com_substituicao(arq.origem));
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
    fechar_com_em_curso.clear();
    aplicar(em_curso);
    std::swap(lote, em_curso);
    std::swap(fechar_com_lote, fechar_com_em_curso);
    equipe.iniciar(em_curso.size(), [&em_curso](std::size_t i) {
      Pendente& p = em_curso[i];
      // A photo is opened for its EXIF date anyway: the open file's properties spare a look-up.
      LeituraExif exif;
      if (p.foto) {
        exif = ler_exif_em(p.dir_fd, p.nome_bruto.c_str());
        p.erro_exif = exif.erro;
      }
      struct stat st;
      if (exif.aberto) {
        st = exif.propriedades;
      } else if (::fstatat(p.dir_fd, p.nome_bruto.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
        p.erro_propriedades = errno;
        return;
      }
      p.tamanho = static_cast<std::uint64_t>(st.st_size);
      if (st.st_mtim.tv_sec >= 0) p.data = static_cast<std::int64_t>(st.st_mtim.tv_sec);
      if (exif.data) p.data = exif.data;
    });
  };

  std::string relativo;  // raw relative path of the folder being read ("" at the root)
  auto texto_de = [&](const char* nome) {
    return utf8_com_substituicao(relativo.empty() ? prefixo + nome : prefixo + relativo + "/" + nome);
  };
  std::vector<Quadro> pilha;
  pilha.push_back({std::move(raiz), 0});
  std::uint64_t contador = 0;

  while (!pilha.empty()) {
    Quadro& q = pilha.back();
    errno = 0;
    const dirent* e = ::readdir(q.dir.get());
    if (!e) {  // the end of this folder, or a read error: the rest of it is skipped
      if (errno != 0) ilegiveis.anotar(utf8_com_substituicao(relativo.empty() ? raiz_sem_barra : prefixo + relativo));
      relativo.resize(q.tam_relativo);
      fechar_com_lote.push_back(std::move(q.dir));
      pilha.pop_back();
      if (fechar_com_lote.size() >= MAXIMO_PASTAS_RETIDAS) passar_lote();
      continue;
    }
    const char* nome_bruto = e->d_name;
    if (nome_bruto[0] == '.' && (nome_bruto[1] == '\0' || (nome_bruto[1] == '.' && nome_bruto[2] == '\0')))
      continue;
    const int dir_fd = ::dirfd(q.dir.get());

    unsigned char tipo = e->d_type;
    if (tipo == DT_UNKNOWN) {
      struct stat st;
      if (::fstatat(dir_fd, nome_bruto, &st, AT_SYMLINK_NOFOLLOW) != 0) {
        if (!sumiu(errno)) ilegiveis.anotar(texto_de(nome_bruto));
        continue;
      }
      tipo = S_ISDIR(st.st_mode) ? DT_DIR : S_ISREG(st.st_mode) ? DT_REG : DT_LNK;
    }

    if (tipo == DT_DIR) {
      if (nome_bruto[0] == '.') continue;  // hidden folders are neither yielded nor entered
      constexpr int PASTA_SEM_LINK = O_RDONLY | O_DIRECTORY | O_NOFOLLOW;
      auto filha = abrir_pasta(Descritor::abrir_em(dir_fd, nome_bruto, PASTA_SEM_LINK));
      if (!filha && sem_descritores(filha.erro().codigo)) {
        // Out of descriptors: close every folder held for the batches and try once more.
        passar_lote();
        passar_lote();
        filha = abrir_pasta(Descritor::abrir_em(dir_fd, nome_bruto, PASTA_SEM_LINK));
      }
      if (!filha) {  // vanished or replaced by a link: skipped; closed or failing: noted
        if (!sumiu(filha.erro().codigo)) ilegiveis.anotar(texto_de(nome_bruto));
        continue;
      }
      const std::size_t antes = relativo.size();
      if (!relativo.empty()) relativo += '/';
      relativo += nome_bruto;
      pilha.push_back({std::move(filha).valor(), antes});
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
    lote.push_back({dir_fd, nome_bruto, analise.arquivos.size(), arq.categoria == Categoria::Fotos, 0, {}, 0, 0});
    analise.arquivos.push_back(std::move(arq));
  }
  passar_lote();
  equipe.esperar();
  fechar_com_em_curso.clear();
  aplicar(em_curso);
  if (ilegiveis.n > 0) {
    analise.avisos.push_back({std::string(AVISO_PASTA_ILEGIVEL),
                              traduzir(AVISO_PASTA_ILEGIVEL, {{"n", ilegiveis.n}, {"pasta", ilegiveis.primeiro}})});
  }
  return resultado;
}

}  // namespace pelorin
