import { afterAll, beforeAll, describe, expect, it, vi } from "vitest";
import { atender, motor_fora_da_pagina, type Escopo, type PedidoDeCopia, type RespostaDoTrabalhador } from "../src/comum/miniaturas_no_trabalhador";
import { PreparoDeMiniaturas, type Relogio, type Trabalhador } from "../src/comum/preparo_de_miniaturas";
import { bytes_do_endereco_em, type Motor } from "../src/comum/reduzir_imagem";
import { FilaDeMiniaturas, MiniaturasDaPrevia, type Agendar } from "../src/ponte/fila_miniaturas";

const tique = () => new Promise((r) => setTimeout(r, 0));
const endereco = (texto: string) => `data:image/jpeg;base64,${btoa(texto)}`;
const texto_de = (bytes: Uint8Array) => String.fromCharCode(...bytes);

/** A worker that notes what it is given and answers only when the test says. */
class TrabalhadorFalso implements Trabalhador {
  recebidos: { mensagem: PedidoDeCopia; transferir: Transferable[] }[] = [];
  terminado = false;
  onmessage: ((evento: MessageEvent<RespostaDoTrabalhador>) => void) | null = null;
  onerror: ((evento: Event) => void) | null = null;
  onmessageerror: ((evento: Event) => void) | null = null;
  postMessage(mensagem: PedidoDeCopia, transferir: Transferable[]) {
    this.recebidos.push({ mensagem, transferir });
  }
  terminate() {
    this.terminado = true;
  }
  dizer(resposta: RespostaDoTrabalhador) {
    this.onmessage?.({ data: resposta } as MessageEvent<RespostaDoTrabalhador>);
  }
  falhar() {
    this.onerror?.(new Event("error"));
  }
}

/** A clock the test moves by hand. */
function relogio_falso() {
  let agora = 0;
  const marcas = new Map<number, { quando: number; f: () => void }>();
  let proxima = 0;
  const relogio: Relogio = {
    setTimeout(f, ms) {
      marcas.set(++proxima, { quando: agora + ms, f });
      return proxima;
    },
    clearTimeout(marca) {
      marcas.delete(marca as number);
    },
    agora: () => agora,
  };
  const andar = (ms: number) => {
    const fim = agora + ms;
    // A watch that keeps looking without time passing would never end: a failure.
    for (let vezes = 0; ; vezes++) {
      if (vezes > 1000) throw new Error("timers that never end");
      const [marca, proxima_marca] = [...marcas].sort((a, b) => a[1].quando - b[1].quando)[0] ?? [];
      if (!proxima_marca || proxima_marca.quando > fim) break;
      marcas.delete(marca!);
      agora = proxima_marca.quando;
      proxima_marca.f();
    }
    agora = fim;
  };
  return { relogio, andar, marcas };
}

/** A preparation over fake workers; the page's own thread answers "page:" and the picture's text. */
function preparo(opcoes: { sem_trabalhador?: boolean; prazo_ms?: number } = {}) {
  const trabalhadores: TrabalhadorFalso[] = [];
  const na_pagina = vi.fn((e: string) => Promise.resolve(`page:${atob(e.slice(e.indexOf(",") + 1))}`));
  const r = relogio_falso();
  const p = new PreparoDeMiniaturas(
    () => {
      if (opcoes.sem_trabalhador) return null;
      const t = new TrabalhadorFalso();
      trabalhadores.push(t);
      return t;
    },
    na_pagina,
    r.relogio,
    opcoes.prazo_ms ?? 1000,
  );
  return { p, trabalhadores, na_pagina, ...r };
}

/** Notes how each promise ended. */
function desfecho(promessa: Promise<string>) {
  const d: { valor?: string; erro?: string } = {};
  promessa.then(
    (v) => (d.valor = v),
    (e: Error) => (d.erro = e.message),
  );
  return d;
}

// Decoding into a given buffer, as the browsers do, where this engine cannot yet.
function set_from_base64(this: Uint8Array, texto: string) {
  const binario = atob(texto);
  if (binario.length > this.length) throw new RangeError("too small");
  this.set(Uint8Array.from(binario, (c) => c.charCodeAt(0)));
  return { read: texto.length, written: binario.length };
}
const prototipo = Uint8Array.prototype as unknown as { setFromBase64?: typeof set_from_base64 };

describe("PreparoDeMiniaturas", () => {
  const tinha = prototipo.setFromBase64;
  beforeAll(() => void (prototipo.setFromBase64 ??= set_from_base64));
  afterAll(() => {
    if (!tinha) delete prototipo.setFromBase64;
  });

  it("waits for the thread's first word, then hands each picture's bytes over without a copy and answers each copy by its id", async () => {
    const { p, trabalhadores, na_pagina } = preparo();
    const a = desfecho(p.preparar(endereco("foto a")));
    const b = desfecho(p.preparar(endereco("foto b")));
    const [t] = trabalhadores;
    expect(trabalhadores).toHaveLength(1);
    expect(t!.recebidos).toEqual([]);
    expect(p.pendentes).toBe(2);

    t!.dizer({ pronto: true });
    expect(t!.recebidos).toHaveLength(2);
    const [ra, rb] = t!.recebidos;
    expect(ra!.mensagem.tipo).toBe("image/jpeg");
    expect(texto_de(ra!.mensagem.bytes)).toBe("foto a");
    expect(texto_de(rb!.mensagem.bytes)).toBe("foto b");
    expect(ra!.transferir).toEqual([ra!.mensagem.bytes.buffer]);

    // Answers come in any order; a buffer given back serves the next picture.
    expect(ra!.mensagem.devolver).toBe(true);
    t!.dizer({ id: rb!.mensagem.id, copia: "data:b" });
    t!.dizer({ id: ra!.mensagem.id, copia: "data:a", devolvido: ra!.mensagem.bytes.buffer });
    await tique();
    expect([a.valor, b.valor]).toEqual(["data:a", "data:b"]);
    expect(p.buffers_livres).toBe(1);
    void p.preparar(endereco("foto c"));
    expect(t!.recebidos[2]!.mensagem.bytes.buffer).toBe(ra!.mensagem.bytes.buffer);
    expect(texto_de(t!.recebidos[2]!.mensagem.bytes)).toBe("foto c");
    expect(p.buffers_livres).toBe(0);
    expect(na_pagina).not.toHaveBeenCalled();
  });

  it.each([
    ["an engine without workers", (_t: TrabalhadorFalso | undefined) => {}, true],
    ["a thread that cannot draw", (t: TrabalhadorFalso | undefined) => t!.dizer({ pronto: false }), false],
    ["a thread that fails to start", (t: TrabalhadorFalso | undefined) => t!.falhar(), false],
  ])("%s: the page's own thread makes every copy, those that waited included", async (_caso, comeco, sem_trabalhador) => {
    const { p, trabalhadores, na_pagina } = preparo({ sem_trabalhador });
    const a = desfecho(p.preparar(endereco("a")));
    comeco(trabalhadores[0]);
    const b = desfecho(p.preparar(endereco("b")));
    await tique();
    expect([a.valor, b.valor]).toEqual(["page:a", "page:b"]);
    expect(na_pagina).toHaveBeenCalledTimes(2);
    expect(trabalhadores.length).toBeLessThanOrEqual(1);
    expect(trabalhadores.every((t) => t.terminado && t.recebidos.length === 0)).toBe(true);
    expect(p.pendentes).toBe(0);
  });

  it("a picture that does not decode fails alone, and one that is not a data address never reaches the thread", async () => {
    const { p, trabalhadores } = preparo();
    const [ruim, boa, texto] = [p.preparar(endereco("quebrada")), p.preparar(endereco("boa")), p.preparar("https://example.org/x.jpg")].map(desfecho);
    const t = trabalhadores[0]!;
    t.dizer({ pronto: true });
    await tique();
    expect(texto.erro).toBe("not a base64 data address");
    expect(t.recebidos).toHaveLength(2);
    t.dizer({ id: t.recebidos[0]!.mensagem.id, falha: "The source image cannot be decoded." });
    t.dizer({ id: t.recebidos[1]!.mensagem.id, copia: "data:boa" });
    await tique();
    expect(ruim.erro).toBe("The source image cannot be decoded.");
    expect(boa.valor).toBe("data:boa");
    expect(p.pendentes).toBe(0);
    expect(t.terminado).toBe(false);
  });

  it("a thread silent for the whole bound while pictures are with it is ended: they fail, and the next picture starts a new thread", async () => {
    const { p, trabalhadores, andar, marcas } = preparo({ prazo_ms: 1000 });
    const a = desfecho(p.preparar(endereco("a")));
    const t = trabalhadores[0]!;
    andar(600);
    t.dizer({ pronto: true });
    const b = desfecho(p.preparar(endereco("b")));
    // Each word starts the bound again.
    andar(900);
    t.dizer({ id: t.recebidos[0]!.mensagem.id, copia: "data:a" });
    andar(900);
    expect(t.terminado).toBe(false);
    andar(200);
    await tique();
    expect(t.terminado).toBe(true);
    expect(a.valor).toBe("data:a");
    expect(b.erro).toBe("the thumbnail worker stopped answering");
    expect(p.pendentes).toBe(0);
    expect(marcas.size).toBe(0);
    // A late word of the ended thread changes nothing.
    t.dizer({ id: t.recebidos[1]!.mensagem.id, copia: "data:b tarde" });
    void p.preparar(endereco("c"));
    expect(trabalhadores).toHaveLength(2);
  });

  it("a thread that fails after its first word: its pictures fail and nothing stays waiting; with none left, no watch runs", async () => {
    const { p, trabalhadores, marcas } = preparo();
    const a = desfecho(p.preparar(endereco("a")));
    const t = trabalhadores[0]!;
    t.dizer({ pronto: true });
    expect(marcas.size).toBe(1);
    t.falhar();
    await tique();
    expect(a.erro).toBe("the thumbnail worker failed");
    expect(t.terminado).toBe(true);
    expect(p.pendentes).toBe(0);
    expect(marcas.size).toBe(0);
  });
});

describe("a tile that leaves before its picture is ready", () => {
  it("gets nothing, keeps nothing, and its preparation leaves nothing waiting", async () => {
    const { p, trabalhadores } = preparo();
    const respostas = new Map<number, (imagem: string | null) => void>();
    const fila = new FilaDeMiniaturas(
      (i) => new Promise((ok) => respostas.set(i, ok)),
      (imagem) => p.preparar(imagem),
    );
    const miniaturas = new MiniaturasDaPrevia(fila, (f) => {
      const marca = setTimeout(f, 0);
      return () => clearTimeout(marca);
    });
    const recebidas: string[] = [];
    miniaturas.ouvir(7, (img) => recebidas.push(img));
    miniaturas.pedir(7);
    respostas.get(7)!(endereco("foto 7"));
    await tique();
    const t = trabalhadores[0]!;
    t.dizer({ pronto: true });
    expect(t.recebidos).toHaveLength(1);
    miniaturas.soltar();
    t.dizer({ id: t.recebidos[0]!.mensagem.id, copia: "data:7" });
    await tique();
    await tique();
    expect(recebidas).toEqual([]);
    expect(miniaturas.imagem(7)).toBeNull();
    expect(p.pendentes).toBe(0);
    expect(fila.quantos_em_voo).toBe(0);
  });
});

describe("MiniaturasDaPrevia shows pictures in lots", () => {
  it("the first at once, those that come within the lot together at its end, none after the preview went away", async () => {
    const lotes: (() => void)[] = [];
    let desmarcados = 0;
    const agendar: Agendar = (f) => {
      lotes.push(f);
      return () => (desmarcados += 1);
    };
    const respostas = new Map<number, (imagem: string | null) => void>();
    const miniaturas = new MiniaturasDaPrevia(new FilaDeMiniaturas((i) => new Promise((ok) => respostas.set(i, ok))), agendar);
    const vistas: string[] = [];
    for (const i of [0, 1, 2, 3]) {
      miniaturas.ouvir(i, (img) => vistas.push(img));
      miniaturas.pedir(i);
    }
    respostas.get(0)!("data:0");
    await tique();
    expect(vistas).toEqual(["data:0"]);
    respostas.get(1)!("data:1");
    respostas.get(2)!(null);
    respostas.get(3)!("data:3");
    await tique();
    expect(vistas).toEqual(["data:0"]);
    // A tile made anew meanwhile gets its picture at once.
    const nova: string[] = [];
    miniaturas.ouvir(3, (img) => nova.push(img));
    expect(nova).toEqual(["data:3"]);
    expect(lotes).toHaveLength(1);
    lotes[0]!();
    expect(vistas).toEqual(["data:0", "data:1"]);
    expect(nova).toEqual(["data:3", "data:3"]);
    // The lot that followed ends with nothing to show, and the next picture goes at once.
    expect(lotes).toHaveLength(2);
    lotes[1]!();
    expect(lotes).toHaveLength(2);
    miniaturas.pedir(4);
    miniaturas.ouvir(4, (img) => vistas.push(img));
    respostas.get(4)!("data:4");
    await tique();
    expect(vistas.at(-1)).toBe("data:4");
    // Within the lot that picture began, the last picture on its way is shown at once, with
    // those waiting.
    for (const i of [6, 7, 8]) {
      miniaturas.pedir(i);
      miniaturas.ouvir(i, (img) => vistas.push(img));
    }
    respostas.get(6)!("data:6");
    respostas.get(7)!("data:7");
    await tique();
    expect(vistas.at(-1)).toBe("data:4");
    respostas.get(8)!("data:8");
    await tique();
    expect(vistas.slice(-3)).toEqual(["data:6", "data:7", "data:8"]);
    expect(desmarcados).toBe(1);
    // Gone: the lot is called off and a late answer reaches nobody.
    miniaturas.pedir(5);
    miniaturas.ouvir(5, (img) => vistas.push(img));
    miniaturas.soltar();
    expect(desmarcados).toBe(2);
    respostas.get(5)?.("data:5");
    await tique();
    expect(vistas.at(-1)).toBe("data:8");
  });
});

describe("the thumbnails' own thread", () => {
  /** An engine that draws nothing and notes what is asked of it. */
  function motor_falso(decodificar: (n: number) => Promise<{ width: number; height: number }>) {
    const abertos = new Set<object>();
    const desenhos: unknown[][] = [];
    let telas_soltas = 0;
    let chamadas = 0;
    const motor: Motor = {
      async bitmap(fonte, opcoes) {
        const { width, height } = opcoes ? { width: opcoes.resizeWidth!, height: opcoes.resizeHeight! } : await decodificar(chamadas++);
        const b = { width, height, close: () => abertos.delete(b) } as unknown as ImageBitmap;
        void fonte;
        abertos.add(b);
        return b;
      },
      tela(largura, altura) {
        const contexto = {
          fillRect: (...a: unknown[]) => desenhos.push(["fillRect", ...a]),
          drawImage: (_b: unknown, ...a: unknown[]) => desenhos.push(["drawImage", ...a]),
          set fillStyle(v: string) {
            desenhos.push(["fillStyle", v]);
          },
        } as unknown as CanvasRenderingContext2D;
        return { contexto, jpeg: async () => `data:image/jpeg;base64,${largura}x${altura}`, soltar: () => (telas_soltas += 1) };
      },
    };
    return { motor, abertos, desenhos, telas_soltas: () => telas_soltas };
  }

  function escopo_falso() {
    const ditos: { resposta: RespostaDoTrabalhador; transferir?: Transferable[] }[] = [];
    const escopo: Escopo = {
      postMessage: (resposta, transferir) => ditos.push({ resposta, transferir }),
      onmessage: null,
    };
    const pedir = (id: number, texto: string, devolver = true) => {
      const bytes = new Uint8Array([...texto].map((c) => c.charCodeAt(0)));
      escopo.onmessage!({ data: { id, tipo: "image/jpeg", bytes, devolver } } as MessageEvent<PedidoDeCopia>);
      return bytes.buffer;
    };
    return { escopo, ditos, pedir };
  }

  it("says at once that it cannot draw where the engine lacks a piece, and serves nothing", () => {
    const { escopo, ditos } = escopo_falso();
    atender(escopo, null);
    expect(ditos.map((d) => d.resposta)).toEqual([{ pronto: false }]);
    expect(escopo.onmessage).toBeNull();
  });

  it.each([
    ["no offscreen canvas", { OffscreenCanvas: undefined }],
    ["no synchronous file reader", { FileReaderSync: undefined }],
    ["no bitmap decoding", { createImageBitmap: undefined }],
    ["a canvas without a 2D context", { OffscreenCanvas: class { getContext = () => null } }],
    ["a canvas that throws", { OffscreenCanvas: class { constructor() { throw new Error("no"); } } }],
  ])("%s: no engine for the thread", (_caso, falta) => {
    const completo = { OffscreenCanvas: class { getContext = () => ({}) }, FileReaderSync: class {}, createImageBitmap: () => Promise.reject(new Error()) };
    expect(motor_fora_da_pagina({ ...completo, ...falta } as unknown as typeof globalThis)).toBeNull();
    expect(motor_fora_da_pagina(completo as unknown as typeof globalThis)).not.toBeNull();
  });

  it("shrinks one picture at a time, closes every bitmap, gives back the buffers asked back, and a picture that fails to decode fails alone", async () => {
    const decodificacoes: { n: number; fim: (r: { width: number; height: number } | Error) => void }[] = [];
    const f = motor_falso(
      (n) =>
        new Promise((ok, erro) =>
          decodificacoes.push({ n, fim: (r) => (r instanceof Error ? erro(r) : ok(r)) }),
        ),
    );
    const { escopo, ditos, pedir } = escopo_falso();
    atender(escopo, f.motor);
    expect(ditos[0]!.resposta).toEqual({ pronto: true });
    const buffer_1 = pedir(1, "quebrada");
    pedir(2, "paisagem grande", false);
    await tique();
    expect(decodificacoes.map((d) => d.n)).toEqual([0]);
    decodificacoes[0]!.fim(new Error("The source image cannot be decoded."));
    await tique();
    expect(ditos[1]).toEqual({ resposta: { id: 1, falha: "The source image cannot be decoded.", devolvido: buffer_1 }, transferir: [buffer_1] });
    expect(decodificacoes.map((d) => d.n)).toEqual([0, 1]);
    decodificacoes[1]!.fim({ width: 640, height: 480 });
    await vi.waitFor(() => expect(ditos).toHaveLength(3));
    expect(ditos[2]).toEqual({ resposta: { id: 2, copia: "data:image/jpeg;base64,320x240" }, transferir: [] });
    expect(f.desenhos).toEqual([["fillStyle", "#fff"], ["fillRect", 0, 0, 320, 240], ["drawImage", 0, 0, 320, 240]]);
    expect(f.abertos.size).toBe(0);
    expect(f.telas_soltas()).toBe(1);
  });
});

describe("the bytes of an answer into a buffer of ours", () => {
  it("are written into the buffer given, which may be longer", () => {
    const buffer = new ArrayBuffer(64);
    const pedidos: number[] = [];
    const r = bytes_do_endereco_em(
      endereco("Hello"),
      (n) => {
        pedidos.push(n);
        return buffer;
      },
      { prototype: { setFromBase64: set_from_base64 } },
    );
    expect(pedidos).toEqual([6]);
    expect(r?.tipo).toBe("image/jpeg");
    expect(r?.bytes.buffer).toBe(buffer);
    expect(texto_de(r!.bytes)).toBe("Hello");
  });

  it("without decoding into a given buffer, in a new one; broken text or another address gives nothing", () => {
    const motor = { fromBase64: (t: string) => Uint8Array.from(atob(t), (c) => c.charCodeAt(0)), prototype: {} };
    const pedido = vi.fn(() => new ArrayBuffer(8));
    expect(texto_de(bytes_do_endereco_em(endereco("Hi"), pedido, motor)!.bytes)).toBe("Hi");
    expect(pedido).not.toHaveBeenCalled();
    expect(bytes_do_endereco_em("data:image/jpeg;base64,@@@@", () => new ArrayBuffer(8))).toBeNull();
    expect(bytes_do_endereco_em("https://example.org/a.jpg", () => new ArrayBuffer(8))).toBeNull();
  });
});
