#include "celular/src/salvar/tarefa_salvar.hpp"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <functional>

#include "celular/src/comum/soma_saturada.hpp"
#include "celular/src/salvar/arquivo_novo.hpp"
#include "celular/src/salvar/contatos_e_chamadas.hpp"
#include "celular/src/salvar/copia_conferida.hpp"
#include "celular/src/salvar/datas_locais.hpp"
#include "celular/src/salvar/nomes_de_arquivo.hpp"
#include "celular/src/salvar/paginas_de_conversa.hpp"
#include "celular/src/salvar/relatorio_html.hpp"
#include "celular/src/salvar/relatorio_json.hpp"
#include "nucleo/src/arquivos/nomes.hpp"
#include "nucleo/src/hash/sha256.hpp"
#include "nucleo/src/idioma/traduzir.hpp"
#include "nucleo/src/texto/utf8.hpp"

namespace pelorin {

namespace fs = std::filesystem;

std::vector<ItemASalvar> itens_a_salvar(const Analise& analise, const std::vector<Categoria>& categorias) {
  std::vector<ItemASalvar> itens;
  for (const Categoria c : CATEGORIAS) {
    if (std::find(categorias.begin(), categorias.end(), c) == categorias.end()) continue;
    if (c == Categoria::Contatos) {
      for (std::size_t i = 0; i < analise.contatos.size(); ++i) itens.push_back({ItemASalvar::Tipo::Contato, i});
    } else if (c == Categoria::Chamadas) {
      for (std::size_t i = 0; i < analise.chamadas.size(); ++i) itens.push_back({ItemASalvar::Tipo::Chamada, i});
    } else {
      for (std::size_t i = 0; i < analise.conversas.size(); ++i)
        if (analise.conversas[i].categoria == c) itens.push_back({ItemASalvar::Tipo::Conversa, i});
      for (std::size_t i = 0; i < analise.arquivos.size(); ++i) {
        const Arquivo& a = analise.arquivos[i];
        if (a.categoria == c && !a.anexo) itens.push_back({ItemASalvar::Tipo::Arquivo, i});
      }
    }
  }
  return itens;
}

namespace {

std::uint64_t referencias_de_anexos(const Conversa& conversa) {
  std::uint64_t n = 0;
  for (const Mensagem& m : conversa.mensagens) n += m.anexos.size();
  return n;
}

// The save in progress, with what its steps share. Invariants:
//  1. every finished entry and attachment reference advances the save, so that `feitos`
//     equals `total` after the loop whatever failed;
//  2. the callback is called only from `avisar`, before each file item and conversation,
//     and once after the loop.
class Execucao {
 public:
  Execucao(const Analise& analise, Salvamento& s, const std::atomic<bool>& cancelado, const AoSalvar& ao_salvar)
      : analise_(analise), s_(s), cancelado_(cancelado), ao_salvar_(ao_salvar) {}

  Resultado<void, Erro> rodar(const std::vector<ItemASalvar>& itens);

 private:
  fs::path pasta_da_categoria(Categoria c) const { return s_.registro().pasta / componente_de_pasta(nome(c)); }
  void avisar() {
    if (ao_salvar_) ao_salvar_(s_.andamento());
  }
  // The user's cancel, or the program's end.
  bool cancelou() const { return cancelado_.load() || s_.interrompido(); }

  // The save ends cancelled: the file made ahead for the next item goes.
  Resultado<void, Erro> cancelar() {
    s_.desfazer_criacao();
    return Erro::Cancelado{};
  }

  fs::path pasta_do_arquivo(const Arquivo& arquivo) const;
  // `proxima`: the file item that comes next in the work list, if any. False when the cancel
  // or the program's end stopped the copy.
  bool salvar_arquivo(const Arquivo& arquivo, const Arquivo* proxima);
  Resultado<void, Erro> salvar_conversa(const Conversa& conversa);
  void gravar_indices();
  void gravar_contatos();
  void gravar_chamadas();

  const Analise& analise_;
  Salvamento& s_;
  const std::atomic<bool>& cancelado_;
  const AoSalvar& ao_salvar_;
  std::map<Categoria, std::vector<EntradaIndice>> indices_;
  std::uint64_t contatos_tomados_ = 0;
  std::uint64_t chamadas_tomadas_ = 0;
};

fs::path Execucao::pasta_do_arquivo(const Arquivo& arquivo) const {
  fs::path pasta = pasta_da_categoria(arquivo.categoria);
  std::string_view resto = arquivo.pasta;
  while (!resto.empty()) {
    const std::size_t barra = resto.find('/');
    const std::string_view parte = resto.substr(0, barra);
    if (!parte.empty()) pasta /= componente_de_pasta(parte);
    if (barra == std::string_view::npos) break;
    resto.remove_prefix(barra + 1);
  }
  return pasta;
}

bool Execucao::salvar_arquivo(const Arquivo& arquivo, const Arquivo* proxima) {
  const fs::path pasta = pasta_do_arquivo(arquivo);
  // The next item's file is created while this one is copied when it goes into the same
  // folder (which this copy makes exist): files are then created in the same order, under the
  // same names, and none is made in a folder that a cancelled save would not have made.
  std::optional<ProximaCopia> seguinte;
  if (proxima) {
    fs::path pasta_seguinte = pasta_do_arquivo(*proxima);
    if (pasta_seguinte == pasta) seguinte = ProximaCopia{proxima, std::move(pasta_seguinte)};
  }
  return copiar_e_conferir(
      s_, arquivo, pasta, [this, c = arquivo.categoria](const fs::path&) { s_.concluir_item(c); },
      seguinte ? &*seguinte : nullptr);
}

Resultado<void, Erro> Execucao::salvar_conversa(const Conversa& conversa) {
  const Categoria c = conversa.categoria;
  const fs::path pasta = pasta_da_categoria(c);
  const std::uint64_t referencias = referencias_de_anexos(conversa);
  // The page's name, its row in the index and its problems use the title it is saved under.
  const std::string titulo = titulo_salvo(conversa.titulo);

  auto criada = dentro_da_pasta(s_.registro().pasta, pasta)
                    ? criar_arquivo_unico(pasta, titulo + ".html", &s_.nomes())
                    : Resultado<ArquivoNovo, ErroEs>(erro_fora_da_pasta());
  if (!criada) {
    s_.anotar_problema(titulo, traduzir("problema-pagina-conversa", {{"detalhe", criada.erro().texto()}}));
    s_.avancar(1 + referencias);
    return {};
  }
  ArquivoNovo pagina = std::move(criada).valor();
  const fs::path caminho_da_pagina = pagina.caminho();
  s_.em_curso(caminho_da_pagina);
  // A cancelled save leaves no page: the attachments copied so far stay.
  auto desfazer_pagina = [&]() -> Resultado<void, Erro> {
    s_.concluir_copias();
    s_.descartar(pagina);
    return Erro::Cancelado{};
  };

  // The attachments go to a folder named after the page as created ("Maria (2)" for
  // "Maria (2).html"); a stem of "." or ".." would name the folder itself or its parent.
  std::string haste = utf8_com_substituicao(caminho_da_pagina.stem().native());
  if (haste.empty() || haste == "." || haste == "..") haste = traduzir("sem-nome");
  const fs::path pasta_de_anexos = pasta / componente_de_pasta(traduzir("pasta-anexos")) / haste;

  AnexosSalvos anexos_salvos;
  bool cortada = false;  // an attachment's copy was stopped by the cancel or the end
  for (const Mensagem& m : conversa.mensagens) {
    for (const std::uint64_t posicao : m.anexos) {
      if (cancelou()) return desfazer_pagina();
      if (posicao < analise_.arquivos.size()) {
        // A position referenced twice is copied twice; the page links the later copy.
        const bool inteira = copiar_e_conferir(s_, analise_.arquivos[posicao], pasta_de_anexos,
                                               [&anexos_salvos, &pasta, posicao](const fs::path& copia) {
                                                 anexos_salvos[posicao] = {
                                                     caminho_relativo(pasta, copia),
                                                     utf8_com_substituicao(copia.filename().native())};
                                               });
        if (!inteira) cortada = true;
      }
      s_.avancar();
    }
  }
  // An attachment's copy was stopped by the program's end or the user's cancel: the page
  // would call it not saved.
  if (s_.interrompido() || cortada) return desfazer_pagina();
  s_.concluir_copias();

  const std::string texto = pagina_da_conversa(conversa, s_.registro().aparelho, anexos_salvos);
  Resultado<void, ErroEs> gravou = pagina.escrever_tudo(texto);
  if (gravou) gravou = pagina.sincronizar();
  if (auto fechou = pagina.fechar(); gravou && !fechou) gravou = std::move(fechou);
  if (!gravou) {
    // A page cut short (a full disk) would pass for the whole conversation: none is left.
    s_.descartar(pagina);
    s_.anotar_problema(titulo, traduzir("problema-gravar-conversa", {{"detalhe", gravou.erro().texto()}}));
  } else {
    s_.fora_de_curso(caminho_da_pagina);
    s_.listar({caminho_relativo(s_.registro().pasta, caminho_da_pagina), texto.size(), sha256_hex(texto), false});
    s_.concluir_item(c);
    indices_[c].push_back({titulo, caminho_relativo(pasta, caminho_da_pagina),
                           conversa.mensagens.size(), data_da_ultima_mensagem(conversa.mensagens)});
  }
  s_.avancar();
  return {};
}

void Execucao::gravar_indices() {
  for (const auto& [categoria, entradas] : indices_) {
    if (entradas.empty()) continue;
    const std::string texto = indice_de_conversas(categoria, s_.registro().aparelho, entradas);
    const fs::path caminho =
        pasta_da_categoria(categoria) / (limpar_nome(traduzir("arquivo-todas-conversas")) + ".html");
    if (auto r = s_.gravar_texto(caminho, texto); !r) {
      s_.anotar_problema(nome(categoria), traduzir("problema-indice", {{"detalhe", r.erro().texto()}}));
    }
  }
}

// Every contact entry of the work list is taken before the files are written (a
// cancellation ends the whole save), so the contacts taken are the analysis's whole list.
void Execucao::gravar_contatos() {
  if (contatos_tomados_ == 0) return;
  const std::vector<Contato>& lista = analise_.contatos;
  const fs::path pasta = pasta_da_categoria(Categoria::Contatos);
  const std::string base = limpar_nome(traduzir("arquivo-contatos"));
  auto r = s_.gravar_texto(pasta / (base + ".vcf"), contatos_vcf(lista));
  if (r) r = s_.gravar_texto(pasta / (base + ".csv"), contatos_csv(lista));
  if (r) {
    s_.concluir_item(Categoria::Contatos, lista.size());
  } else {
    s_.anotar_problema(nome(Categoria::Contatos), traduzir("problema-contatos", {{"detalhe", r.erro().texto()}}));
  }
}

void Execucao::gravar_chamadas() {
  if (chamadas_tomadas_ == 0) return;
  const std::vector<Chamada>& lista = analise_.chamadas;
  const fs::path caminho =
      pasta_da_categoria(Categoria::Chamadas) / (limpar_nome(traduzir("arquivo-chamadas")) + ".csv");
  if (auto r = s_.gravar_texto(caminho, chamadas_csv(lista)); r) {
    s_.concluir_item(Categoria::Chamadas, lista.size());
  } else {
    s_.anotar_problema(nome(Categoria::Chamadas), traduzir("problema-chamadas", {{"detalhe", r.erro().texto()}}));
  }
}

Resultado<void, Erro> Execucao::rodar(const std::vector<ItemASalvar>& itens) {
  for (std::size_t i = 0; i < itens.size(); ++i) {
    const ItemASalvar& item = itens[i];
    if (cancelou()) return cancelar();
    switch (item.tipo) {
      case ItemASalvar::Tipo::Arquivo: {
        const Arquivo& arquivo = analise_.arquivos[item.posicao];
        const bool seguinte = i + 1 < itens.size() && itens[i + 1].tipo == ItemASalvar::Tipo::Arquivo;
        s_.trabalhar_em(arquivo.nome);
        avisar();
        const bool inteira = salvar_arquivo(arquivo, seguinte ? &analise_.arquivos[itens[i + 1].posicao] : nullptr);
        s_.avancar();
        // A copy stopped by the cancel ends the save there, also when it was the last entry:
        // the save is not finished without it.
        if (!inteira) return cancelar();
        break;
      }
      case ItemASalvar::Tipo::Conversa: {
        const Conversa& conversa = analise_.conversas[item.posicao];
        s_.trabalhar_em(conversa.titulo);
        avisar();
        TENTAR(salvar_conversa(conversa));
        break;
      }
      case ItemASalvar::Tipo::Contato:
        ++contatos_tomados_;
        s_.avancar();
        break;
      case ItemASalvar::Tipo::Chamada:
        ++chamadas_tomadas_;
        s_.avancar();
        break;
    }
  }
  s_.concluir_copias();
  avisar();
  gravar_indices();
  gravar_contatos();
  gravar_chamadas();
  return {};
}

// Removes `pasta` and the folders below it that hold nothing else, deepest first. Only
// folders are removed, with rmdir: one that holds a file (or cannot be read) stays, and so do
// the folders above it. Answers whether `pasta` went. Never fails.
bool remover_pastas_vazias(const fs::path& pasta) {
  bool vazia = true;
  std::error_code ec;
  for (fs::directory_iterator it(pasta, ec), fim; !ec && it != fim; it.increment(ec)) {
    std::error_code tipo;
    const bool e_pasta = it->symlink_status(tipo).type() == fs::file_type::directory;
    if (!e_pasta || !remover_pastas_vazias(it->path())) vazia = false;
  }
  return !ec && vazia && ::rmdir(pasta.c_str()) == 0;
}

// The save into `pasta`, made already: its work list, then the record and the report.
Resultado<RegistroSalvamento, Erro> salvar_na_pasta(const Analise& analise, Fonte& fonte, const PedidoSalvar& pedido,
                                                   const fs::path& pasta, const std::string& aparelho,
                                                   const std::atomic<bool>& cancelado, const AoSalvar& ao_salvar,
                                                   Encerramento* encerramento) {
  const std::vector<ItemASalvar> itens = itens_a_salvar(analise, pedido.categorias);
  std::uint64_t total = itens.size();
  for (const ItemASalvar& item : itens)
    if (item.tipo == ItemASalvar::Tipo::Conversa) total += referencias_de_anexos(analise.conversas[item.posicao]);

  fonte.comecar_trabalho();  // what a job before learnt of the source is not this save's
  Salvamento s(pasta, fonte, pasta / (limpar_nome(traduzir("arquivo-relatorio")) + ".html"), aparelho, total);
  s.acompanhar(encerramento);
  s.cancelar_com(&cancelado);
  // The source's waits ask the save whether to stop, while it runs and no longer.
  struct Vigia {
    Fonte& fonte;
    ~Vigia() { fonte.vigiar({}); }
  } vigia{fonte};
  fonte.vigiar([&s] { return s.deve_parar(); });
  Execucao execucao(analise, s, cancelado, ao_salvar);
  TENTAR(execucao.rodar(itens));
  s.terminar();

  // The record and the report are the last files; a failure to write either is told to the
  // user, so that a save cut short by a full disk never reads as a complete one.
  const RegistroSalvamento& r = s.registro();
  if (auto gravado = gravar_relatorio_json(r); !gravado)
    s.anotar_problema(NOME_DO_REGISTRO, traduzir("problema-relatorio", {{"detalhe", gravado.erro().texto()}}));
  auto gravado = dentro_da_pasta(r.pasta, r.relatorio.parent_path())
                     ? gravar_substituindo(r.relatorio, relatorio_html(r, analise))
                     : Resultado<void, ErroEs>(erro_fora_da_pasta());
  if (!gravado) {
    s.anotar_problema(utf8_com_substituicao(r.relatorio.filename().native()),
                      traduzir("problema-relatorio", {{"detalhe", gravado.erro().texto()}}));
  }
  return std::move(s).entregar();
}

}  // namespace

Resultado<RegistroSalvamento, Erro> salvar_categorias(const Analise& analise, Fonte& fonte, const PedidoSalvar& pedido,
                                                      const std::atomic<bool>& cancelado, const AoSalvar& ao_salvar,
                                                      Encerramento* encerramento) {
  // Counted from before anything is made until everything it began is removed (declared
  // first, so destroyed after the Salvamento).
  const std::optional<Encerramento::Vez> vez = encerramento ? encerramento->comecar() : std::nullopt;
  // Cancelled before it began (the cancel came while it waited for the source), or the
  // program is ending: nothing is made, not even the destination.
  if (cancelado.load() || (encerramento && !vez)) return Erro::Cancelado{};
  const std::string aparelho = analise.fonte ? analise.fonte->aparelho : traduzir("celular");
  const std::string nome_da_pasta =
      limpar_nome(aparelho + " - " + formatar_local(std::time(nullptr), "%Y-%m-%d %Hh%M"));

  // A NUL would cut the path short: the folders would be made elsewhere than asked.
  if (pedido.destino.find('\0') != std::string::npos)
    return ErroEs::de_texto(TipoErroEs::Outro, traduzir("pasta-destino-invalida"));
  const fs::path destino(pedido.destino);
  std::error_code ec;
  fs::create_directories(destino, ec);
  if (ec) return ErroEs::do_sistema(ec.value());
  const std::optional<fs::path> pasta = caminho_unico_que_cabe(destino, nome_da_pasta, "");
  if (!pasta) return erro_nomes_repetidos();
  if (::mkdir(pasta->c_str(), 0777) != 0) return ErroEs::do_errno();

  auto salvo = salvar_na_pasta(analise, fonte, pedido, *pasta, aparelho, cancelado, ao_salvar, encerramento);
  // Its one failure is a cancel (or the program's end). Once the Salvamento has removed what
  // it had begun, no folder that holds nothing is left: the save folder goes too when nothing
  // was kept in it (the cancel came before the first entry, or during the first copy).
  if (!salvo) remover_pastas_vazias(*pasta);
  return salvo;
}

Resultado<ResultadoSalvar, std::string> tarefa_salvar(Progresso& progresso, std::shared_ptr<SlotAberta> aberta,
                                                      std::shared_ptr<std::atomic<bool>> cancelado,
                                                      PedidoSalvar pedido, Relogio relogio,
                                                      std::shared_ptr<Encerramento> encerramento) {
  // Declared first: the source lives at least as long as the save reads it, also when it is
  // closed or replaced meanwhile.
  auto compartilhada = aberta->compartilhar();
  if (!compartilhada) return std::string(TEXTO_TRAVA_QUEBRADA);
  const std::shared_ptr<FonteCompartilhada> f = std::move(compartilhada).valor();
  if (!f || !f->tem_fonte()) return traduzir("app-nada-aberto");
  // Waits for a thumbnail or another save that reads the source; a cancel or the program's
  // end stops the wait, with nothing made.
  auto leitura = f->ler([&cancelado, &encerramento] {
    return cancelado->load() || (encerramento && encerramento->pedido().load());
  });
  if (!leitura) return f->quebrada() ? std::string(TEXTO_TRAVA_QUEBRADA) : texto(Erro(Erro::Cancelado{}));

  EmissorSalvando emissor(progresso, std::move(relogio));
  const AoSalvar ao_salvar = [&emissor](const AndamentoSalvar& a) { emissor(a); };
  auto salvo = salvar_categorias(f->analise(), leitura->fonte(), pedido, *cancelado, ao_salvar, encerramento.get());
  if (!salvo) return texto(salvo.erro());

  const RegistroSalvamento& s = salvo.valor();
  ResultadoSalvar r;
  r.pasta = utf8_com_substituicao(s.pasta.native());
  r.relatorio = utf8_com_substituicao(s.relatorio.native());
  for (const auto& [categoria, t] : s.por_categoria) {
    r.itens += t.itens;
    r.bytes = soma_saturada(r.bytes, t.bytes);
  }
  r.arquivos = s.arquivos.size();
  r.problemas = s.problemas;
  return r;
}

}  // namespace pelorin
