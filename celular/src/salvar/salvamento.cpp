/*
 * Keeps the state of one save while copies finish in the background. Copies enter through
 * enviar_copia and their results are applied one by one by concluir_primeira, which alone turns
 * them into listed files, totals or problems. Whatever else lists or notes something calls
 * concluir_copias first, so the record follows the order of the work. A second thread may be
 * creating the next file ahead; it uses nomes_, so other users reach the names through nomes(),
 * which first waits for that file and undoes it.
 */
#include "celular/src/salvar/salvamento.hpp"

#include <cassert>
#include <condition_variable>
#include <mutex>

#include "celular/src/comum/soma_saturada.hpp"
#include "celular/src/salvar/acabamento.hpp"
#include "celular/src/salvar/ajuda_da_copia.hpp"
#include "celular/src/salvar/arquivo_novo.hpp"
#include "celular/src/salvar/copia_conferida.hpp"
#include "celular/src/salvar/datas_locais.hpp"
#include "nucleo/src/hash/sha256.hpp"
#include "nucleo/src/idioma/traduzir.hpp"
#include "nucleo/src/texto/utf8.hpp"

namespace pelorin {

namespace fs = std::filesystem;

ErroEs erro_fora_da_pasta() {
  return ErroEs::de_texto(TipoErroEs::Outro, "caminho fora da pasta do salvamento");
}

Salvamento::Salvamento(fs::path pasta, Fonte& fonte, fs::path relatorio, std::string aparelho, std::uint64_t total)
    : fonte_(&fonte), total_(total), copias_(std::make_unique<CopiasEmAcabamento>()) {
  r_.pasta = std::move(pasta);
  r_.relatorio = std::move(relatorio);
  r_.aparelho = std::move(aparelho);
  r_.inicio = agora_local();
}

// A file being created ahead on the creating thread. `criado` and `pronta` are written there
// and read once `pronta` is seen under the mutex.
struct Salvamento::CriacaoAdiantada {
  // Compared by address in tomar_criacao, so the Arquivo must stay in place until the file is
  // taken or undone.
  const Arquivo* arquivo = nullptr;
  fs::path pasta;
  std::mutex m;
  std::condition_variable feita;
  bool pronta = false;
  std::optional<Resultado<ArquivoNovo, ErroEs>> criado;

  void esperar() {
    // Returns at once if the file was made before the wait began, because the condition is tested
    // first.
    std::unique_lock t(m);
    feita.wait(t, [&] { return pronta; });
  }
};

// Defaulted here and not in the header, where the types held by the unique_ptr members are only
// declared.
Salvamento::Salvamento(Salvamento&&) noexcept = default;
Salvamento& Salvamento::operator=(Salvamento&&) noexcept = default;
// Must run before the members go: the creating thread works on nomes_, and a file nobody took
// would stay in the folder.
Salvamento::~Salvamento() { desfazer_criacao(); }

NomesLivres& Salvamento::nomes() {
  desfazer_criacao();
  return nomes_;
}

void Salvamento::adiantar_criacao(const Arquivo& arquivo, fs::path pasta) {
  desfazer_criacao();
  if (!criador_) criador_ = std::make_unique<FilaDeTrabalho>();
  adiantada_ = std::make_shared<CriacaoAdiantada>();
  adiantada_->arquivo = &arquivo;
  adiantada_->pasta = std::move(pasta);
  // The creating thread holds its own share: the save may take the result and drop its
  // share as soon as `pronta` is seen, while this thread is still leaving notify_all.
  criador_->enviar([a = adiantada_, base = r_.pasta, nomes = &nomes_, e = encerramento_] {
    auto criado = criar_copia(base, *nomes, *a->arquivo, a->pasta);
    if (criado && e) e->em_curso(criado.valor().caminho());
    {
      std::lock_guard t(a->m);
      a->criado = std::move(criado);
      a->pronta = true;
    }
    a->feita.notify_all();
  });
}

std::optional<ArquivoNovo> Salvamento::tomar_criacao(const Arquivo& arquivo, const fs::path& pasta) {
  if (!adiantada_) return std::nullopt;
  adiantada_->esperar();
  // A failed creation is treated like a mismatch: the caller gets none, as if nothing had been
  // made ahead.
  if (adiantada_->arquivo != &arquivo || adiantada_->pasta != pasta || !*adiantada_->criado) {
    desfazer_criacao();
    return std::nullopt;
  }
  ArquivoNovo arquivo_novo = std::move(*adiantada_->criado).valor();
  adiantada_.reset();
  return arquivo_novo;
}

void Salvamento::desfazer_criacao() {
  if (!adiantada_) return;
  adiantada_->esperar();
  // Emptying adiantada_ first makes a repeated call return at once.
  std::shared_ptr<CriacaoAdiantada> a = std::move(adiantada_);
  if (!*a->criado) return;  // nothing was created
  ArquivoNovo arquivo = std::move(*a->criado).valor();
  (void)arquivo.fechar();
  std::error_code ec;
  fs::remove(arquivo.caminho(), ec);
  fora_de_curso(arquivo.caminho());
  // Uses nomes_ directly, since nomes() would call back into this function; the thread is done
  // with the names by now.
  nomes_.liberado(arquivo.caminho());
}

const std::atomic<bool>* Salvamento::sinal_de_interrupcao() const noexcept {
  return encerramento_ ? &encerramento_->pedido() : nullptr;
}

bool Salvamento::interrompido() const noexcept { return encerramento_ && encerramento_->pedido().load(); }

void Salvamento::em_curso(const fs::path& caminho) {
  if (encerramento_) encerramento_->em_curso(caminho);
}

void Salvamento::fora_de_curso(const fs::path& caminho) {
  if (encerramento_) encerramento_->fora_de_curso(caminho);
}

void Salvamento::descartar(ArquivoNovo& arquivo) {
  (void)arquivo.fechar();
  std::error_code ec;
  fs::remove(arquivo.caminho(), ec);
  fora_de_curso(arquivo.caminho());
  nomes().liberado(arquivo.caminho());
}

void Salvamento::avancar(std::uint64_t n) {
  feitos_ += n;
  assert(feitos_ <= total_);
}

void Salvamento::listar(ArquivoSalvo arquivo) {
  concluir_copias();
  r_.arquivos.push_back(std::move(arquivo));
}

void Salvamento::anotar_problema(std::string_view item, std::string_view motivo) {
  concluir_copias();
  r_.problemas.push_back({std::string(item), std::string(motivo)});
}

void Salvamento::terminar() {
  concluir_copias();
  r_.fim = agora_local();
}

RegistroSalvamento Salvamento::entregar() && {
  concluir_copias();
  return std::move(r_);
}

AjudaDaCopia& Salvamento::ajuda_da_copia() {
  if (!ajuda_) ajuda_ = std::make_unique<AjudaDaCopia>();
  return *ajuda_;
}

void Salvamento::enviar_copia(ArquivoNovo arquivo, Data data, CopiaPendente copia) {
  // Counted before `copia` is moved away on the next line; concluir_primeira takes the bytes back
  // if the flush fails.
  bytes_ += copia.bytes;
  copias_->enviar(std::move(arquivo), data, std::move(copia));
  while (copias_->cheia()) concluir_primeira();
}

void Salvamento::concluir_copias() {
  while (copias_ && !copias_->vazia()) concluir_primeira();
}

void Salvamento::concluir_primeira() {
  auto [c, acabamento] = copias_->proxima();
  // A reference into `acabamento`, which must stay alive for the rest of the function.
  const fs::path& no_disco = acabamento->arquivo.caminho();
  // A failed copy leaves before the totals are touched, so it is neither listed nor able to create
  // an empty entry for its category.
  if (acabamento->falha) {
    std::error_code ec;
    fs::remove(no_disco, ec);
    nomes().liberado(no_disco);
    bytes_ -= c.bytes;
    r_.problemas.push_back({c.nome, traduzir("problema-gravacao-parou", {{"detalhe", acabamento->falha->texto()}})});
    return;
  }
  // The hash may still be in progress on another thread; both comparisons below need it, so it is
  // awaited first.
  if (c.resumo) c.escrito = c.resumo->esperar();
  const std::string caminho = caminho_relativo(r_.pasta, no_disco);
  // A mismatch is noted but the file is kept, counted and listed all the same.
  if (!acabamento->relido || *acabamento->relido != c.escrito) {
    r_.problemas.push_back({caminho, traduzir("problema-sha-gravado")});
  }
  bool conferido = false;
  // When the source gave no SHA-256, the file is listed as not confirmed at the source and no
  // problem is noted.
  if (c.na_origem) {
    conferido = *c.na_origem == c.escrito;
    if (!conferido) r_.problemas.push_back({caminho, traduzir("problema-sha-origem")});
  }
  TotaisCategoria& t = r_.por_categoria[c.categoria];
  t.arquivos += 1;
  t.bytes = soma_saturada(t.bytes, c.bytes);
  r_.arquivos.push_back({caminho, c.bytes, c.escrito, conferido});
  // Called last, so the callback finds the file already in the record.
  if (c.ao_listar) c.ao_listar(no_disco);
}

Resultado<fs::path, ErroEs> Salvamento::gravar_texto(const fs::path& caminho, std::string_view conteudo) {
  // Pending copies go first, so this file is listed after them.
  concluir_copias();
  const fs::path pasta_do_arquivo = caminho.parent_path();
  if (!dentro_da_pasta(r_.pasta, pasta_do_arquivo)) return erro_fora_da_pasta();
  ArquivoNovo arquivo =
      TENTAR(criar_arquivo_unico(pasta_do_arquivo, utf8_com_substituicao(caminho.filename().native()), &nomes()));
  Resultado<void, ErroEs> gravado = arquivo.escrever_tudo(conteudo);
  // The flush needs the file still open, so it comes before the close; a failure in any of the
  // three steps skips the rest and discards the file.
  if (gravado) gravado = arquivo.sincronizar();
  if (gravado) gravado = arquivo.fechar();
  if (!gravado) {
    descartar(arquivo);
    return std::move(gravado).erro();
  }
  // Generated text has no counterpart at the source, hence the false, and it adds nothing to the
  // category totals or to bytes_.
  r_.arquivos.push_back({caminho_relativo(r_.pasta, arquivo.caminho()), conteudo.size(), sha256_hex(conteudo), false});
  return arquivo.caminho();
}

}  // namespace pelorin
