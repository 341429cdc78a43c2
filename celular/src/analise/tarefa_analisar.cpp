#include "celular/src/analise/tarefa_analisar.hpp"

#include <array>

#include "celular/src/pasta/varrer_pasta.hpp"
#include "nucleo/src/idioma/traduzir.hpp"

namespace pelorin {
namespace {

// What a road not built into this version answers, in the current language.
ErroComCodigo indisponivel(const Escolha::Iphone&) { return {"outro", traduzir("app-sem-iphone")}; }
ErroComCodigo indisponivel(const Escolha::Android&) { return {"outro", traduzir("app-sem-android")}; }

}  // namespace

std::vector<LinhaResumo> resumir_analise(const Analise& analise) {
  struct Contas {
    bool presente = false;
    std::uint64_t itens = 0, arquivos = 0, bytes = 0, apagados = 0;
  };
  std::array<Contas, CATEGORIAS.size()> contas{};
  auto de = [&](Categoria c) -> Contas& {
    Contas& k = contas[static_cast<std::size_t>(c)];
    k.presente = true;
    return k;
  };
  for (const Arquivo& a : analise.arquivos) {
    Contas& k = de(a.categoria);
    if (!a.anexo) ++k.itens;
    ++k.arquivos;
    k.bytes += a.tamanho;
    if (a.apagado) ++k.apagados;
  }
  for (const Conversa& c : analise.conversas) ++de(c.categoria).itens;
  if (!analise.contatos.empty()) de(Categoria::Contatos).itens += analise.contatos.size();
  if (!analise.chamadas.empty()) de(Categoria::Chamadas).itens += analise.chamadas.size();

  std::vector<LinhaResumo> linhas;
  for (Categoria c : CATEGORIAS) {
    const Contas& k = contas[static_cast<std::size_t>(c)];
    if (k.presente) linhas.push_back({c, nome(c), k.itens, k.arquivos, k.bytes, k.apagados});
  }
  return linhas;
}

Resultado<void, Erro> guardar_fonte_aberta(SlotAberta& aberta, FonteAberta nova) {
  auto guarda = aberta.travar();
  if (!guarda) return Erro::Formato{std::string(TEXTO_TRAVA_QUEBRADA)};  // `nova` dies here
  **guarda = std::nullopt;  // the previous source is destroyed under the lock
  **guarda = std::move(nova);
  return {};
}

Resultado<RespostaAnalise, ErroComCodigo> tarefa_analisar(CanalEventos& canal, Escolha escolha,
                                                          std::shared_ptr<SlotAberta> aberta,
                                                          std::shared_ptr<std::atomic<bool>> cancelado,
                                                          Relogio relogio) {
  EmissorLendo lendo(canal, std::move(relogio));
  const AoLer andamento = [&lendo](std::string_view texto) { lendo(texto); };

  // Each road gives the Analise with its Fonte, or the Erro that ends the job.
  if (auto* iphone = std::get_if<Escolha::Iphone>(&escolha.v)) return indisponivel(*iphone);
  if (auto* android = std::get_if<Escolha::Android>(&escolha.v)) return indisponivel(*android);
  Resultado<FonteAberta, Erro> lido =
      varrer_pasta(std::get<Escolha::Pasta>(escolha.v).pasta, *cancelado, andamento);
  if (!lido) return erro_com_codigo(std::move(lido).erro());

  FonteAberta nova = std::move(lido).valor();
  RespostaAnalise resposta{nova.analise.fonte, resumir_analise(nova.analise), nova.analise.avisos};
  auto guardado = guardar_fonte_aberta(*aberta, std::move(nova));
  if (!guardado) return erro_com_codigo(std::move(guardado).erro());
  return resposta;
}

}  // namespace pelorin
