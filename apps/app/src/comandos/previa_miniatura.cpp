// The preview of the open source: pages of entries (immediate) and thumbnails (background).
#include "apps/app/src/comandos/comandos.hpp"
#include "apps/app/src/comandos/registros_json.hpp"
#include "celular/src/analise/erro_com_codigo.hpp"
#include "celular/src/analise/miniatura.hpp"
#include "celular/src/analise/previa.hpp"

namespace pelorin {

// categoria, inicio, quantos. Runs on the caller's thread; it reads only the analysis, so a
// thumbnail or a save reading the source (a phone that went silent) does not hold it.
void comando_previa(Aplicacao& app, const LeitorArgumentos& args, const RespostaUnica& r) {
  auto categoria = args.categoria("categoria");
  if (!categoria.ok()) return r(rejeitar(categoria.erro().texto));
  auto inicio = args.inteiro("inicio");
  if (!inicio.ok()) return r(rejeitar(inicio.erro().texto));
  auto quantos = args.inteiro("quantos");
  if (!quantos.ok()) return r(rejeitar(quantos.erro().texto));
  responder_previa(pagina_de_previa(*app.estado.aberta, categoria.valor(), inicio.valor(), quantos.valor()), r);
}

// indice: the position of the item in the analysis' file list. A data address or null (also
// once cancelled, once a save or an analysis has been asked for after it, or once the source
// is closed, while the job waits or reads).
void comando_miniatura(Aplicacao& app, const LeitorArgumentos& args, const RespostaUnica& r) {
  auto indice = args.inteiro("indice");
  if (!indice.ok()) return r(rejeitar(indice.erro().texto));
  using Saida = Resultado<std::optional<std::string>, TravaQuebrada>;
  app.executor.executar<Saida>(
      [aberta = app.estado.aberta, indice = indice.valor(), memoria = app.memoria_de_miniaturas,
       cancelado = app.estado.cancelamentos->nova_miniatura()] {
        return tarefa_miniatura_json(aberta, indice, *cancelado, memoria.get());
      },
      [r, memoria = app.memoria_de_miniaturas](Desfecho<Saida> d) {
        if (!d.ok()) return r(rejeitar(d.erro().texto));
        Saida& s = d.valor();
        if (!s.ok()) return r(rejeitar(erro_para_texto(s.erro())));
        std::optional<std::string>& endereco = s.valor();  // already a JSON string
        if (!endereco) return r(resolver("null"));
        // Its memory serves the next thumbnail once the answer has been sent.
        r(Resposta(true, std::move(*endereco), [memoria](std::string&& texto) { memoria->devolver(std::move(texto)); }));
      });
}

}  // namespace pelorin
