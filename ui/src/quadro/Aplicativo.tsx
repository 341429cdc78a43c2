// The page's root: title bar, step rail and the one screen on show.

import { useEffect, useReducer, useRef, useState } from "preact/hooks";
import { Check, ChevronDown, FolderOpen, Languages, Lock, Moon, ShieldCheck, Smartphone, Sun } from "lucide-preact";
import logo from "../imagens/logo.png";
import * as comandos from "../ponte/comandos";
import type { Escolha, RespostaAnalise } from "../ponte/tipos";
import { Icone } from "../comum/icones";
import {
  aplicar_idioma,
  guardar,
  IDIOMAS_DA_PAGINA,
  idioma_inicial,
  ler_guardado,
  type CodigoIdioma,
} from "../textos/idioma";
import { traduzir_tela as t } from "../textos/traduzir";
import {
  avancar,
  erro_senha_de,
  ESTADO_INICIAL,
  PASSOS,
  visao_de,
  type EstadoAnalise,
  type EstadoSalvo,
  type Tela,
} from "./estado";
import { TelaFonte } from "../telas/TelaFonte";
import { TelaAnalise } from "../telas/TelaAnalise";
import { TelaPronto, TelaSalvar } from "../telas/TelaSalvar";

type Tema = "claro" | "escuro" | null;

function tema_guardado(): Tema {
  const v = ler_guardado("tema");
  return v === "claro" || v === "escuro" ? v : null;
}

function sistema_escuro(): boolean {
  try {
    return window.matchMedia("(prefers-color-scheme: dark)").matches;
  } catch {
    return false;
  }
}

export function Aplicativo() {
  const [s, despachar] = useReducer(avancar, ESTADO_INICIAL);
  const [idioma, setIdioma] = useState<CodigoIdioma>(() => {
    const inicial = idioma_inicial();
    aplicar_idioma(inicial, false);
    return inicial;
  });
  const [tema, setTema] = useState<Tema>(tema_guardado);
  const tema_escuro = tema === "escuro" || (tema === null && sistema_escuro());

  // The program's texts follow the page: once at start and on every change.
  useEffect(() => {
    comandos.definir_idioma(idioma).catch(() => {});
  }, [idioma]);

  useEffect(() => {
    comandos
      .sobre()
      .then((sobre) => despachar({ tipo: "sobre", sobre }))
      .catch(() => {});
  }, []);

  useEffect(() => {
    const raiz = document.documentElement;
    raiz.classList.toggle("dark", tema_escuro);
    raiz.classList.toggle("light", !tema_escuro);
    if (tema !== null) guardar("tema", tema);
  }, [tema, tema_escuro]);

  useEffect(() => {
    const saidas: Promise<() => void>[] = [
      comandos.ouvir_lendo((texto) => despachar({ tipo: "lendo", texto })),
      comandos.ouvir_salvando((andamento) => despachar({ tipo: "salvando", andamento })),
    ];
    return () => {
      for (const saida of saidas) saida.then((parar) => parar()).catch(() => {});
    };
  }, []);

  const iniciar_leitura = (escolha: Escolha) => {
    despachar({ tipo: "ler", escolha });
    comandos.analisar(escolha).then(
      (v) => despachar({ tipo: "analise_ok", v }),
      (rejeicao) => despachar({ tipo: "analise_falhou", rejeicao }),
    );
  };

  const iniciar_salvamento = () => {
    despachar({ tipo: "salvar" });
    comandos.salvar(s.marcadas, s.destino).then(
      (feito) => despachar({ tipo: "salvo_ok", feito }),
      (erro) => despachar({ tipo: "salvo_falhou", erro: comandos.texto_do_erro(erro) }),
    );
  };

  const recomecar = () => {
    comandos.fechar().catch(() => {});
    despachar({ tipo: "recomecar" });
  };

  const escolher_idioma = (codigo: CodigoIdioma) => {
    aplicar_idioma(codigo, true);
    setIdioma(codigo);
  };

  const visao = visao_de(s);

  let tela;
  if (s.tela === "fonte") {
    tela = <TelaFonte erroSenha={erro_senha_de(s)} escolhaAnterior={s.escolha} onLer={iniciar_leitura} />;
  } else if (s.tela === "analise") {
    tela = (
      <TelaAnalise
        analise={s.analise}
        marcadas={s.marcadas}
        onMarcar={(marcadas) => despachar({ tipo: "marcar", marcadas })}
        onVoltar={recomecar}
        onTentar={() => {
          if (s.escolha) iniciar_leitura(s.escolha);
        }}
        onSeguir={() => despachar({ tipo: "seguir" })}
      />
    );
  } else if (s.tela === "salvar" && visao) {
    tela = (
      <TelaSalvar
        visao={visao}
        marcadas={s.marcadas}
        destino={s.destino}
        onDestino={(destino) => despachar({ tipo: "destino", destino })}
        salvo={s.salvo}
        onVoltar={() => despachar({ tipo: "voltar_para_analise" })}
        onSalvar={iniciar_salvamento}
      />
    );
  } else if (s.tela === "pronto" && s.salvo.estado === "ok") {
    tela = <TelaPronto feito={s.salvo.feito} onRecomecar={recomecar} />;
  }

  return (
    <div class="app">
      <BarraDeTitulo idioma={idioma} onIdioma={escolher_idioma} tema_escuro={tema_escuro} onTema={() => setTema(tema_escuro ? "claro" : "escuro")} />
      <div class="body">
        <TrilhaDePassos tela={s.tela} analise={s.analise} salvo={s.salvo} escolha={s.escolha} visao={visao}>
          <div class="rail-foot">
            <div class="about">
              <b>{t("rail-versao", { versao: s.sobre?.versao ?? "" })}</b>
            </div>
          </div>
        </TrilhaDePassos>
        <main class="stage">{tela}</main>
      </div>
    </div>
  );
}

interface PropsBarra {
  idioma: CodigoIdioma;
  onIdioma: (codigo: CodigoIdioma) => void;
  tema_escuro: boolean;
  onTema: () => void;
}

function BarraDeTitulo({ idioma, onIdioma, tema_escuro, onTema }: PropsBarra) {
  const seletor = useRef<HTMLSelectElement>(null);
  // The select keeps the chosen value even when a render is skipped.
  useEffect(() => {
    if (seletor.current && seletor.current.value !== idioma) seletor.current.value = idioma;
  }, [idioma]);
  return (
    <header class="titlebar" data-regiao-arrasto="">
      <div class="lockup" data-regiao-arrasto="">
        <img class="logo" src={logo} alt="" draggable={false} />
        <span class="wordmark">
          Pel<b>orin</b>
        </span>
      </div>
      <span class="tb-sep" />
      <span class="src-chip on">
        <Icone icone={ShieldCheck} tamanho={13} />
        {t("tb-so-leitura")}
      </span>
      <div class="tb-actions" data-regiao-arrasto="">
        <label class="tb-lang" title={t("tb-idioma")}>
          <Icone icone={Languages} tamanho={15} />
          <select
            ref={seletor}
            aria-label={t("tb-idioma")}
            value={idioma}
            onChange={(e) => onIdioma((e.currentTarget as HTMLSelectElement).value as CodigoIdioma)}
          >
            {IDIOMAS_DA_PAGINA.map((l) => (
              <option key={l.codigo} value={l.codigo} lang={l.codigo}>
                {l.nome}
              </option>
            ))}
          </select>
          <Icone icone={ChevronDown} tamanho={12} />
        </label>
        <button type="button" class="tb-btn" title={t("tb-tema")} aria-label={t("tb-tema")} onClick={onTema}>
          <Icone icone={tema_escuro ? Sun : Moon} tamanho={15} />
        </button>
      </div>
      <div class="winctl">
        <button type="button" aria-label={t("tb-minimizar")} onClick={() => void comandos.controlar_janela("minimizar")}>
          <svg width="10" height="10" viewBox="0 0 10 10" aria-hidden="true">
            <path d="M0 5h10" />
          </svg>
        </button>
        <button type="button" aria-label={t("tb-maximizar")} onClick={() => void comandos.controlar_janela("maximizar")}>
          <svg width="10" height="10" viewBox="0 0 10 10" aria-hidden="true">
            <rect x="0.5" y="0.5" width="9" height="9" />
          </svg>
        </button>
        <button type="button" class="close" aria-label={t("tb-fechar")} onClick={() => void comandos.controlar_janela("fechar")}>
          <svg width="10" height="10" viewBox="0 0 10 10" aria-hidden="true">
            <path d="M0 0l10 10M10 0L0 10" />
          </svg>
        </button>
      </div>
    </header>
  );
}

interface PropsTrilha {
  tela: Tela;
  analise: EstadoAnalise;
  salvo: EstadoSalvo;
  escolha: Escolha | null;
  visao: RespostaAnalise | null;
  children?: preact.ComponentChildren;
}

const ROTULOS: Record<Tela, string> = {
  fonte: "passo-fonte",
  analise: "passo-analise",
  salvar: "passo-salvar",
  pronto: "passo-pronto",
};

function sub_rotulo({ tela, analise, salvo, escolha, visao }: PropsTrilha): string {
  switch (tela) {
    case "fonte":
      return escolha ? t(`passo-fonte-${escolha.tipo}`) : "";
    case "analise":
      if (analise?.estado === "lendo") return t("passo-lendo");
      if (analise?.estado === "erro") return t("passo-erro-leitura");
      if (visao) return t("itens", { n: visao.resumo.reduce((soma, l) => soma + l.itens, 0) });
      return "";
    case "salvar":
      if (salvo.estado === "salvando") return t("passo-em-andamento");
      if (salvo.estado === "erro") return t("passo-erro-salvar");
      return t("passo-escolha-destino");
    case "pronto":
      return "";
  }
}

export function TrilhaDePassos(props: PropsTrilha) {
  const atual = PASSOS.indexOf(props.tela);
  const fonte = props.visao?.fonte ?? null;
  return (
    <aside class="rail">
      <div class="rail-label">{t("rail-titulo")}</div>
      <ol class="steps">
        {PASSOS.map((passo, i) => {
          const classe = i < atual ? "done" : i === atual ? "current" : "todo";
          const sub = i === atual ? sub_rotulo(props) : "";
          return (
            <li key={passo} class={`step ${classe}`} aria-current={i === atual ? "step" : undefined}>
              <span class="dot">{i < atual ? <Icone icone={Check} tamanho={13} traco={3} /> : i + 1}</span>
              <div>
                <div class="step-t">{t(ROTULOS[passo])}</div>
                {i === atual && <div class="step-s">{sub}</div>}
              </div>
            </li>
          );
        })}
      </ol>
      {fonte && (
        <div class="srcbadge on" title={t("origem-dica")}>
          <span class="bi">
            <Icone icone={fonte.tipo === "pasta" ? FolderOpen : Smartphone} tamanho={18} />
          </span>
          <div class="sb-txt">
            <span class="sb-l">
              <Icone icone={Lock} tamanho={11} />
              {t("origem")}
            </span>
            <b>{fonte.aparelho}</b>
            <small>{fonte.detalhe ?? t("origem-so-leitura")}</small>
          </div>
        </div>
      )}
      {props.children}
    </aside>
  );
}
