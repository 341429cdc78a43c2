#include "celular/src/pasta/varrer_pasta.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "celular/src/comum/midia.hpp"
#include "celular/src/exif/calendario.hpp"
#include "celular/src/exif/data_exif.hpp"
#include "celular/src/pasta/equipe.hpp"
#include "celular/src/pasta/fonte_pasta.hpp"
#include "celular/src/pasta/lixeira.hpp"
#include "nucleo/src/arquivos/abrir_abaixo.hpp"
#include "nucleo/src/arquivos/descritor.hpp"
#include "nucleo/src/fios/tabela_propria.hpp"
#include "nucleo/src/idioma/traduzir.hpp"
#include "nucleo/src/memoria/paginas_grandes.hpp"
#include "nucleo/src/texto/ascii.hpp"
#include "nucleo/src/texto/utf8.hpp"

namespace pelorin {
namespace {

constexpr std::uint64_t A_CADA = 200;
// The files of one batch of the team: every fifth 200th file hands one over. Each hand-over
// wakes the helpers, and waking a thread costs more than the calls of a few files.
constexpr std::uint64_t LOTE = 5 * A_CADA;
constexpr unsigned AJUDANTES = 2;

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

// A folder of the walk, from the chosen folder down to the one being read: its listing, the
// length of the relative path before its own name, and what its relative path tells every
// file in it: whether it holds "whatsapp" in any case, and its first component that begins
// with "whatsapp " (as text), if any.
//
// Only the deepest few folders keep their listing open (see MAX_PASTAS_ABERTAS). A folder let
// go has the rest of its listing read into memory first, and is opened again as the walk
// comes back up to it, to enter the folders left in that rest.
struct Quadro {
  Pasta dir;                         // the open listing, until the folder is let go
  std::size_t tam_relativo;
  bool whatsapp = false;
  std::optional<std::string> pasta_whatsapp{};
  // Once let go:
  Descritor de_novo{};               // the folder opened again, to enter the folders it has left
  std::string nomes{};               // the entries left, raw names each followed by a NUL
  std::vector<std::pair<std::size_t, unsigned char>> entradas{};  // where each name starts, its kind
  std::size_t proxima = 0;           // the next entry to walk
  std::size_t pastas_restantes = 0;  // folders among the entries not yet walked
  std::optional<std::pair<dev_t, ino_t>> identidade{};  // to recognise it through ".."

  // Whether it holds a descriptor, and which one (-1: none).
  bool segura() const { return dir || de_novo; }
  int fd() const { return dir ? ::dirfd(dir.get()) : de_novo.get(); }
};

// The folders that keep their listing open at once. Every other folder on the way down is let
// go, so a tree hundreds of folders deep walks with a few descriptors like a flat one, and the
// files of the batch, opened on the same table, always find one free. Deeper than this the
// walk pays one read of the rest of a listing per folder, and ".." to come back up.
constexpr std::size_t MAX_PASTAS_ABERTAS = 16;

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

// pasta_do_mes, remembering the months it wrote (in a small table by month): a card's photos
// are of relatively few months. Only plain years (0 to 9999) are remembered; anything else (no
// date, a date the calendar cannot hold) is asked each time, as its text follows the current
// language.
class PastaDoMes {
 public:
  const std::string& pasta(Data data) {
    if (!data) return avulsa_ = pasta_do_mes(data);
    const std::int64_t dias = *data / 86400 - ((*data % 86400 < 0) ? 1 : 0);
    std::int64_t ano = 0;
    unsigned m = 0;
    ano_e_mes(dias, ano, m);
    if (ano < 0 || ano > 9999) return avulsa_ = pasta_do_mes(data);
    const std::int64_t mes = ano * 12 + m;
    auto& [chave, pasta] = meses_[static_cast<std::size_t>(mes) % meses_.size()];
    if (chave != mes) {
      pasta = pasta_do_mes(data);
      chave = mes;
    }
    return pasta;
  }

 private:
  std::array<std::pair<std::int64_t, std::string>, 256> meses_{};  // year * 12 + month, folder
  std::string avulsa_;
};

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

namespace {

// The category of a file by its name (already freed of a trash prefix) and whether its
// relative path mentions WhatsApp; none for a file the scan skips. The extension is looked up
// once.
std::optional<Categoria> categoria_do_arquivo(std::string_view nome, bool whatsapp) {
  const Extensao* ext = extensao_conhecida(nome);
  if (!ext) return std::nullopt;
  if (whatsapp) return Categoria::Whatsapp;
  switch (ext->midia) {
    case Midia::Foto:
    case Midia::Video: return Categoria::Fotos;
    case Midia::Audio: return Categoria::Gravacoes;
    case Midia::Documento: return Categoria::Arquivos;
  }
  return std::nullopt;
}

}  // namespace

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
  // Room for many items at once: memory that is reserved but not yet used costs nothing, and
  // the list is moved far fewer times while it grows.
  analise.arquivos.reserve(std::size_t{1} << 17);
  em_paginas_grandes(analise.arquivos.data(), analise.arquivos.capacity() * sizeof(Arquivo));
  analise.fonte = InfoFonte{TipoFonte::Pasta, aparelho_da_pasta(pasta_texto), std::nullopt, std::nullopt, pasta_texto};
  Ilegiveis ilegiveis;

  // The system calls of each file (its properties and, for a photo, its EXIF date) are made by
  // a team of threads in batches of the files between two LOTE-th files, while this thread
  // reads on. At each LOTE-th file this thread finishes the previous batch (helping with it) and
  // hands over the one it has just gathered; at each 200th it reads the cancel flag. The work
  // that may still run when a cancel is seen is at most the batch handed over last (a
  // millisecond or two), and it is waited for and dropped.
  // The batch names each file by its folder's relative path, and whoever works on a run of its
  // files opens that folder again beneath the root (never following a link) for that run: the
  // walk closes each folder as soon as it has listed it and holds at most MAX_PASTAS_ABERTAS,
  // so the descriptors held stay a few whatever the tree, and the helpers, which keep a
  // descriptor table of their own, open and close their files without contending with the rest
  // of the program for the shared one.
  struct Pendente {
    std::size_t pasta;  // in the batch's folders
    std::size_t nome;   // where its raw name starts in the batch's names (NUL-terminated)
    std::size_t indice;  // in analise.arquivos
    bool foto;
    std::uint64_t tamanho = 0;  // results of the batch
    Data data{};
    int erro_propriedades = 0;  // errno when the file's properties could not be read
    int erro_exif = 0;          // errno when a photo could not be opened for its date
    bool sem_pasta = false;     // its folder could not be opened again for the batch
  };
  struct Lote {
    std::vector<Pendente> arquivos;
    std::vector<std::string> pastas;  // raw relative paths ("" for the root)
    std::string nomes;                // the raw names, each followed by a NUL
    const char* nome(const Pendente& p) const { return nomes.c_str() + p.nome; }
    void limpar() {
      arquivos.clear();
      pastas.clear();
      nomes.clear();
    }
  };
  Lote lote, em_curso;

  // The properties and the date of one file of an open folder.
  auto examinar = [](Pendente& p, const char* nome, int pasta_fd) {
    // A photo is opened for its EXIF date anyway: the open file's properties spare a look-up.
    LeituraExif exif;
    if (p.foto) {
      exif = ler_exif_em(pasta_fd, nome);
      p.erro_exif = exif.erro;
    }
    struct stat st;
    if (exif.aberto) {
      st = exif.propriedades;
    } else if (::fstatat(pasta_fd, nome, &st, AT_SYMLINK_NOFOLLOW) != 0) {
      p.erro_propriedades = errno;
      return;
    }
    p.tamanho = static_cast<std::uint64_t>(st.st_size);
    if (st.st_mtim.tv_sec >= 0) p.data = static_cast<std::int64_t>(st.st_mtim.tv_sec);
    if (exif.data) p.data = exif.data;
  };
  // A run of a batch's files, each folder opened once for the files of it that follow one
  // another. A folder that cannot be opened again leaves its files to aplicar.
  auto examinar_trecho = [&raiz_fixa, &examinar](Lote& l, std::size_t inicio, std::size_t fim) {
    std::optional<Descritor> aberta;
    std::size_t pasta_aberta = SIZE_MAX;
    int falha = 0;
    for (std::size_t i = inicio; i < fim; ++i) {
      Pendente& p = l.arquivos[i];
      if (p.pasta != pasta_aberta) {
        pasta_aberta = p.pasta;
        aberta.reset();
        falha = 0;
        const std::string& rel = l.pastas[p.pasta];
        if (!rel.empty()) {
          auto fd = abrir_abaixo(raiz_fixa.get(), rel, O_RDONLY | O_DIRECTORY);
          if (fd) aberta.emplace(std::move(fd).valor());
          else falha = fd.erro().codigo;
        }
      }
      if (falha != 0) {
        p.sem_pasta = true;
        p.erro_propriedades = falha;
        if (p.foto) p.erro_exif = falha;
        continue;
      }
      examinar(p, l.nome(p), aberta ? aberta->get() : raiz_fixa.get());
    }
  };
  // The folders from the chosen one down to the one being read (see Quadro).
  //  1. At most MAX_PASTAS_ABERTAS of them hold a descriptor, the one being read (the top)
  //     always among them when it has entries left that need it;
  //  2. every folder below index `soltas` is let go and holds none;
  //  3. `seguras` counts those that hold one.
  std::string relativo;  // raw relative path of the folder being read ("" at the root)
  std::vector<Quadro> pilha;
  std::size_t soltas = 0, seguras = 0;
  // The relative path of folder i of the pile, and texts of it and of an entry in it.
  auto relativo_de = [&](std::size_t i) {
    return std::string_view(relativo).substr(0, i + 1 < pilha.size() ? pilha[i + 1].tam_relativo : relativo.size());
  };
  auto texto_da_pasta = [&](std::string_view rel) {
    return utf8_com_substituicao(rel.empty() ? raiz_sem_barra : prefixo + std::string(rel));
  };
  auto texto_de = [&](std::string_view rel, const char* nome) {
    return utf8_com_substituicao(rel.empty() ? prefixo + nome : prefixo + std::string(rel) + "/" + nome);
  };
  // The kind of an entry its listing did not give, looked up in its open folder: DT_DIR,
  // DT_REG or DT_LNK (anything else); DT_UNKNOWN when it could not be looked up, noted unless
  // it vanished.
  auto conhecer_tipo = [&](int pasta_fd, const char* nome, std::string_view rel) -> unsigned char {
    struct stat st;
    if (::fstatat(pasta_fd, nome, &st, AT_SYMLINK_NOFOLLOW) != 0) {
      if (!sumiu(errno)) ilegiveis.anotar(texto_de(rel, nome));
      return DT_UNKNOWN;
    }
    return S_ISDIR(st.st_mode) ? DT_DIR : S_ISREG(st.st_mode) ? DT_REG : DT_LNK;
  };
  // Lets folder i go. The first time, the rest of its listing is read into memory, keeping
  // only what the walk would take (files, and folders it would enter), with the kinds the
  // listing left unknown looked up while the folder is still open; a listing that fails is
  // noted as the walk would note it.
  auto soltar = [&](std::size_t i) {
    Quadro& q = pilha[i];
    if (q.dir) {
      const int fd = ::dirfd(q.dir.get());
      struct stat st;
      if (::fstat(fd, &st) == 0) q.identidade.emplace(st.st_dev, st.st_ino);
      for (;;) {
        errno = 0;
        const dirent* e = ::readdir(q.dir.get());
        if (!e) {
          if (errno != 0) ilegiveis.anotar(texto_da_pasta(relativo_de(i)));
          break;
        }
        const char* nome = e->d_name;
        if (nome[0] == '.' && (nome[1] == '\0' || (nome[1] == '.' && nome[2] == '\0'))) continue;
        unsigned char tipo = e->d_type;
        if (tipo == DT_UNKNOWN) tipo = conhecer_tipo(fd, nome, relativo_de(i));
        if (tipo == DT_DIR) {
          if (nome[0] == '.') continue;
          ++q.pastas_restantes;
        } else if (tipo != DT_REG) {
          continue;
        }
        q.entradas.emplace_back(q.nomes.size(), tipo);
        (q.nomes += nome) += '\0';
      }
      q.dir.reset();
      --seguras;
    } else if (q.de_novo) {
      q.de_novo = Descritor();
      --seguras;
    }
  };
  // Lets folders go from the chosen one down until at most `manter` hold a descriptor, never
  // the one being read.
  auto soltar_ancestrais = [&](std::size_t manter) {
    for (; seguras > manter && soltas + 1 < pilha.size(); ++soltas) soltar(soltas);
  };
  // Opens a let-go folder again as the walk comes back up to it from its sub-folder `filho`:
  // through ".." of that sub-folder when it holds a descriptor and ".." is the same folder
  // (device and inode), so that a deep tree comes back up with one call per folder, whatever
  // it has left; else, when it still has folders to enter, by its path beneath the chosen
  // folder, never following a link. The ".." road follows the folder wherever it was moved
  // meanwhile, as a listing held open all along would have. Out of descriptors, the walk lets
  // go of the folders above and tries again.
  auto reabrir = [&](const Quadro& filho, const Quadro& pai, std::string_view rel) {
    auto abrir = [&]() -> Resultado<Descritor, ErroSistema> {
      if (filho.segura() && pai.identidade) {
        auto acima = Descritor::abrir_em(filho.fd(), "..", O_RDONLY | O_DIRECTORY);
        struct stat st;
        if (acima && ::fstat(acima.valor().get(), &st) == 0 && std::pair(st.st_dev, st.st_ino) == *pai.identidade)
          return acima;
        if (!acima && sem_descritores(acima.erro().codigo)) return acima;
      }
      if (pai.pastas_restantes == 0) return ErroSistema{ENOENT};  // nothing left to open
      if (rel.empty()) return Descritor::abrir_em(raiz_fixa.get(), ".", O_RDONLY | O_DIRECTORY);
      return abrir_abaixo(raiz_fixa.get(), rel, O_RDONLY | O_DIRECTORY);
    };
    auto aberta = abrir();
    if (!aberta && sem_descritores(aberta.erro().codigo)) {
      soltar_ancestrais(1);
      aberta = abrir();
    }
    return aberta;
  };

  PastaDoMes mes;
  // On this thread, once the batch has ended. Whatever failed for want of a descriptor is
  // tried again alone, and once more after the walk has let go of all its folders but the one
  // it reads, so that what is noted is only what truly cannot be read.
  auto aplicar = [&](Lote& feito) {
    for (Pendente& p : feito.arquivos) {
      Arquivo& arq = analise.arquivos[p.indice];
      if (p.sem_pasta && !sumiu(p.erro_propriedades)) {
        // Its folder could not be opened again (most often no descriptor was left).
        const auto i = static_cast<std::size_t>(&p - feito.arquivos.data());
        for (int vez = 0; vez < 2 && p.sem_pasta; ++vez) {
          if (vez == 1) {
            if (!sem_descritores(p.erro_propriedades)) break;
            soltar_ancestrais(1);
          }
          p.sem_pasta = false;
          p.erro_propriedades = p.erro_exif = 0;
          examinar_trecho(feito, i, i + 1);
        }
      }
      if (p.erro_exif != 0 && !sumiu(p.erro_exif)) {
        // Most often no descriptor was left while the helpers ran.
        const std::string_view rel = std::string_view(arq.origem).substr(prefixo.size());
        auto fd = abrir_abaixo(raiz_fixa.get(), rel, LEITURA);
        if (!fd && sem_descritores(fd.erro().codigo)) {
          soltar_ancestrais(1);
          fd = abrir_abaixo(raiz_fixa.get(), rel, LEITURA);
        }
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
      arq.pasta = mes.pasta(arq.data);
      if (arq.apagado) arq.pasta = lixeira + "/" + arq.pasta;
    }
    feito.limpar();
  };
  // Declared after what its work uses: its destructor waits for a running batch. Its helpers
  // keep, of the program's descriptors, only the root's. Two helpers (with this thread, three
  // at work on a batch) are enough for the walk to take less time than `find`; each further
  // one gains little time and costs more processor time in the kernel than it saves.
  Equipe equipe(std::min(Equipe::ajudantes_da_maquina(), AJUDANTES),
                iniciar_fio_com_tabela_propria(raiz_fixa.get()));
  // Runs of this many files are shared out: each opens its folder again once.
  constexpr std::size_t TRECHO = 32;
  // Where the folder being read stands in `lote.pastas`; SIZE_MAX until one of its files
  // joins the batch (again after every change of folder and every hand-over).
  std::size_t pasta_no_lote = SIZE_MAX;
  auto passar_lote = [&] {
    equipe.esperar();
    aplicar(em_curso);
    std::swap(lote, em_curso);
    pasta_no_lote = SIZE_MAX;
    auto trecho = [&em_curso, &examinar_trecho](std::size_t i, std::size_t f) { examinar_trecho(em_curso, i, f); };
    equipe.iniciar_em_partes(em_curso.arquivos.size(), TRECHO, trecho);
  };

  pilha.push_back({std::move(raiz), 0});
  seguras = 1;
  std::uint64_t contador = 0;

  while (!pilha.empty()) {
    Quadro& q = pilha.back();
    // The next entry: from the open listing, or from what was read of it before it was let go.
    const char* nome_bruto = nullptr;
    unsigned char tipo = DT_UNKNOWN;
    if (q.dir) {
      errno = 0;
      if (const dirent* e = ::readdir(q.dir.get())) {
        nome_bruto = e->d_name;
        tipo = e->d_type;
      } else if (errno != 0) {  // a read error: the rest of this folder is skipped
        ilegiveis.anotar(texto_da_pasta(relativo));
      }
    } else if (q.proxima < q.entradas.size()) {
      const auto [inicio, t] = q.entradas[q.proxima++];
      nome_bruto = q.nomes.c_str() + inicio;
      tipo = t;
      if (tipo == DT_DIR) --q.pastas_restantes;
    }
    if (!nome_bruto) {  // the end of this folder
      if (pilha.size() >= 2) {
        const std::size_t i_pai = pilha.size() - 2;
        Quadro& pai = pilha[i_pai];
        if (!pai.segura()) {
          auto aberta = reabrir(q, pai, relativo_de(i_pai));
          // Failing, the folders it has left fail to open one by one, and are noted.
          if (aberta) {
            pai.de_novo = std::move(aberta).valor();
            ++seguras;
            soltas = std::min(soltas, i_pai);
          }
        }
      }
      if (q.segura()) --seguras;
      relativo.resize(q.tam_relativo);
      pilha.pop_back();  // closes the folder: the batch opens it again where it needs it
      soltas = std::min(soltas, pilha.size());
      pasta_no_lote = SIZE_MAX;
      continue;
    }
    if (nome_bruto[0] == '.' && (nome_bruto[1] == '\0' || (nome_bruto[1] == '.' && nome_bruto[2] == '\0')))
      continue;
    // Entries read ahead have a known kind; only an open listing leaves one unknown.
    if (tipo == DT_UNKNOWN && (tipo = conhecer_tipo(::dirfd(q.dir.get()), nome_bruto, relativo)) == DT_UNKNOWN)
      continue;

    if (tipo == DT_DIR) {
      if (nome_bruto[0] == '.') continue;  // hidden folders are neither yielded nor entered
      constexpr int PASTA_SEM_LINK = O_RDONLY | O_DIRECTORY | O_NOFOLLOW;
      auto filha = abrir_pasta(Descritor::abrir_em(q.fd(), nome_bruto, PASTA_SEM_LINK));
      if (!filha && sem_descritores(filha.erro().codigo)) {
        // Out of descriptors: let go of the folders above this one and try again; then let the
        // batches end (a helper that could not have a table of its own holds its files open on
        // this one while it works) and try once more.
        soltar_ancestrais(1);
        filha = abrir_pasta(Descritor::abrir_em(q.fd(), nome_bruto, PASTA_SEM_LINK));
        if (!filha && sem_descritores(filha.erro().codigo)) {
          passar_lote();
          passar_lote();
          filha = abrir_pasta(Descritor::abrir_em(q.fd(), nome_bruto, PASTA_SEM_LINK));
        }
      }
      if (!filha) {  // vanished or replaced by a link: skipped; closed or failing: noted
        if (!sumiu(filha.erro().codigo)) ilegiveis.anotar(texto_de(relativo, nome_bruto));
        continue;
      }
      const std::size_t antes = relativo.size();
      if (!relativo.empty()) relativo += '/';
      relativo += nome_bruto;
      Quadro filho{std::move(filha).valor(), antes, q.whatsapp || contem_sem_caixa(nome_bruto, "whatsapp"),
                   q.pasta_whatsapp};
      if (!filho.pasta_whatsapp && comeca_sem_caixa(nome_bruto, "whatsapp "))
        filho.pasta_whatsapp = utf8_com_substituicao(nome_bruto);
      pilha.push_back(std::move(filho));  // `q` and `nome_bruto` are not used after this
      ++seguras;
      soltar_ancestrais(MAX_PASTAS_ABERTAS);
      pasta_no_lote = SIZE_MAX;
      continue;
    }
    if (tipo != DT_REG) continue;  // links, FIFOs, sockets, devices

    ++contador;
    if (contador % A_CADA == 0) {
      if (contador % LOTE == 0) passar_lote();
      if (cancelado.load(std::memory_order_relaxed)) return Erro::Cancelado{};
      andamento(texto_da_pasta(relativo));
    }

    const std::string_view bruto(nome_bruto);
    std::string nome = utf8_com_substituicao(bruto);
    bool apagado = false;
    if (auto original = nome_original_lixeira(nome)) {
      nome = std::move(*original);
      apagado = true;
    } else if (nome.front() == '.') {
      continue;  // .nomedia and other hidden files
    }
    // "whatsapp" holds no "/": it lies in the folder's path or in the file's own name.
    const auto categoria = categoria_do_arquivo(nome, q.whatsapp || contem_sem_caixa(bruto, "whatsapp"));
    if (!categoria) continue;

    // Size and date come with the batch; the month folder of a photo after them.
    if (pasta_no_lote == SIZE_MAX) {
      lote.pastas.push_back(relativo);
      pasta_no_lote = lote.pastas.size() - 1;
    }
    lote.arquivos.push_back(
        {pasta_no_lote, lote.nomes.size(), analise.arquivos.size(), categoria == Categoria::Fotos});
    (lote.nomes += bruto) += '\0';
    Arquivo& arq = analise.arquivos.emplace_back();
    arq.nome = std::move(nome);
    arq.apagado = apagado;
    arq.categoria = *categoria;
    if (arq.categoria == Categoria::Whatsapp) {
      if (q.pasta_whatsapp) arq.pasta = *q.pasta_whatsapp;
      else if (comeca_sem_caixa(bruto, "whatsapp ")) arq.pasta = utf8_com_substituicao(bruto);
    }
    arq.origem.reserve(prefixo.size() + relativo.size() + 1 + bruto.size());
    arq.origem = prefixo;
    if (!relativo.empty()) (arq.origem += relativo) += '/';
    arq.origem += bruto;
  }
  passar_lote();
  equipe.esperar();
  aplicar(em_curso);
  if (ilegiveis.n > 0) {
    analise.avisos.push_back({std::string(AVISO_PASTA_ILEGIVEL),
                              traduzir(AVISO_PASTA_ILEGIVEL, {{"n", ilegiveis.n}, {"pasta", ilegiveis.primeiro}})});
  }
  return resultado;
}

}  // namespace pelorin
