#include "celular/src/android/ferramentas/baixar.hpp"

#include <curl/curl.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <memory>
#include <random>
#include <type_traits>

#include "celular/src/android/conteudo/numeros.hpp"
#include "celular/src/android/ferramentas/instalar.hpp"
#include "nucleo/src/arquivos/descritor.hpp"
#include "nucleo/src/idioma/traduzir.hpp"
#include "nucleo/src/texto/ascii.hpp"

namespace pelorin {
namespace fs = std::filesystem;

namespace {

constexpr long PEDACO = 65536;

// libcurl, loaded when the first download starts: linked into the program, it and what it
// needs (TLS, LDAP, Kerberos...) would be loaded and started at every start of the program,
// which then takes milliseconds longer for a download that most runs never make.
struct Curl {
  decltype(&curl_global_init) global_init = nullptr;
  decltype(&curl_easy_init) easy_init = nullptr;
  decltype(&curl_easy_setopt) easy_setopt = nullptr;
  decltype(&curl_easy_perform) easy_perform = nullptr;
  decltype(&curl_easy_strerror) easy_strerror = nullptr;
  decltype(&curl_easy_cleanup) easy_cleanup = nullptr;
};

// The functions of libcurl, or null when it cannot be loaded. Loaded once, kept for the run.
const Curl* curl_carregado() {
  static const Curl* const carregado = []() -> const Curl* {
    void* biblioteca = ::dlopen("libcurl.so.4", RTLD_NOW | RTLD_LOCAL);
    if (!biblioteca) return nullptr;
    static Curl f;
    auto achar = [biblioteca](auto& funcao, const char* nome) {
      funcao = reinterpret_cast<std::remove_reference_t<decltype(funcao)>>(::dlsym(biblioteca, nome));
      return funcao != nullptr;
    };
    if (!achar(f.global_init, "curl_global_init") || !achar(f.easy_init, "curl_easy_init") ||
        !achar(f.easy_setopt, "curl_easy_setopt") || !achar(f.easy_perform, "curl_easy_perform") ||
        !achar(f.easy_strerror, "curl_easy_strerror") || !achar(f.easy_cleanup, "curl_easy_cleanup"))
      return nullptr;
    return &f;
  }();
  return carregado;
}

struct LiberarCurl {
  void operator()(CURL* c) const noexcept { curl_carregado()->easy_cleanup(c); }
};

// The temporary file of one download; deleted with its owner.
// Invariants:
//  1. the file is created with O_EXCL (a taken name is drawn again) and noted in the registry
//     in one step, so the program's end cannot come in between and leave it unnoted;
//  2. from then until its owner deletes it, the registry holds its path, so the program
//     deletes it when it ends while the download still runs;
//  3. destruction closes, deletes and forgets it; a moved-from owner does nothing.
class ArquivoDoDownload {
 public:
  // Fails with the system's error, or ECANCELED once the registry has deleted everything.
  static Resultado<ArquivoDoDownload, ErroEs> criar(const fs::path& pasta, RegistroTemporarios& registro) {
    std::optional<Descritor> fd;
    auto caminho = registro.criar_e_registrar([&]() -> Resultado<fs::path, ErroEs> {
      static constexpr char LETRAS[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
      std::random_device semente;
      std::mt19937 gerador(semente());
      std::uniform_int_distribution<int> qual(0, sizeof LETRAS - 2);
      for (int tentativa = 0;; ++tentativa) {
        std::string nome = ".tmp";
        for (int i = 0; i < 6; ++i) nome += LETRAS[qual(gerador)];
        fs::path c = pasta / nome;
        auto aberto = Descritor::abrir(c.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW, 0600);
        if (aberto.ok()) {
          fd.emplace(std::move(aberto).valor());
          return c;
        }
        if (aberto.erro().codigo != EEXIST || tentativa >= 100) return ErroEs(aberto.erro());
      }
    });
    if (!caminho.ok()) return std::move(caminho).erro();
    return ArquivoDoDownload(std::move(caminho).valor(), std::move(*fd), registro);
  }
  ArquivoDoDownload(ArquivoDoDownload&& o) noexcept
      : caminho_(std::move(o.caminho_)), fd_(std::move(o.fd_)), registro_(o.registro_) {
    o.caminho_.clear();
  }
  ArquivoDoDownload(const ArquivoDoDownload&) = delete;
  ArquivoDoDownload& operator=(ArquivoDoDownload&&) = delete;
  ~ArquivoDoDownload() {
    if (caminho_.empty()) return;
    fd_ = Descritor();
    ::unlink(caminho_.c_str());
    registro_->esquecer(caminho_);
  }
  const fs::path& caminho() const { return caminho_; }
  const Descritor& fd() const { return fd_; }

 private:
  ArquivoDoDownload(fs::path c, Descritor fd, RegistroTemporarios& r)
      : caminho_(std::move(c)), fd_(std::move(fd)), registro_(&r) {}
  fs::path caminho_;
  Descritor fd_;
  RegistroTemporarios* registro_;
};

// What the client's callbacks share with the download.
struct Transferencia {
  const fs::path& pasta;
  const AoBaixar& andamento;
  RegistroTemporarios& temporarios;
  std::uint64_t maximo;
  std::optional<ArquivoDoDownload> arquivo;
  std::optional<ErroEs> falha;  // ours, when a callback stopped the transfer
  std::optional<std::uint64_t> total;
  std::uint64_t feitos = 0;
};

// Whatever kept the package from arriving: the network, the server, the client.
ErroEs falha_do_download(std::string_view descricao) {
  return ErroEs::de_texto(TipoErroEs::Rede, traduzir("ferramentas-falha-download", {{"detalhe", std::string(descricao)}}));
}

std::size_t ao_cabecalho(char* dados, std::size_t, std::size_t n, void* p) {
  auto& t = *static_cast<Transferencia*>(p);
  std::string_view linha(dados, n);
  if (linha.starts_with("HTTP/")) {
    t.total.reset();  // a new answer (after a redirect): its own headers only
    return n;
  }
  const std::size_t dois_pontos = linha.find(':');
  if (dois_pontos == std::string_view::npos) return n;
  if (!igual_sem_caixa_ascii(linha.substr(0, dois_pontos), "content-length")) return n;
  std::string_view valor = linha.substr(dois_pontos + 1);
  // The header's own framing: optional blanks around the value, then CR LF.
  while (!valor.empty() && (valor.back() == '\n' || valor.back() == '\r')) valor.remove_suffix(1);
  while (!valor.empty() && (valor.front() == ' ' || valor.front() == '\t')) valor.remove_prefix(1);
  while (!valor.empty() && (valor.back() == ' ' || valor.back() == '\t')) valor.remove_suffix(1);
  t.total = ler_tamanho_anunciado(valor);
  return n;
}

std::size_t ao_receber(char* dados, std::size_t, std::size_t n, void* p) {
  auto& t = *static_cast<Transferencia*>(p);
  if (!t.arquivo) {
    auto a = ArquivoDoDownload::criar(t.pasta, t.temporarios);
    if (!a.ok()) {
      t.falha = std::move(a).erro();
      return CURL_WRITEFUNC_ERROR;
    }
    t.arquivo.emplace(std::move(a).valor());
  }
  if (n == 0) return 0;
  if (n > t.maximo - t.feitos) {
    t.falha = falha_do_download("the package is larger than " + std::to_string(t.maximo) + " bytes");
    return CURL_WRITEFUNC_ERROR;
  }
  auto escrito = t.arquivo->fd().escrever_tudo(std::string_view(dados, n));
  if (!escrito.ok()) {
    t.falha = ErroEs(escrito.erro());
    return CURL_WRITEFUNC_ERROR;
  }
  t.feitos += n;
  t.andamento(t.feitos, t.total);
  return n;
}

// Only one download at a time: two would unpack into the same folder.
std::atomic<bool> baixando{false};

}  // namespace

std::optional<std::uint64_t> ler_tamanho_anunciado(std::string_view v) { return ler_natural(v); }

Resultado<fs::path, Erro> baixar_e_instalar_ferramentas(const fs::path& pasta, const AoBaixar& andamento,
                                                        RegistroTemporarios& temporarios,
                                                        const OrigemFerramentas& origem) {
  if (baixando.exchange(true)) return falha_do_download("another download of the tools is running");
  struct Fim {
    ~Fim() { baixando = false; }
  } fim;

  std::error_code ec;
  fs::create_directories(pasta, ec);
  if (ec) return ErroEs::do_sistema(ec.value());

  const Curl* const lib = curl_carregado();
  if (!lib) return falha_do_download("the HTTPS client could not start");
  static const CURLcode iniciado = lib->global_init(CURL_GLOBAL_DEFAULT);
  if (iniciado != CURLE_OK) return falha_do_download(lib->easy_strerror(iniciado));
  std::unique_ptr<CURL, LiberarCurl> curl(lib->easy_init());
  if (!curl) return falha_do_download("the HTTPS client could not start");

  Transferencia t{pasta, andamento, temporarios, origem.tamanho_maximo, {}, {}, {}, 0};
  char descricao[CURL_ERROR_SIZE] = {};
  CURL* c = curl.get();
  lib->easy_setopt(c, CURLOPT_URL, origem.url.c_str());
  lib->easy_setopt(c, CURLOPT_PROTOCOLS_STR, "https");
  lib->easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, "https");
  lib->easy_setopt(c, CURLOPT_FOLLOWLOCATION, 1L);
  lib->easy_setopt(c, CURLOPT_MAXREDIRS, 10L);
  lib->easy_setopt(c, CURLOPT_FAILONERROR, 1L);
  lib->easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
  lib->easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
  lib->easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
  if (origem.certificado) lib->easy_setopt(c, CURLOPT_CAINFO, origem.certificado->c_str());
  lib->easy_setopt(c, CURLOPT_CONNECTTIMEOUT, static_cast<long>(origem.tempo_conexao.count()));
  lib->easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, static_cast<long>(origem.velocidade_minima));
  lib->easy_setopt(c, CURLOPT_LOW_SPEED_TIME, static_cast<long>(origem.tempo_parado.count()));
  lib->easy_setopt(c, CURLOPT_BUFFERSIZE, PEDACO);
  lib->easy_setopt(c, CURLOPT_ERRORBUFFER, descricao);
  lib->easy_setopt(c, CURLOPT_HEADERFUNCTION, ao_cabecalho);
  lib->easy_setopt(c, CURLOPT_HEADERDATA, &t);
  lib->easy_setopt(c, CURLOPT_WRITEFUNCTION, ao_receber);
  lib->easy_setopt(c, CURLOPT_WRITEDATA, &t);

  const CURLcode r = lib->easy_perform(c);
  if (t.falha) return *t.falha;
  // Before the body or in its middle, the package did not arrive: no file of this computer
  // is at fault, so the user reads that the download failed, with the client's words.
  if (r != CURLE_OK) return falha_do_download(descricao[0] ? descricao : lib->easy_strerror(r));
  if (!t.arquivo) {  // an empty body: the file exists all the same, and fails to unpack
    auto a = ArquivoDoDownload::criar(pasta, temporarios);
    if (!a.ok()) return std::move(a).erro();
    t.arquivo.emplace(std::move(a).valor());
  }
  if (::fsync(t.arquivo->fd().get()) != 0) return ErroEs::do_errno();
  TENTAR(instalar_ferramentas(t.arquivo->caminho(), pasta));
  const auto adb = adb_dentro_da_pasta(achar_adb(pasta), pasta);
  if (!adb) return Erro::Formato{traduzir("ferramentas-sem-adb")};
  return *adb;
}

}  // namespace pelorin
