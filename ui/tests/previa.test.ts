// @vitest-environment happy-dom
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { h, options, render, type VNode } from "preact";
import type { ItemPrevia, RespostaAnalise } from "../src/ponte/tipos";

const TOTAL = 130;

vi.mock("../src/ponte/comandos", () => ({
  previa: (_categoria: string, inicio: number, quantos: number) => {
    const itens: ItemPrevia[] = [];
    for (let i = inicio; i < Math.min(TOTAL, inicio + quantos); i++) {
      itens.push({ tipo: "arquivo", indice: i, nome: `IMG_${i}.JPG`, pasta: "2024-06", tamanho: 2_345_678 + i, data: 1_717_763_640 + i * 60, apagado: i === 3 });
    }
    return Promise.resolve({ total: TOTAL, itens });
  },
  // No thumbnail ever arrives: the tiles keep their labels.
  miniatura: () => new Promise(() => {}),
  cancelar: () => Promise.resolve(null),
}));

const { TelaAnalise } = await import("../src/telas/TelaAnalise");
const { aplicar_idioma } = await import("../src/textos/idioma");

const ANALISE: RespostaAnalise = {
  fonte: { tipo: "pasta", aparelho: "cartao", detalhe: null, data: null, origem: "/mnt/cartao" },
  resumo: [{ categoria: "fotos", nome: "Fotos e vídeos", itens: TOTAL, arquivos: TOTAL, bytes: 1, apagados: 0 }],
  avisos: [],
};

// Counts the times each tile was drawn, through the renderer's own hook.
let desenhos = new Map<string, number>();
let gancho_anterior: typeof options.diffed;

function tela() {
  return h(TelaAnalise, {
    analise: { estado: "ok", v: ANALISE },
    marcadas: ["fotos"],
    onMarcar: () => {},
    onVoltar: () => {},
    onTentar: () => {},
    onSeguir: () => {},
  });
}

let raiz: HTMLElement;
const azulejos = () => [...raiz.querySelectorAll<HTMLElement>(".grade .mini-foto")];
const ate_haver = (n: number) => vi.waitFor(() => expect(azulejos()).toHaveLength(n), { timeout: 10_000 });
const mais = () => raiz.querySelector<HTMLButtonElement>(".previa-mais button")!;

beforeEach(() => {
  aplicar_idioma("pt-BR", false);
  desenhos = new Map();
  gancho_anterior = options.diffed;
  options.diffed = (vnode: VNode) => {
    if (typeof vnode.type === "function" && vnode.type.name === "MiniaturaDaPrevia") {
      const { item } = vnode.props as Record<string, unknown>;
      const indice = String((item as ItemPrevia & { tipo: "arquivo" }).indice);
      desenhos.set(indice, (desenhos.get(indice) ?? 0) + 1);
    }
    gancho_anterior?.(vnode);
  };
  raiz = document.createElement("div");
  document.body.append(raiz);
});

afterEach(() => {
  render(null, raiz);
  raiz.remove();
  options.diffed = gancho_anterior;
  aplicar_idioma("pt-BR", false);
});

describe("the preview grid's show more", () => {
  it("draws only the new tiles, each once, and leaves the shown ones as they are", async () => {
    render(tela(), raiz);
    await ate_haver(60);
    await vi.waitFor(() => expect(mais().disabled).toBe(false));
    const primeiros = azulejos();
    expect(desenhos.size).toBe(60);
    desenhos.clear();

    mais().click();
    await ate_haver(120);
    expect([...desenhos.keys()].map(Number).sort((a, b) => a - b)).toEqual(Array.from({ length: 60 }, (_, i) => 60 + i));
    expect(Math.max(...desenhos.values())).toBe(1);
    // The same elements: the tiles already shown were neither drawn again nor made anew.
    expect(azulejos().slice(0, 60)).toEqual(primeiros);

    await vi.waitFor(() => expect(mais().disabled).toBe(false));
    desenhos.clear();
    mais().click();
    await ate_haver(TOTAL);
    expect(desenhos.size).toBe(TOTAL - 120);
    expect(raiz.querySelector(".previa-mais")).toBeNull();
  });

  it("draws every tile again in the new language when the language changes", async () => {
    render(tela(), raiz);
    await ate_haver(60);
    const dica_pt = azulejos()[0]!.title;
    expect(dica_pt).toContain("2,2 MB");
    expect(raiz.querySelector(".mini-lixo")?.textContent).toBe("Lixeira");

    // The frame draws the page again from the top after it applies the language.
    aplicar_idioma("en", false);
    render(tela(), raiz);
    const data = new Intl.DateTimeFormat("en-US", { dateStyle: "short", timeStyle: "short" }).format(new Date(1_717_763_640 * 1000));
    expect(azulejos()[0]!.title).toBe(`IMG_0.JPG · 2.2 MB · ${data}`);
    expect(raiz.querySelector(".mini-lixo")?.textContent).toBe("Trash");
  });
});
