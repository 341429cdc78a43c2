#include "celular/src/analise/tarefa_analisar.hpp"

#include <array>

#include "celular/src/analise/leitores.hpp"
#include "celular/src/comum/soma_saturada.hpp"

namespace pelorin {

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
    k.bytes = soma_saturada(k.bytes, a.tamanho);  // sizes come from the source: they may not fit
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
  // The entries are made here, before the slot's lock is taken.
  auto guardada = aberta.trocar(std::make_shared<FonteCompartilhada>(std::move(nova)));
  if (!guardada) return Erro::Formato{std::string(TEXTO_TRAVA_QUEBRADA)};  // `nova` dies here
  // The previous source is let go here, off the lock: destroyed now, or by its last reader.
  return {};
}

Resultado<RespostaAnalise, ErroComCodigo> tarefa_analisar(const AmbienteAnalise& ambiente, Escolha escolha) {
  EmissorLendo lendo(*ambiente.progresso, ambiente.relogio);
  const AoLer andamento = [&lendo](std::string_view texto) { lendo(texto); };

  auto lido = abrir_fonte(escolha, ContextoLeitura{andamento, *ambiente.cancelado, ambiente.temporarios, ambiente.adb});
  if (!lido) return std::move(lido).erro();

  FonteAberta nova = std::move(lido).valor();
  RespostaAnalise resposta{nova.analise.fonte, resumir_analise(nova.analise), nova.analise.avisos};
  auto guardado = guardar_fonte_aberta(*ambiente.aberta, std::move(nova));
  if (!guardado) return erro_com_codigo(std::move(guardado).erro());
  return resposta;
}

}  // namespace pelorin
