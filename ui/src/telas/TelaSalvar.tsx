// Steps 3 and 4: where to save, the save itself, and the report of what was saved.

import { useEffect, useRef } from "preact/hooks";
import { ArrowLeft, ArrowRight, CircleCheck, FileText, FolderOpen, Info, OctagonAlert, Smartphone, TriangleAlert } from "lucide-preact";
import * as comandos from "../ponte/comandos";
import type { ChaveCategoria, RespostaAnalise, ResultadoSalvar } from "../ponte/tipos";
import { ICONES_DAS_CATEGORIAS, Icone } from "../comum/icones";
import type { EstadoSalvo } from "../quadro/estado";
import { numero_local, quantidade_da_categoria, tamanho_legivel } from "../textos/formato";
import { problemas_do_resultado } from "./problemas";
import { traduzir_tela as t } from "../textos/traduzir";

const COMO_FICA: Record<ChaveCategoria, string> = {
  mensagens: "salvar-como-conversas",
  whatsapp: "salvar-como-conversas",
  contatos: "salvar-como-contatos",
  chamadas: "salvar-como-chamadas",
  fotos: "salvar-como-fotos",
  gravacoes: "salvar-como-outros",
  arquivos: "salvar-como-outros",
};

export const MAXIMO_DE_PROBLEMAS = 50;

interface PropsTelaSalvar {
  visao: RespostaAnalise;
  marcadas: ChaveCategoria[];
  destino: string;
  onDestino: (destino: string) => void;
  salvo: EstadoSalvo;
  onVoltar: () => void;
  onSalvar: () => void;
}

export function TelaSalvar({ visao, marcadas, destino, onDestino, salvo, onVoltar, onSalvar }: PropsTelaSalvar) {
  const linhas = visao.resumo.filter((l) => marcadas.includes(l.categoria));
  const espaco = linhas.reduce((s, l) => s + l.bytes, 0);
  const salvando = salvo.estado === "salvando";
  const andamento = salvo.estado === "salvando" ? salvo.andamento : null;
  const porcento = andamento && andamento.total !== 0 ? Math.round((andamento.feitos / andamento.total) * 100) : 0;
  const nomes_de_arquivo = { contatos: t("arquivo-contatos"), chamadas: t("arquivo-chamadas") };
  // The progress and the error sit below the list: bring them into view when they appear.
  const progresso = useRef<HTMLDivElement>(null);
  const caixa_de_erro = useRef<HTMLDivElement>(null);
  useEffect(() => {
    const alvo = salvo.estado === "salvando" ? progresso.current : salvo.estado === "erro" ? caixa_de_erro.current : null;
    alvo?.scrollIntoView?.({ block: "nearest" });
  }, [salvo.estado]);

  const trocar = async () => {
    const pasta = await comandos.escolher_pasta(t("salvar-escolher")).catch(() => null);
    if (pasta !== null) onDestino(pasta);
  };

  return (
    <section class="screen active">
      <div class="scroll">
        <div class="wrap">
          <div class="eyebrow">{t("passo-n", { n: 3 })}</div>
          <h1 class="h1">{salvando ? t("salvar-salvando") : t("salvar-titulo")}</h1>
          <p class="lead">{t("salvar-lead")}</p>
          <div class="card bloco">
            <span class="campo-l">{t("salvar-destino")}</span>
            <div class="acoes" style={{ marginTop: "6px" }}>
              <span class="mono pathbox" style={{ flex: "1 1 0", minWidth: 0 }}>
                {destino}
              </span>
              <button type="button" class="btn btn-outline" disabled={salvando} onClick={() => void trocar()}>
                <Icone icone={FolderOpen} />
                {t("salvar-trocar")}
              </button>
            </div>
            <p class="muted small" style={{ marginTop: "8px" }}>
              {t("salvar-espaco", { tamanho: tamanho_legivel(espaco) })}
            </p>
          </div>
          <div class="card bloco">
            <ul class="itens">
              {linhas.map((l) => (
                <li key={l.categoria} data-categoria={l.categoria}>
                  <div class="item">
                    <span class="item-ic">
                      <Icone icone={ICONES_DAS_CATEGORIAS[l.categoria]} />
                    </span>
                    <span class="item-t">
                      <b>{l.nome}</b>
                      <small>{t(COMO_FICA[l.categoria], nomes_de_arquivo)}</small>
                    </span>
                    <span class="item-d num">{quantidade_da_categoria(l.categoria, l.itens)}</span>
                  </div>
                </li>
              ))}
            </ul>
          </div>
          {salvando && (
            <div class="card bloco" ref={progresso}>
              <div class="bar">
                <i style={{ width: `${porcento}%` }} />
              </div>
              <div class="muted small andamento" style={{ marginTop: "8px" }}>
                <span class="mono andamento-atual">{andamento ? andamento.atual : t("salvar-comecando")}</span>
                <span class="num">
                  {andamento
                    ? `${t("de-total", { feitos: numero_local(andamento.feitos), total: numero_local(andamento.total) })} · ${tamanho_legivel(andamento.bytes)}`
                    : ""}
                </span>
              </div>
            </div>
          )}
          {salvo.estado === "erro" && (
            <div class="erro-box" role="alert" ref={caixa_de_erro}>
              <Icone icone={OctagonAlert} />
              <span>{salvo.erro}</span>
            </div>
          )}
        </div>
      </div>
      <footer class="foot">
        <button type="button" class="btn btn-ghost" disabled={salvando} onClick={onVoltar}>
          <Icone icone={ArrowLeft} classe="flip" />
          {t("voltar")}
        </button>
        <div class="end">
          {salvando ? (
            <button type="button" class="btn btn-outline" onClick={() => comandos.cancelar().catch(() => {})}>
              {t("cancelar")}
            </button>
          ) : (
            <button type="button" class="btn btn-primary btn-lg" disabled={destino === ""} onClick={onSalvar}>
              {t("salvar-tudo")}
              <Icone icone={ArrowRight} classe="flip" />
            </button>
          )}
        </div>
      </footer>
    </section>
  );
}

export function TelaPronto({ feito, onRecomecar }: { feito: ResultadoSalvar; onRecomecar: () => void }) {
  const com_problemas = feito.problemas.length > 0;
  const { problemas, relatorio_gravado } = problemas_do_resultado(feito);
  return (
    <section class="screen active">
      <div class="scroll">
        <div class="wrap">
          <div class="eyebrow">{t("passo-n", { n: 4 })}</div>
          <div class="pronto-cab">
            <span class={`pronto-ic${com_problemas ? " aviso" : ""}`}>
              <Icone icone={com_problemas ? TriangleAlert : CircleCheck} tamanho={28} />
            </span>
            <div>
              <h1 class="h1">{com_problemas ? t("pronto-com-avisos") : t("pronto-titulo")}</h1>
              <p class="lead">
                {t("pronto-lead", { itens: feito.itens, arquivos: feito.arquivos, tamanho: tamanho_legivel(feito.bytes) })}
              </p>
            </div>
          </div>
          <div class="card bloco">
            <span class="campo-l">{t("pronto-pasta")}</span>
            <div class="acoes" style={{ marginTop: "6px" }}>
              <span class="mono pathbox" style={{ flex: "1 1 0", minWidth: 0 }}>
                {feito.pasta}
              </span>
              <button type="button" class="btn btn-primary" onClick={() => comandos.abrir(feito.pasta).catch(() => {})}>
                <Icone icone={FolderOpen} />
                {t("pronto-abrir-pasta")}
              </button>
              {relatorio_gravado && (
                <button type="button" class="btn btn-outline" onClick={() => comandos.abrir(feito.relatorio).catch(() => {})}>
                  <Icone icone={FileText} />
                  {t("pronto-ver-relatorio")}
                </button>
              )}
            </div>
          </div>
          {com_problemas && (
            <div class="card bloco">
              <h2 class="h3">{t("pronto-atencao")}</h2>
              <ul class="itens">
                {problemas.slice(0, MAXIMO_DE_PROBLEMAS).map((p, i) => (
                  <li key={i}>
                    <div class="item">
                      <span class="item-ic">
                        <Icone icone={TriangleAlert} />
                      </span>
                      <span class="item-t">
                        <b>{p.item}</b>
                        <small>{p.motivo}</small>
                      </span>
                    </div>
                  </li>
                ))}
              </ul>
            </div>
          )}
          <div class="nota">
            <Icone icone={Info} />
            <span>{t("pronto-segunda-copia")}</span>
          </div>
        </div>
      </div>
      <footer class="foot">
        <div class="end">
          <button type="button" class="btn btn-outline" onClick={onRecomecar}>
            <Icone icone={Smartphone} />
            {t("pronto-outro-celular")}
          </button>
        </div>
      </footer>
    </section>
  );
}
