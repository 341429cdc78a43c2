#include "celular/src/android/analisar_android.hpp"

#include <memory>
#include <unordered_set>
#include <vector>

#include "celular/src/android/conteudo/dados_android.hpp"
#include "celular/src/android/fonte_android.hpp"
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

// The walk of one analysis: its sync session (reopened after a failure) and what it found.
class Percurso {
 public:
  Percurso(const EnderecoAdb& e, const std::string& serial, const std::atomic<bool>& cancelado, const AoLer& lendo,
           Analise& analise)
      : endereco_(e), serial_(serial), cancelado_(cancelado), lendo_(lendo), analise_(analise) {}

  Resultado<void, Erro> abrir() {
    auto s = SessaoSync::abrir(endereco_, serial_);
    if (!s.ok()) return Erro::Adb{s.erro().texto()};
    sessao_.emplace(std::move(s).valor());
    return {};
  }

  // The session broke in the middle of a reply: drop it and open another at once.
  Resultado<void, Erro> recomecar() {
    sessao_.reset();  // QUIT and close
    return abrir();
  }

  Resultado<void, Erro> raiz(const RaizAndroid& r) {
    if (cancelado_.load()) return Erro::Cancelado{};
    const std::string pasta(r.pasta);
    auto modo = stat(pasta);
    if (!modo.ok()) return recomecar();
    if (!e_pasta_sync(modo.valor())) return {};
    return percorrer(pasta, pasta, r.categoria, 0);
  }

  void encerrar() { sessao_.reset(); }

 private:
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
    for (;;) {
      const IdSync id = TENTAR(sessao_->ler_id());
      if (id == SYNC_DONE) {
        TENTAR(sessao_->pular(16));
        return entradas;
      }
      if (id == SYNC_FAIL) return sessao_->ler_falha();
      if (id != SYNC_DENT) return erro_resposta_inesperada();
      Entrada e;
      e.modo = TENTAR(sessao_->ler_u32());
      e.tamanho = TENTAR(sessao_->ler_u32());
      e.mtime = TENTAR(sessao_->ler_u32());
      const std::uint32_t n = TENTAR(sessao_->ler_u32());
      if (n > MAIOR_TEXTO_SYNC) return erro_resposta_invalida();
      e.nome.resize(n);
      TENTAR(sessao_->ler_exato(e.nome.data(), n));
      if (e.nome == "." || e.nome == "..") continue;
      entradas.push_back(std::move(e));
    }
  }

  Resultado<void, Erro> percorrer(const std::string& raiz, const std::string& pasta, Categoria categoria,
                                  int profundidade) {
    if (profundidade >= PROFUNDIDADE_MAXIMA) return {};
    if (cancelado_.load()) return Erro::Cancelado{};
    lendo_(utf8_com_substituicao(pasta));
    auto lista = listar(pasta);
    if (!lista.ok()) return recomecar();  // this folder gives nothing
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
  std::optional<SessaoSync> sessao_;
  std::unordered_set<std::string> vistos_;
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
  const auto fabricante = adb_ler_propriedade(endereco, serial, "ro.product.manufacturer");
  const auto modelo = adb_ler_propriedade(endereco, serial, "ro.product.model");
  const auto versao = adb_ler_propriedade(endereco, serial, "ro.build.version.release");

  Analise analise;
  analise.fonte = InfoFonte{TipoFonte::Android, nome_do_aparelho(fabricante, modelo),
                            versao ? std::optional<std::string>("Android " + *versao) : std::nullopt, std::nullopt,
                            serial};
  Percurso percurso(endereco, serial, cancelado, lendo, analise);
  TENTAR(percurso.abrir());
  for (const RaizAndroid& r : RAIZES_ANDROID) TENTAR(percurso.raiz(r));

  const IndiceContatos indice = extrair_contatos_android(analise, endereco, serial, lendo);
  extrair_mensagens_android(analise, endereco, serial, lendo, indice);
  extrair_chamadas_android(analise, endereco, serial, lendo);
  for (const Arquivo& a : analise.arquivos) {
    if (a.categoria == Categoria::Whatsapp) {
      analise.avisos.push_back({"whatsapp", traduzir("aviso-android-whatsapp")});
      break;
    }
  }
  percurso.encerrar();

  const auto sha = adb_executar(endereco, serial, "command -v sha256sum");
  const bool tem_sha256sum = sha.ok() && !e_branco(sha.valor());
  return FonteAberta{std::move(analise), std::make_unique<FonteAndroid>(serial, endereco, tem_sha256sum)};
}

}  // namespace pelorin
