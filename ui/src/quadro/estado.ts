// The wizard's state and every move between its screens, as one pure function.

import type { AndamentoSalvar, ChaveCategoria, ErroComCodigo, Escolha, RespostaAnalise, RespostaSobre, ResultadoSalvar } from "../ponte/tipos";

export type Tela = "fonte" | "analise" | "salvar" | "pronto";
export const PASSOS: readonly Tela[] = ["fonte", "analise", "salvar", "pronto"];

export type EstadoAnalise =
  | null
  | { estado: "lendo"; pasta: string }
  | { estado: "ok"; v: RespostaAnalise }
  | { estado: "erro"; erro: ErroComCodigo };

export type EstadoSalvo =
  | { estado: "escolhendo" }
  | { estado: "salvando"; andamento: AndamentoSalvar | null }
  | { estado: "ok"; feito: ResultadoSalvar }
  | { estado: "erro"; erro: string };

export interface EstadoQuadro {
  tela: Tela;
  escolha: Escolha | null;
  analise: EstadoAnalise;
  marcadas: ChaveCategoria[];
  salvo: EstadoSalvo;
  destino: string;
  sobre: RespostaSobre | null;
}

export const ESTADO_INICIAL: EstadoQuadro = {
  tela: "fonte",
  escolha: null,
  analise: null,
  marcadas: [],
  salvo: { estado: "escolhendo" },
  destino: "",
  sobre: null,
};

export type Acao =
  | { tipo: "ler"; escolha: Escolha }
  | { tipo: "analise_ok"; v: RespostaAnalise }
  | { tipo: "analise_falhou"; rejeicao: unknown }
  | { tipo: "lendo"; texto: string }
  | { tipo: "marcar"; marcadas: ChaveCategoria[] }
  | { tipo: "seguir" }
  | { tipo: "voltar_para_analise" }
  | { tipo: "destino"; destino: string }
  | { tipo: "salvar" }
  | { tipo: "salvando"; andamento: AndamentoSalvar }
  | { tipo: "salvo_ok"; feito: ResultadoSalvar }
  | { tipo: "salvo_falhou"; erro: string }
  | { tipo: "recomecar" }
  | { tipo: "sobre"; sobre: RespostaSobre };

/** A rejection of `analisar` as an error with a code. */
export function erro_com_codigo(rejeicao: unknown): ErroComCodigo {
  if (rejeicao !== null && typeof rejeicao === "object" && "codigo" in rejeicao) {
    const r = rejeicao as { codigo: unknown; mensagem?: unknown };
    return { codigo: String(r.codigo), mensagem: r.mensagem === undefined ? "" : String(r.mensagem) };
  }
  return { codigo: "outro", mensagem: typeof rejeicao === "string" ? rejeicao : String(rejeicao) };
}

export function avancar(s: EstadoQuadro, a: Acao): EstadoQuadro {
  switch (a.tipo) {
    case "ler":
      return { ...s, escolha: a.escolha, tela: "analise", analise: { estado: "lendo", pasta: "" } };
    case "analise_ok":
      return {
        ...s,
        analise: { estado: "ok", v: a.v },
        marcadas: a.v.resumo.filter((l) => l.itens > 0).map((l) => l.categoria),
      };
    case "analise_falhou": {
      const erro = erro_com_codigo(a.rejeicao);
      if (erro.codigo === "pede_senha" || erro.codigo === "senha_errada") {
        return { ...s, tela: "fonte", analise: { estado: "erro", erro } };
      }
      if (erro.codigo === "cancelado") return { ...s, tela: "fonte", analise: null };
      return { ...s, analise: { estado: "erro", erro } };
    }
    case "lendo":
      if (s.analise?.estado !== "lendo") return s;
      return { ...s, analise: { estado: "lendo", pasta: a.texto } };
    case "marcar":
      return { ...s, marcadas: a.marcadas };
    case "seguir":
      return { ...s, salvo: { estado: "escolhendo" }, tela: "salvar" };
    case "voltar_para_analise":
      return { ...s, tela: "analise" };
    case "destino":
      return { ...s, destino: a.destino };
    case "salvar":
      return { ...s, salvo: { estado: "salvando", andamento: null } };
    case "salvando":
      if (s.salvo.estado !== "salvando") return s;
      return { ...s, salvo: { estado: "salvando", andamento: a.andamento } };
    case "salvo_ok":
      return { ...s, salvo: { estado: "ok", feito: a.feito }, tela: "pronto" };
    case "salvo_falhou":
      return { ...s, salvo: { estado: "erro", erro: a.erro } };
    case "recomecar":
      return { ...s, escolha: null, analise: null, salvo: { estado: "escolhendo" }, tela: "fonte" };
    case "sobre":
      return { ...s, sobre: a.sobre, destino: s.destino === "" ? a.sobre.pasta_sugerida : s.destino };
  }
}

/** The analysis result on show, when there is one. */
export function visao_de(s: EstadoQuadro): RespostaAnalise | null {
  return s.analise?.estado === "ok" ? s.analise.v : null;
}

/** The password error handed to the source screen. */
export function erro_senha_de(s: EstadoQuadro): ErroComCodigo | null {
  return s.tela === "fonte" && s.analise?.estado === "erro" ? s.analise.erro : null;
}
