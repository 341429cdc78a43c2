import { describe, expect, it } from "vitest";
import { avancar, erro_com_codigo, erro_senha_de, ESTADO_INICIAL, visao_de, type Acao, type EstadoQuadro } from "../src/quadro/estado";
import type { RespostaAnalise, ResultadoSalvar } from "../src/ponte/tipos";

const ESCOLHA = { tipo: "iphone" as const, pasta: "/b", senha: null };
const RESPOSTA: RespostaAnalise = {
  fonte: { tipo: "iphone", aparelho: "iPhone", detalhe: null, data: null, origem: "/b" },
  resumo: [
    { categoria: "fotos", nome: "Fotos", itens: 3, arquivos: 3, bytes: 10, apagados: 0 },
    { categoria: "mensagens", nome: "Mensagens", itens: 0, arquivos: 2, bytes: 5, apagados: 0 },
    { categoria: "contatos", nome: "Contatos", itens: 4, arquivos: 0, bytes: 0, apagados: 0 },
  ],
  avisos: [],
};
const FEITO: ResultadoSalvar = { pasta: "/d/x", relatorio: "/d/x/r.html", itens: 7, arquivos: 3, bytes: 10, problemas: [] };
const ANDAMENTO = { feitos: 1, total: 3, bytes: 5, atual: "a.jpg" };

function rodar(...acoes: Acao[]): EstadoQuadro {
  return acoes.reduce(avancar, ESTADO_INICIAL);
}

const lendo = rodar({ tipo: "ler", escolha: ESCOLHA });
const analisado = avancar(lendo, { tipo: "analise_ok", v: RESPOSTA });
const salvando = rodar({ tipo: "ler", escolha: ESCOLHA }, { tipo: "analise_ok", v: RESPOSTA }, { tipo: "seguir" }, { tipo: "salvar" });

describe("reading", () => {
  it("starts on the source screen with nothing chosen", () => {
    expect(ESTADO_INICIAL.tela).toBe("fonte");
    expect(ESTADO_INICIAL.salvo).toEqual({ estado: "escolhendo" });
  });

  it("onLer moves to the analysis screen in the reading state", () => {
    expect(lendo.tela).toBe("analise");
    expect(lendo.escolha).toEqual(ESCOLHA);
    expect(lendo.analise).toEqual({ estado: "lendo", pasta: "" });
  });

  it("a lendo text replaces the reading line only while reading", () => {
    const a = avancar(lendo, { tipo: "lendo", texto: "DCIM/Camera" });
    expect(a.analise).toEqual({ estado: "lendo", pasta: "DCIM/Camera" });
    const tarde = avancar(analisado, { tipo: "lendo", texto: "late" });
    expect(tarde).toBe(analisado);
    expect(avancar(ESTADO_INICIAL, { tipo: "lendo", texto: "x" })).toBe(ESTADO_INICIAL);
  });

  it("an answer ticks the rows with items, in summary order", () => {
    expect(analisado.analise).toEqual({ estado: "ok", v: RESPOSTA });
    expect(analisado.marcadas).toEqual(["fotos", "contatos"]);
    expect(visao_de(analisado)).toBe(RESPOSTA);
  });

  it.each([
    ["pede_senha", "fonte", "erro"],
    ["senha_errada", "fonte", "erro"],
    ["cancelado", "fonte", null],
    ["incompleto", "analise", "erro"],
    ["adb", "analise", "erro"],
    ["outro", "analise", "erro"],
  ])("rejection %s goes to %s", (codigo, tela, estado) => {
    const s = avancar(lendo, { tipo: "analise_falhou", rejeicao: { codigo, mensagem: "m" } });
    expect(s.tela).toBe(tela);
    expect(s.analise?.estado ?? null).toBe(estado);
    expect(s.escolha).toEqual(ESCOLHA);
    expect(erro_senha_de(s)).toEqual(tela === "fonte" && estado === "erro" ? { codigo, mensagem: "m" } : null);
  });

  it("a rejection without a code counts as outro", () => {
    expect(erro_com_codigo("invalid args")).toEqual({ codigo: "outro", mensagem: "invalid args" });
    const s = avancar(lendo, { tipo: "analise_falhou", rejeicao: "task 3 panicked" });
    expect(s.analise).toEqual({ estado: "erro", erro: { codigo: "outro", mensagem: "task 3 panicked" } });
  });

  it("a late lendo after a rejection changes nothing", () => {
    const s = avancar(lendo, { tipo: "analise_falhou", rejeicao: { codigo: "cancelado", mensagem: "" } });
    expect(avancar(s, { tipo: "lendo", texto: "x" })).toBe(s);
  });

  it("trying again reads once more with the same choice", () => {
    const erro = avancar(lendo, { tipo: "analise_falhou", rejeicao: { codigo: "adb", mensagem: "m" } });
    const s = avancar(erro, { tipo: "ler", escolha: erro.escolha! });
    expect(s.analise).toEqual({ estado: "lendo", pasta: "" });
  });
});

describe("saving", () => {
  it("onSeguir shows the save screen choosing", () => {
    const s = avancar(analisado, { tipo: "seguir" });
    expect(s.tela).toBe("salvar");
    expect(s.salvo).toEqual({ estado: "escolhendo" });
  });

  it("starts without progress and keeps the latest salvando only while saving", () => {
    expect(salvando.salvo).toEqual({ estado: "salvando", andamento: null });
    const s = avancar(salvando, { tipo: "salvando", andamento: ANDAMENTO });
    expect(s.salvo).toEqual({ estado: "salvando", andamento: ANDAMENTO });
  });

  it("an answer shows the report", () => {
    const s = avancar(salvando, { tipo: "salvo_ok", feito: FEITO });
    expect(s.tela).toBe("pronto");
    expect(s.salvo).toEqual({ estado: "ok", feito: FEITO });
    expect(avancar(s, { tipo: "salvando", andamento: ANDAMENTO })).toBe(s);
  });

  it("a rejection stays on the save screen with its text; a late salvando changes nothing", () => {
    const s = avancar(salvando, { tipo: "salvo_falhou", erro: "Cancelado." });
    expect(s.tela).toBe("salvar");
    expect(s.salvo).toEqual({ estado: "erro", erro: "Cancelado." });
    expect(avancar(s, { tipo: "salvando", andamento: ANDAMENTO })).toBe(s);
    const de_novo = avancar(s, { tipo: "salvar" });
    expect(de_novo.salvo).toEqual({ estado: "salvando", andamento: null });
  });

  it("voltar keeps the save state; seguir again clears an old error", () => {
    const erro = avancar(salvando, { tipo: "salvo_falhou", erro: "x" });
    const voltou = avancar(erro, { tipo: "voltar_para_analise" });
    expect(voltou.tela).toBe("analise");
    expect(voltou.salvo).toEqual({ estado: "erro", erro: "x" });
    expect(avancar(voltou, { tipo: "seguir" }).salvo).toEqual({ estado: "escolhendo" });
  });
});

describe("sobre, destination and starting again", () => {
  it("the suggested folder fills only an empty destination", () => {
    const sobre = { versao: "0.1.3", pasta_sugerida: "/home/a/Documents/Pelorin" };
    expect(avancar(ESTADO_INICIAL, { tipo: "sobre", sobre }).destino).toBe(sobre.pasta_sugerida);
    const escolhido = avancar(ESTADO_INICIAL, { tipo: "destino", destino: "/mnt/hd" });
    expect(avancar(escolhido, { tipo: "sobre", sobre }).destino).toBe("/mnt/hd");
  });

  it("recomecar forgets source and analysis but keeps destination, ticks and version", () => {
    const sobre = { versao: "0.1.3", pasta_sugerida: "/p" };
    const antes = rodar(
      { tipo: "sobre", sobre },
      { tipo: "destino", destino: "/mnt/hd" },
      { tipo: "ler", escolha: ESCOLHA },
      { tipo: "analise_ok", v: RESPOSTA },
      { tipo: "seguir" },
      { tipo: "salvar" },
      { tipo: "salvo_ok", feito: FEITO },
    );
    const s = avancar(antes, { tipo: "recomecar" });
    expect(s).toEqual({ ...antes, tela: "fonte", escolha: null, analise: null, salvo: { estado: "escolhendo" } });
    expect(s.destino).toBe("/mnt/hd");
    expect(s.sobre).toEqual(sobre);
    expect(s.marcadas).toEqual(["fotos", "contatos"]);
  });

  it("marcar replaces the ticks", () => {
    expect(avancar(analisado, { tipo: "marcar", marcadas: ["contatos", "mensagens"] }).marcadas).toEqual(["contatos", "mensagens"]);
  });
});
