import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import type { PonteDoPrograma } from "../src/ponte/tipos";

type Modulo = typeof import("../src/ponte/comandos");

// What the bridge module imports (the demonstration store, the texts of every language) is
// loaded once, while the file is collected: loading it within a case took seconds of a busy
// machine. Each case then loads a copy of the bridge module alone.
await import("../src/ponte/comandos");
let copias = 0;

/**
 * The bridge module loaded as the page would load it, inside or outside the program: a new
 * copy of its own each time, as it reads the bridge when it loads.
 */
async function carregar(ponte: PonteDoPrograma | null): Promise<Modulo> {
  vi.stubGlobal("window", ponte ? { __PELORIN__: ponte } : { open: vi.fn() });
  copias += 1;
  return (await import(/* @vite-ignore */ `../src/ponte/comandos.ts?copia=${copias}`)) as Modulo;
}

describe("inside the program", () => {
  let enviados: [string, unknown][];
  let ponte: PonteDoPrograma;
  beforeEach(() => {
    enviados = [];
    ponte = {
      invoke: vi.fn((comando: string, args: object) => {
        enviados.push([comando, args]);
        return Promise.resolve(`resposta de ${comando}`);
      }),
      listen: vi.fn(() => Promise.resolve(() => {})),
    };
  });
  afterEach(() => vi.unstubAllGlobals());

  const ESCOLHA = { tipo: "android" as const, serial: "R58" };
  it.each<[string, (c: Modulo) => Promise<unknown>, string, object]>([
    ["sobre", (c) => c.sobre(), "sobre", {}],
    ["backups", (c) => c.backups(), "backups", {}],
    ["info_backup", (c) => c.info_backup("/b"), "info_backup", { pasta: "/b" }],
    ["ferramentas", (c) => c.ferramentas(), "ferramentas", {}],
    ["baixar_ferramentas", (c) => c.baixar_ferramentas(), "baixar_ferramentas", {}],
    ["dispositivos", (c) => c.dispositivos(), "dispositivos", {}],
    ["analisar", (c) => c.analisar(ESCOLHA), "analisar", { escolha: ESCOLHA }],
    ["previa", (c) => c.previa("whatsapp", 60, 60), "previa", { categoria: "whatsapp", inicio: 60, quantos: 60 }],
    ["miniatura", (c) => c.miniatura(7), "miniatura", { indice: 7 }],
    ["salvar", (c) => c.salvar(["contatos", "fotos"], "/d"), "salvar", { categorias: ["contatos", "fotos"], destino: "/d" }],
    ["cancelar", (c) => c.cancelar(), "cancelar", {}],
    ["fechar", (c) => c.fechar(), "fechar", {}],
    ["definir_idioma", (c) => c.definir_idioma("ar"), "definir_idioma", { codigo: "ar" }],
    ["abrir", (c) => c.abrir("/d/x"), "abrir", { caminho: "/d/x" }],
  ])("%s goes through the bridge with its arguments, and its answer comes back", async (_nome, chamar, comando, args) => {
    const c = await carregar(ponte);
    expect(c.dentro_do_programa).toBe(true);
    expect(await chamar(c)).toBe(`resposta de ${comando}`);
    expect(enviados).toEqual([[comando, args]]);
  });

  it("a rejection reaches the caller unchanged", async () => {
    const recusa = { codigo: "pede_senha", mensagem: "Senha." };
    ponte.invoke = () => Promise.reject(recusa);
    const c = await carregar(ponte);
    await expect(c.analisar({ tipo: "pasta", pasta: "/x" })).rejects.toBe(recusa);
    ponte.invoke = () => Promise.reject("Nada aberto.");
    await expect(c.previa("fotos", 0, 60)).rejects.toBe("Nada aberto.");
  });

  it("events: each subscription gets the payload alone; lendo as text", async () => {
    const ouvintes = new Map<string, (p: unknown) => void>();
    ponte.listen = (evento, cb) => {
      ouvintes.set(evento, cb);
      return Promise.resolve(() => ouvintes.delete(evento));
    };
    const c = await carregar(ponte);
    const recebidos: unknown[] = [];
    const parar = await c.ouvir_lendo((t) => recebidos.push(t));
    await c.ouvir_salvando((a) => recebidos.push(a));
    ouvintes.get("lendo")!(42);
    ouvintes.get("salvando")!({ feitos: 1, total: 2, bytes: 3, atual: "a" });
    expect(recebidos).toEqual(["42", { feitos: 1, total: 2, bytes: 3, atual: "a" }]);
    parar();
    expect(ouvintes.has("lendo")).toBe(false);
  });
});

describe("in an ordinary browser", () => {
  afterEach(() => vi.unstubAllGlobals());

  it("the demonstration store answers, with the same arguments", async () => {
    const c = await carregar(null);
    expect(c.dentro_do_programa).toBe(false);
    expect((await c.previa("contatos", 0, 3)).itens.map((i) => i.tipo)).toEqual(["contato", "contato", "contato"]);
    expect(await c.miniatura(0)).toBeNull();
    expect(await c.definir_idioma("ja")).toBe("ja");
  });
});
