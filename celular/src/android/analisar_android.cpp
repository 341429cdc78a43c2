#include "celular/src/android/analisar_android.hpp"

#include <cerrno>
#include <memory>
#include <unordered_set>
#include <vector>

#include "celular/src/android/conteudo/dados_android.hpp"
#include "celular/src/android/fonte_android.hpp"
#include "celular/src/android/presenca.hpp"
#include "celular/src/android/sessao_sync.hpp"
#include "celular/src/comum/midia.hpp"
#include "celular/src/pasta/lixeira.hpp"
#include "nucleo/src/idioma/traduzir.hpp"
#include "nucleo/src/texto/ascii.hpp"
#include "nucleo/src/texto/caixa_unicode.hpp"
#include "nucleo/src/texto/utf8.hpp"

namespace pelorin {
namespace {

bool e_miniaturas(std::string_view nome) { return igual_sem_caixa_ascii(nome, "thumbnails"); }

struct Entrada {
  std::string nome;  // raw bytes as listed
  std::uint32_t modo = 0, tamanho = 0, mtime = 0;
};

// A listed name that no file system of a phone holds: empty, or with a "/" or a NUL. Its
// path would name another place ("a/.." is the listed folder itself; "" and "a<NUL>b" name
// the folder and "a" once the phone reads the path), so the walk would list a folder again
// under a new path at every level of its depth, unseen by the seen-paths check, and take
// its files again.
bool nome_impossivel(std::string_view nome) {
  return nome.empty() || nome.find_first_of(std::string_view("/\0", 2)) != std::string_view::npos;
}

// The walk of one analysis: its sync session (reopened after a failure) and what it found.
// Invariants:
//  1. A folder whose STAT or LIST did not end in a clean answer (the stream broke or was
//     refused, the reply was malformed, or went past the bounds of the address) gives
//     nothing and is counted in `ilegiveis_`, and the walk goes on over a new session.
//  2. A read that ran out of time costs that folder, and the phone is asked on a new
//     connection whether it still answers (PresencaDoCelular): when it does, the walk goes on
//     over a new session; when it does not (or too many folders in a row went unanswered),
//     the phone is gone (`calado_`): every folder already listed but not yet walked and every
//     root left are counted in `ilegiveis_` without asking the phone anything more, so the
//     walk ends at once instead of waiting once more for each of them; what was found is
//     kept.
//  3. The cancel flag is read before each root, before each listing and at each entry of a
//     listing, and by every read that waits for the phone, so that a listing that never
//     ends, or a phone that answers nothing, can still be stopped.
//  4. The entries read over the whole walk, and the bytes of their paths, stay within the
//     address's maior_percurso and maior_caminhos: the entry that would pass either ends the
//     walk there (`esgotado_`), its session dropped in the middle of that listing; what was
//     found so far is kept, the entries of that listing read before it included.
class Percurso {
 public:
  Percurso(const EnderecoAdb& e, const std::string& serial, const std::atomic<bool>& cancelado, const AoLer& lendo,
           Analise& analise, PresencaDoCelular& presenca)
      : endereco_(e), serial_(serial), cancelado_(cancelado), lendo_(lendo), analise_(analise), presenca_(presenca) {}

  // A new session. The first one must open: a phone that gives none fails the analysis with
  // Erro::Adb; a later one that cannot open because the phone stopped answering ends the
  // walk as the read that ran out of time would (invariant 2).
  Resultado<void, Erro> abrir() {
    auto s = SessaoSync::abrir(endereco_, serial_, [this] { return cancelado_.load(); });
    if (!s.ok()) {
      if (cancelada(s.erro())) return Erro::Cancelado{};
      if (!abriu_ || !tempo_esgotado(s.erro())) return Erro::Adb{s.erro().texto()};
      // Tried again while the phone answers the question, until too many in a row went
      // unanswered (PresencaDoCelular): a bounded number of tries.
      calado_ = presenca_.falhou(s.erro());
      if (cancelado_.load()) return Erro::Cancelado{};
      if (calado_) return {};
      return abrir();
    }
    sessao_.emplace(std::move(s).valor());
    abriu_ = true;
    return {};
  }

  Resultado<void, Erro> raiz(const RaizAndroid& r) {
    if (cancelado_.load()) return Erro::Cancelado{};
    if (esgotado_) return {};
    const std::string pasta(r.pasta);
    if (calado_) {
      ilegivel(pasta);
      return {};
    }
    auto modo = stat(pasta);
    if (!modo.ok()) return perdida(pasta, modo.erro());
    presenca_.respondeu();
    if (!e_pasta_sync(modo.valor())) return {};
    return percorrer(pasta, pasta, r.categoria, 0);
  }

  // The warnings of the folders that could not be read whole and of a walk that stopped at
  // its bounds, when there were any.
  void avisar() const {
    if (ilegiveis_ > 0) {
      analise_.avisos.push_back({std::string(AVISO_ANDROID_PASTA_ILEGIVEL),
                                 traduzir(AVISO_ANDROID_PASTA_ILEGIVEL, {{"n", ilegiveis_}, {"pasta", primeira_}})});
    }
    if (esgotado_) {
      analise_.avisos.push_back(
          {std::string(AVISO_ANDROID_PASTAS_DEMAIS), traduzir(AVISO_ANDROID_PASTAS_DEMAIS, {{"pasta", onde_esgotou_}})});
    }
  }

  void encerrar() { sessao_.reset(); }

 private:
  // A folder that gave no clean answer (invariants 1 to 3). The session broke in the middle
  // of a reply, was closed by the phone after its FAIL, or stands on a request the phone
  // never answered: it is dropped and another opened, unless the phone is gone (it is then
  // asked nothing more).
  Resultado<void, Erro> perdida(const std::string& pasta, const ErroEs& falha) {
    if (cancelado_.load()) return Erro::Cancelado{};
    ilegivel(pasta);
    sessao_.reset();  // QUIT and close
    calado_ = presenca_.falhou(falha);
    if (cancelado_.load()) return Erro::Cancelado{};
    if (calado_) return {};
    return abrir();
  }

  // A folder whose contents stay out of the analysis, counted in its warning.
  void ilegivel(const std::string& pasta) {
    if (ilegiveis_++ == 0) primeira_ = utf8_com_substituicao(pasta);
  }

  Resultado<std::uint32_t, ErroEs> stat(const std::string& caminho) {
    TENTAR(sessao_->pedir(SYNC_STAT, caminho));
    const IdSync id = TENTAR(sessao_->ler_id());
    if (id != SYNC_STAT) return erro_resposta_inesperada();
    const std::uint32_t modo = TENTAR(sessao_->ler_u32());
    TENTAR(sessao_->pular(8));
    return modo;
  }

  Resultado<std::vector<Entrada>, ErroEs> listar(const std::string& pasta) {
    TENTAR(sessao_->pedir(SYNC_LIST, pasta));
    std::vector<Entrada> entradas;
    std::size_t lidas = 0, bytes = 0;
    for (;;) {
      const IdSync id = TENTAR(sessao_->ler_id());
      if (id == SYNC_DONE) {
        TENTAR(sessao_->pular(16));
        return entradas;
      }
      if (id == SYNC_FAIL) return sessao_->ler_falha();
      if (id != SYNC_DENT) return erro_resposta_inesperada();
      if (++lidas > endereco_.maior_listagem) return erro_resposta_invalida();
      if (cancelado_.load(std::memory_order_relaxed)) return ErroEs::do_sistema(ECANCELED);
      Entrada e;
      e.modo = TENTAR(sessao_->ler_u32());
      e.tamanho = TENTAR(sessao_->ler_u32());
      e.mtime = TENTAR(sessao_->ler_u32());
      const std::uint32_t n = TENTAR(sessao_->ler_u32());
      if (n > MAIOR_TEXTO_SYNC || n > endereco_.maior_resposta - bytes) return erro_resposta_invalida();
      bytes += n;
      // The bounds of the whole walk (invariant 4): this entry is not taken.
      const std::size_t caminho = pasta.size() + 1 + n;
      if (lidas_do_percurso_ >= endereco_.maior_percurso || caminho > endereco_.maior_caminhos - caminhos_) {
        esgotado_ = true;
        onde_esgotou_ = utf8_com_substituicao(pasta);
        sessao_.reset();  // QUIT and close: the listing stands in the middle of its reply
        return entradas;
      }
      ++lidas_do_percurso_;
      caminhos_ += caminho;
      e.nome.resize(n);
      TENTAR(sessao_->ler_exato(e.nome.data(), n));
      if (e.nome == "." || e.nome == ".." || nome_impossivel(e.nome)) continue;
      entradas.push_back(std::move(e));
    }
  }

  Resultado<void, Erro> percorrer(const std::string& raiz, const std::string& pasta, Categoria categoria,
                                  int profundidade) {
    if (profundidade >= PROFUNDIDADE_MAXIMA || esgotado_) return {};
    if (cancelado_.load()) return Erro::Cancelado{};
    if (calado_) {
      ilegivel(pasta);
      return {};
    }
    lendo_(utf8_com_substituicao(pasta));
    auto lista = listar(pasta);
    if (!lista.ok()) return perdida(pasta, lista.erro());  // this folder gives nothing
    presenca_.respondeu();
    for (const Entrada& e : lista.valor()) {
      const std::string caminho = pasta + "/" + e.nome;
      if (e_pasta_sync(e.modo)) {
        if (e.nome.starts_with('.') || e_miniaturas(e.nome)) continue;
        TENTAR(percorrer(raiz, caminho, categoria, profundidade + 1));
      } else if (e_arquivo_sync(e.modo)) {
        arquivo(raiz, pasta, e, categoria);
      }
    }
    return {};
  }

  void arquivo(const std::string& raiz, const std::string& pasta, const Entrada& e, Categoria categoria) {
    std::string nome;
    bool apagado = false;
    if (auto original = nome_original_lixeira(e.nome)) {
      nome = utf8_com_substituicao(*original);
      apagado = true;
    } else if (e.nome.starts_with('.')) {
      return;
    } else {
      nome = utf8_com_substituicao(e.nome);
    }
    const bool tem_extensao = extensao_minuscula(nome).has_value();
    bool aceito = false;
    switch (categoria) {
      case Categoria::Fotos: aceito = e_foto_ou_video(nome); break;
      case Categoria::Whatsapp: aceito = e_foto_ou_video(nome) || e_audio(nome) || e_documento_whatsapp(nome); break;
      case Categoria::Gravacoes: aceito = e_audio(nome); break;
      case Categoria::Arquivos: aceito = tem_extensao; break;
      default: break;
    }
    if (!aceito) return;
    std::string caminho = pasta + "/" + e.nome;
    if (!vistos_.insert(caminho).second) return;

    std::string relativa = pasta.starts_with(raiz) ? pasta.substr(raiz.size()) : std::string();
    const std::size_t sem_barra = relativa.find_first_not_of('/');
    relativa.erase(0, sem_barra == std::string::npos ? relativa.size() : sem_barra);
    relativa = utf8_com_substituicao(relativa);
    const Data data = e.mtime > 0 ? Data(e.mtime) : std::nullopt;
    std::string sub;
    switch (categoria) {
      case Categoria::Fotos:
        sub = apagado ? traduzir("pasta-lixeira") + "/" + pasta_do_mes(data) : pasta_do_mes(data);
        break;
      case Categoria::Whatsapp: sub = relativa.substr(0, relativa.find('/')); break;
      default: sub = relativa;
    }
    Arquivo a;
    a.data = data;
    a.origem = std::move(caminho);
    a.nome = std::move(nome);
    a.pasta = std::move(sub);
    a.tamanho = e.tamanho;
    a.apagado = apagado;
    a.categoria = categoria;
    analise_.arquivos.push_back(std::move(a));
  }

  const EnderecoAdb& endereco_;
  const std::string& serial_;
  const std::atomic<bool>& cancelado_;
  const AoLer& lendo_;
  Analise& analise_;
  PresencaDoCelular& presenca_;
  std::optional<SessaoSync> sessao_;
  std::unordered_set<std::string> vistos_;
  std::uint64_t ilegiveis_ = 0;  // folders that gave no clean listing
  std::string primeira_;         // the first of them, as text
  std::size_t lidas_do_percurso_ = 0, caminhos_ = 0;  // entries read by the walk, bytes of their paths
  bool esgotado_ = false;        // the walk stopped at those bounds
  bool calado_ = false;          // the phone is gone (invariant 2)
  bool abriu_ = false;           // the first session was opened
  std::string onde_esgotou_;     // in this folder, as text
};

}  // namespace

std::string nome_do_aparelho(const std::optional<std::string>& fabricante, const std::optional<std::string>& modelo) {
  if (!modelo) return traduzir("celular-android");
  if (!fabricante) return *modelo;
  if (minusculas_unicode(*modelo).starts_with(minusculas_unicode(*fabricante))) return *modelo;
  return primeira_maiuscula(*fabricante) + " " + *modelo;
}

bool e_documento_whatsapp(std::string_view nome) {
  static constexpr std::array<std::string_view, 17> EXTENSOES = {
      "7z", "pdf", "doc", "xls", "ppt", "odt", "ods", "txt", "csv", "rtf", "zip", "rar", "apk", "docx", "xlsx", "pptx", "epub"};
  const auto ext = extensao_minuscula(nome);
  return ext && std::find(EXTENSOES.begin(), EXTENSOES.end(), *ext) != EXTENSOES.end();
}

Resultado<FonteAberta, Erro> analisar_android(const EnderecoAdb& endereco, const std::string& serial,
                                              const std::atomic<bool>& cancelado, const AoLer& lendo) {
  const DeveParar parar = [&cancelado] { return cancelado.load(); };
  PresencaDoCelular presenca(endereco, serial, parar);
  // A property that cannot be read is none. A phone that is gone ends the analysis at once,
  // with the cause, instead of at the next request, after as long a wait again.
  auto propriedade = [&](std::string_view nome) -> Resultado<std::optional<std::string>, Erro> {
    if (cancelado.load()) return Erro::Cancelado{};
    auto saida = adb_executar(endereco, serial, "getprop " + std::string(nome), parar);
    if (saida.ok()) {
      presenca.respondeu();
      return propriedade_da_saida(saida.valor());
    }
    if (cancelada(saida.erro())) return Erro::Cancelado{};
    const bool fora = presenca.falhou(saida.erro());
    if (cancelado.load()) return Erro::Cancelado{};
    if (fora) return Erro::Adb{texto_da_falha_do_celular(*presenca.fora())};
    return std::optional<std::string>();
  };
  const auto fabricante = TENTAR(propriedade("ro.product.manufacturer"));
  const auto modelo = TENTAR(propriedade("ro.product.model"));
  const auto versao = TENTAR(propriedade("ro.build.version.release"));

  Analise analise;
  analise.fonte = InfoFonte{TipoFonte::Android, nome_do_aparelho(fabricante, modelo),
                            versao ? std::optional<std::string>("Android " + *versao) : std::nullopt, std::nullopt,
                            serial};
  Percurso percurso(endereco, serial, cancelado, lendo, analise, presenca);
  TENTAR(percurso.abrir());
  for (const RaizAndroid& r : RAIZES_ANDROID) TENTAR(percurso.raiz(r));
  percurso.avisar();

  // Once the phone is gone (the walk, or a content answer, found it so), the steps left get
  // their warnings without asking it, and what was found is answered.
  const IndiceContatos indice = TENTAR(extrair_contatos_android(analise, endereco, serial, lendo, presenca, parar));
  TENTAR(extrair_mensagens_android(analise, endereco, serial, lendo, indice, presenca, parar));
  TENTAR(extrair_chamadas_android(analise, endereco, serial, lendo, presenca, parar));
  for (const Arquivo& a : analise.arquivos) {
    if (a.categoria == Categoria::Whatsapp) {
      analise.avisos.push_back({"whatsapp", traduzir("aviso-android-whatsapp")});
      break;
    }
  }
  percurso.encerrar();

  bool tem_sha256sum = false;
  if (!presenca.fora()) {
    const auto sha = adb_executar(endereco, serial, "command -v sha256sum", parar);
    if (!sha.ok() && cancelada(sha.erro())) return Erro::Cancelado{};
    tem_sha256sum = sha.ok() && !e_branco(sha.valor());
  }
  auto fonte = std::make_unique<FonteAndroid>(serial, endereco, tem_sha256sum);
  if (presenca.fora()) fonte->celular_visto_fora();
  return FonteAberta{std::move(analise), std::move(fonte)};
}

}  // namespace pelorin
