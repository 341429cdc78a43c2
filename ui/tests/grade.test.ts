// @vitest-environment happy-dom
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { h, render } from "preact";
import type { ItemPrevia, RespostaAnalise } from "../src/ponte/tipos";
import { azulejos_por_bloco, colunas_da_grade, colunas_desenhadas, em_blocos } from "../src/telas/blocos_da_grade";
import { FilaDeMiniaturas, MiniaturasDaPrevia } from "../src/ponte/fila_miniaturas";
import { TelaAnalise } from "../src/telas/TelaAnalise";
import { aplicar_idioma } from "../src/textos/idioma";

const TOTAL = 130;

// The thumbnails the page asked for, in order; every third item has a picture.
const pedidas: number[] = [];
vi.mock("../src/ponte/comandos", () => ({
  previa: (_categoria: string, inicio: number, quantos: number) => {
    const itens: ItemPrevia[] = [];
    for (let i = inicio; i < Math.min(TOTAL, inicio + quantos); i++) {
      itens.push({ tipo: "arquivo", indice: i, nome: `IMG_${i}.JPG`, pasta: "2024-06", tamanho: 1000 + i, data: 1_717_763_640 + i * 60, apagado: false });
    }
    return Promise.resolve({ total: TOTAL, itens });
  },
  miniatura: (indice: number) => {
    pedidas.push(indice);
    return Promise.resolve(indice % 3 === 0 ? `data:image/jpeg;base64,${indice}` : null);
  },
  cancelar: () => Promise.resolve(null),
}));
// The copy a tile keeps is the answer itself here (this engine draws no pictures).
vi.mock("../src/comum/reduzir_imagem", () => ({ copia_pequena: (imagem: string) => Promise.resolve(imagem) }));

describe("the grid's columns and blocks", () => {
  it.each([
    ["one tile", 104, 1],
    ["just short of two", 215, 1],
    ["two with their gap", 216, 2],
    ["the window of 1280", 936, 8],
    ["nine", 1000, 9],
    ["no width yet", 0, 1],
    ["a broken width", Number.NaN, 1],
  ])("%s: %d px give %d columns", (_caso, largura, colunas) => {
    expect(colunas_da_grade(largura)).toBe(colunas);
  });

  it.each([
    ["the engine's column sizes", "109.75px 109.75px 109.75px", 3],
    ["one column", "104px", 1],
    ["the rule as written, not laid out", "repeat(auto-fill, minmax(104px, 1fr))", null],
    ["none", "none", null],
    ["nothing", "", null],
  ])("%s: %s", (_caso, valor, colunas) => {
    expect(colunas_desenhadas(valor)).toBe(colunas);
  });

  it.each([
    [1, 60],
    [8, 64],
    [9, 63],
    [10, 60],
    [7, 63],
    [61, 61],
    [0, 60],
  ])("%d columns give blocks of %d tiles: whole rows, about a page", (colunas, por_bloco) => {
    expect(azulejos_por_bloco(colunas, 60)).toBe(por_bloco);
  });

  it("keeps the blocks that did not change as the same arrays, and makes new ones only where items came", () => {
    const itens = Array.from({ length: 130 }, (_, i) => ({ i }));
    const primeiros = em_blocos(itens.slice(0, 60), 63, []);
    expect(primeiros.map((b) => b.length)).toEqual([60]);
    const segundos = em_blocos(itens.slice(0, 120), 63, primeiros);
    expect(segundos.map((b) => b.length)).toEqual([63, 57]);
    expect(segundos[0]).not.toBe(primeiros[0]);
    const terceiros = em_blocos(itens, 63, segundos);
    expect(terceiros.map((b) => b.length)).toEqual([63, 63, 4]);
    expect(terceiros[0]).toBe(segundos[0]);
    expect(terceiros.flat()).toEqual(itens);
    // Another number of columns: every block anew, the items in the same order.
    const outros = em_blocos(itens, 64, terceiros);
    expect(outros.map((b) => b.length)).toEqual([64, 64, 2]);
    expect(outros.flat()).toEqual(itens);
    // Another list of the same length (another preview) shares no block with the old one.
    const outra_lista = itens.map((x) => ({ ...x }));
    expect(em_blocos(outra_lista, 64, outros)[0]![0]).toBe(outra_lista[0]);
  });
});

describe("MiniaturasDaPrevia", () => {
  function com_respostas() {
    const respostas = new Map<number, (imagem: string | null) => void>();
    const pedidos: number[] = [];
    const fila = new FilaDeMiniaturas((i) => {
      pedidos.push(i);
      return new Promise((ok) => respostas.set(i, ok));
    });
    return { miniaturas: new MiniaturasDaPrevia(fila), respostas, pedidos };
  }
  const tique = () => new Promise((r) => setTimeout(r, 0));

  it("asks once per item, and a tile made anew gets the picture that came or is on its way", async () => {
    const { miniaturas, respostas, pedidos } = com_respostas();
    const primeiro: string[] = [];
    const deixar = miniaturas.ouvir(1, (img) => primeiro.push(img));
    miniaturas.pedir(1);
    miniaturas.pedir(1);
    miniaturas.pedir(2);
    expect(pedidos).toEqual([1, 2]);
    expect(miniaturas.pedida(1)).toBe(true);
    expect(miniaturas.pedida(3)).toBe(false);

    // The tile is made anew before the answer: the newest tile gets it, the old one not.
    const segundo: string[] = [];
    miniaturas.ouvir(1, (img) => segundo.push(img));
    deixar();
    respostas.get(1)!("data:1");
    await tique();
    expect(primeiro).toEqual([]);
    expect(segundo).toEqual(["data:1"]);

    // Made anew after the answer: the picture at once, and no new request.
    const terceiro: string[] = [];
    miniaturas.ouvir(1, (img) => terceiro.push(img));
    expect(terceiro).toEqual(["data:1"]);
    expect(miniaturas.imagem(1)).toBe("data:1");
    miniaturas.pedir(1);
    // No picture is an answer too: never asked again.
    respostas.get(2)!(null);
    await tique();
    miniaturas.pedir(2);
    expect(pedidos).toEqual([1, 2]);
  });

  it("when the preview goes away, gives up the waiting requests, lets the pictures go and asks no more", async () => {
    const { miniaturas, respostas, pedidos } = com_respostas();
    for (let i = 0; i < 6; i++) miniaturas.pedir(i);
    expect(pedidos).toEqual([0, 1, 2, 3]);
    respostas.get(0)!("data:0");
    await tique();
    const recebidas: string[] = [];
    miniaturas.ouvir(1, (img) => recebidas.push(img));
    miniaturas.soltar();
    expect(miniaturas.imagem(0)).toBeNull();
    respostas.get(1)!("data:1");
    respostas.get(2)!("data:2");
    await tique();
    // 4 went out when 0 was answered; 5, still waiting, never goes out, and the late answers
    // reach no tile.
    expect(pedidos).toEqual([0, 1, 2, 3, 4]);
    expect(recebidas).toEqual([]);
    miniaturas.pedir(9);
    expect(pedidos).toEqual([0, 1, 2, 3, 4]);
  });
});

describe("the preview grid in blocks", () => {
  const ANALISE: RespostaAnalise = {
    fonte: { tipo: "pasta", aparelho: "cartao", detalhe: null, data: null, origem: "/mnt/cartao" },
    resumo: [{ categoria: "fotos", nome: "Fotos e vídeos", itens: TOTAL, arquivos: TOTAL, bytes: 1, apagados: 0 }],
    avisos: [],
  };

  // The grid's size as the engine would report it, set by the test; every tile is in view.
  const observados = new Set<{ cb: ResizeObserverCallback; el: Element }>();
  let largura = 0;
  function mudar_largura(nova: number) {
    largura = nova;
    for (const o of observados) o.cb([{ contentRect: { width: nova } } as ResizeObserverEntry], {} as ResizeObserver);
  }
  class ObservadorDeTamanho {
    private o: { cb: ResizeObserverCallback; el: Element } | null = null;
    constructor(private readonly cb: ResizeObserverCallback) {}
    observe(el: Element) {
      this.o = { cb: this.cb, el };
      observados.add(this.o);
      queueMicrotask(() => this.o?.cb([{ contentRect: { width: largura } } as ResizeObserverEntry], this as unknown as ResizeObserver));
    }
    disconnect() {
      if (this.o) observados.delete(this.o);
      this.o = null;
    }
  }
  class SempreVisivel {
    private ligado = true;
    constructor(private readonly cb: IntersectionObserverCallback) {}
    observe(el: Element) {
      queueMicrotask(() => {
        if (this.ligado) this.cb([{ isIntersecting: true, target: el } as IntersectionObserverEntry], this as unknown as IntersectionObserver);
      });
    }
    disconnect() {
      this.ligado = false;
    }
  }

  let raiz: HTMLElement;
  const azulejos = () => [...raiz.querySelectorAll<HTMLElement>(".grade .mini-foto")];
  const blocos = () => [...raiz.querySelectorAll<HTMLElement>(".grade > .grade-bloco")].map((b) => b.querySelectorAll(".mini-foto").length);
  const mais = () => raiz.querySelector<HTMLButtonElement>(".previa-mais button")!;
  const indices = () => azulejos().map((a) => Number(a.dataset.indice));
  // Tiles showing their picture: as their background, with their label as the picture's element.
  const figuras = () => raiz.querySelectorAll('.mini-foto.com-imagem > .mini-ext[role="img"]').length;

  beforeEach(() => {
    aplicar_idioma("pt-BR", false);
    pedidas.length = 0;
    vi.stubGlobal("ResizeObserver", ObservadorDeTamanho);
    vi.stubGlobal("IntersectionObserver", SempreVisivel);
    raiz = document.createElement("div");
    document.body.append(raiz);
  });

  afterEach(() => {
    render(null, raiz);
    raiz.remove();
    observados.clear();
    vi.unstubAllGlobals();
  });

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

  it("holds whole rows in every block but the last, keeps the tiles shown, and regroups without asking again", async () => {
    largura = 1000; // nine columns
    render(tela(), raiz);
    await vi.waitFor(() => expect(azulejos()).toHaveLength(60), { timeout: 10_000 });
    await vi.waitFor(() => expect(mais().disabled).toBe(false));
    expect(blocos()).toEqual([60]);
    const primeiros = azulejos();

    mais().click();
    await vi.waitFor(() => expect(azulejos()).toHaveLength(120), { timeout: 10_000 });
    expect(blocos()).toEqual([63, 57]);
    expect(indices()).toEqual(Array.from({ length: 120 }, (_, i) => i));
    // The tiles already shown are the same elements.
    expect(azulejos().slice(0, 60)).toEqual(primeiros);
    await vi.waitFor(() => expect(figuras()).toBe(40));
    expect([...pedidas].sort((a, b) => a - b)).toEqual(Array.from({ length: 120 }, (_, i) => i));

    // A narrower window: eight columns, the tiles grouped anew in the same order, each with
    // the picture it had, none asked for again.
    mudar_largura(900);
    await vi.waitFor(() => expect(blocos()).toEqual([64, 56]));
    expect(indices()).toEqual(Array.from({ length: 120 }, (_, i) => i));
    expect(figuras()).toBe(40);
    const azulejo = raiz.querySelector<HTMLElement>('.mini-foto[data-indice="63"]')!;
    expect(azulejo.style.backgroundImage).toContain("data:image/jpeg;base64,63");
    expect(azulejo.querySelector(".mini-ext")?.getAttribute("aria-label")).toBe("IMG_63.JPG");

    // Another language draws every tile again, each in the new language and keeping the
    // picture it shows, with its name.
    const dica = azulejo.title;
    aplicar_idioma("en", false);
    render(tela(), raiz);
    await vi.waitFor(() => expect(azulejo.title).not.toBe(dica));
    expect(azulejos()).toContain(azulejo);
    expect(figuras()).toBe(40);
    expect(azulejo.style.backgroundImage).toContain("data:image/jpeg;base64,63");
    expect(azulejo.querySelector(".mini-ext")?.getAttribute("aria-label")).toBe("IMG_63.JPG");
    expect(raiz.querySelector('.mini-foto[data-indice="64"]')?.className).toBe("mini-foto");
    await vi.waitFor(() => expect(mais().disabled).toBe(false));
    mais().click();
    await vi.waitFor(() => expect(azulejos()).toHaveLength(TOTAL), { timeout: 10_000 });
    expect(blocos()).toEqual([64, 64, 2]);
    await vi.waitFor(() => expect(pedidas).toHaveLength(TOTAL));
    expect(new Set(pedidas).size).toBe(TOTAL);
  });

  it("a new grid starts with the columns of the last one", async () => {
    largura = 1000;
    render(tela(), raiz);
    await vi.waitFor(() => expect(azulejos()).toHaveLength(60), { timeout: 10_000 });
    render(null, raiz);
    // The next grid is drawn before its width is known: grouped for nine columns already.
    largura = 0;
    observados.clear();
    vi.stubGlobal("ResizeObserver", class { observe() {} disconnect() {} });
    render(tela(), raiz);
    await vi.waitFor(() => expect(azulejos()).toHaveLength(60), { timeout: 10_000 });
    await vi.waitFor(() => expect(mais().disabled).toBe(false));
    mais().click();
    await vi.waitFor(() => expect(azulejos()).toHaveLength(120), { timeout: 10_000 });
    expect(blocos()).toEqual([63, 57]);
  });
});
