#include "celular/src/salvar/salvamento.hpp"

#include "celular/src/salvar/acabamento.hpp"
#include "celular/src/salvar/arquivo_novo.hpp"
#include "nucleo/src/hash/sha256.hpp"
#include "nucleo/src/idioma/traduzir.hpp"
#include "nucleo/src/texto/utf8.hpp"

namespace pelorin {

namespace fs = std::filesystem;

namespace {

// Copies finished at the same time: enough for the file system to group their flushes.
constexpr std::size_t FIOS_DE_ACABAMENTO = 8;
// Copies written but not yet applied, at most (each holds an open file).
constexpr std::size_t JANELA_DE_COPIAS = 32;

}  // namespace

ErroEs erro_fora_da_pasta() {
  return ErroEs::de_texto(TipoErroEs::Outro, "caminho fora da pasta do salvamento");
}

Salvamento::Salvamento(fs::path pasta, Fonte& fonte) : pasta(std::move(pasta)), fonte_(&fonte) {}

Salvamento::Salvamento(Salvamento&& o) noexcept : fonte_(o.fonte_) { *this = std::move(o); }

Salvamento& Salvamento::operator=(Salvamento&& o) noexcept {
  if (this == &o) return *this;
  abandonar_copias();
  pasta = std::move(o.pasta);
  relatorio = std::move(o.relatorio);
  aparelho = std::move(o.aparelho);
  inicio = std::move(o.inicio);
  fim = std::move(o.fim);
  arquivos = std::move(o.arquivos);
  problemas = std::move(o.problemas);
  por_categoria = std::move(o.por_categoria);
  atual = std::move(o.atual);
  feitos = o.feitos;
  total = o.total;
  bytes = o.bytes;
  fonte_ = o.fonte_;
  escrita_ = std::move(o.escrita_);
  pendentes_ = std::move(o.pendentes_);
  o.pendentes_.clear();
  acabadores_ = std::move(o.acabadores_);
  return *this;
}

Salvamento::~Salvamento() { abandonar_copias(); }

void Salvamento::abandonar_copias() noexcept {
  // The save ended early (cancelled): the files stay as written; nothing is listed any more.
  for (CopiaPendente& c : pendentes_) {
    acabadores_->esperar(*c.acabamento);
    if (c.acabamento->falha) {
      std::error_code ec;
      fs::remove(c.acabamento->arquivo.caminho(), ec);
    }
  }
  pendentes_.clear();
}

std::vector<char>& Salvamento::buffer_de_escrita() {
  if (escrita_.empty()) escrita_.resize(std::size_t{1} << 20);
  return escrita_;
}

void Salvamento::anotar_problema(std::string_view item, std::string_view motivo) {
  concluir_copias();
  problemas.push_back({std::string(item), std::string(motivo)});
}

void Salvamento::enviar_copia(ArquivoNovo arquivo, Data data, CopiaPendente copia) {
  if (!acabadores_) acabadores_ = std::make_unique<Acabadores>(FIOS_DE_ACABAMENTO);
  copia.acabamento = acabadores_->enviar(std::move(arquivo), data);
  pendentes_.push_back(std::move(copia));
  while (pendentes_.size() > JANELA_DE_COPIAS) concluir_primeira();
}

void Salvamento::concluir_copias() {
  while (!pendentes_.empty()) concluir_primeira();
}

void Salvamento::concluir_primeira() {
  CopiaPendente c = std::move(pendentes_.front());
  pendentes_.pop_front();
  acabadores_->esperar(*c.acabamento);
  const fs::path& no_disco = c.acabamento->arquivo.caminho();
  if (c.acabamento->falha) {
    std::error_code ec;
    fs::remove(no_disco, ec);
    bytes -= c.bytes;
    problemas.push_back({c.nome, traduzir("problema-gravacao-parou", {{"detalhe", c.acabamento->falha->texto()}})});
    return;
  }
  const std::string caminho = caminho_relativo(pasta, no_disco);
  if (!c.acabamento->relido || *c.acabamento->relido != c.escrito) {
    problemas.push_back({caminho, traduzir("problema-sha-gravado")});
  }
  bool conferido = false;
  if (c.na_origem) {
    conferido = *c.na_origem == c.escrito;
    if (!conferido) problemas.push_back({caminho, traduzir("problema-sha-origem")});
  }
  TotaisCategoria& t = totais(c.categoria);
  t.arquivos += 1;
  t.bytes += c.bytes;
  arquivos.push_back({caminho, c.bytes, c.escrito, conferido});
  if (c.ao_listar) c.ao_listar(no_disco);
}

Resultado<fs::path, ErroEs> Salvamento::gravar_texto(const fs::path& caminho, std::string_view conteudo) {
  concluir_copias();
  const fs::path pasta_do_arquivo = caminho.parent_path();
  if (!dentro_da_pasta(pasta, pasta_do_arquivo)) return erro_fora_da_pasta();
  ArquivoNovo arquivo =
      TENTAR(criar_arquivo_unico(pasta_do_arquivo, utf8_com_substituicao(caminho.filename().native())));
  TENTAR(arquivo.escrever_tudo(conteudo));
  TENTAR(arquivo.sincronizar());
  TENTAR(arquivo.fechar());
  arquivos.push_back({caminho_relativo(pasta, arquivo.caminho()), conteudo.size(), sha256_hex(conteudo), false});
  return arquivo.caminho();
}

}  // namespace pelorin
