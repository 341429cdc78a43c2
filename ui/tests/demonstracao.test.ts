import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { loja, SENHA_DE_EXEMPLO } from "../src/ponte/demonstracao";
import type { AndamentoSalvar, Escolha } from "../src/ponte/tipos";
import { traduzir_tela } from "../src/textos/traduzir";
import achar_adb from "../../celular/src/android/ferramentas/achar_adb.hpp?raw";
import cmake_celular from "../../celular/CMakeLists.txt?raw";

describe("abrir in the demonstration", () => {
  let abrir: ReturnType<typeof vi.fn>;
  beforeEach(() => {
    abrir = vi.fn();
    vi.stubGlobal("window", { open: abrir });
  });
  afterEach(() => vi.unstubAllGlobals());

  it.each([
    ["https://example.org/guias/x", "https://example.org/guias/x"],
    ["http://example.org/", "http://example.org/"],
    ["javascript:alert(1)", "about:blank"],
    ["file:///etc/passwd", "about:blank"],
    ["data:text/html,<script>1</script>", "about:blank"],
    ["/media/ana/CARTAO-SD/Relatório.html", "about:blank"],
    ["C:\\Users\\Ana\\Documents", "about:blank"],
  ])("%s opens %s, never with a way back to the page", async (caminho, aberto) => {
    await loja.abrir({ caminho });
    expect(abrir).toHaveBeenCalledTimes(1);
    const [url, alvo, opcoes] = abrir.mock.calls[0]!;
    expect(url).toBe(aberto);
    expect(alvo).toBe("_blank");
    expect(String(opcoes).split(",")).toContain("noopener");
  });
});

describe("the sample store's answers", () => {
  beforeEach(() => vi.useFakeTimers());
  afterEach(() => vi.useRealTimers());

  async function analisar(escolha: Escolha) {
    const r = loja.analisar({ escolha }).then(
      (v) => ({ ok: v }),
      (e) => ({ erro: e }),
    );
    await vi.runAllTimersAsync();
    return r;
  }

  it("the encrypted backup asks for its password and refuses a wrong one", async () => {
    const [cripto, simples] = await loja.backups();
    expect(cripto!.criptografado && cripto!.completo && !simples!.criptografado && simples!.completo).toBe(true);
    expect(await analisar({ tipo: "iphone", pasta: cripto!.pasta, senha: null })).toEqual({
      erro: { codigo: "pede_senha", mensagem: traduzir_tela("erro-pede-senha") },
    });
    expect(await analisar({ tipo: "iphone", pasta: cripto!.pasta, senha: "" })).toMatchObject({ erro: { codigo: "pede_senha" } });
    expect(await analisar({ tipo: "iphone", pasta: cripto!.pasta, senha: "outra" })).toMatchObject({ erro: { codigo: "senha_errada" } });
    const certo = await analisar({ tipo: "iphone", pasta: cripto!.pasta, senha: SENHA_DE_EXEMPLO });
    expect("ok" in certo && certo.ok.fonte?.tipo).toBe("iphone");
    const plano = await analisar({ tipo: "iphone", pasta: simples!.pasta, senha: null });
    expect("ok" in plano && plano.ok.resumo.length).toBe(7);
  });

  it("reading steps go to the lendo listener, and a cancel ends the reading", async () => {
    const textos: unknown[] = [];
    const parar = await loja.ouvir("lendo", (t) => textos.push(t));
    const r = loja.analisar({ escolha: { tipo: "pasta", pasta: "/x" } }).catch((e) => e);
    await vi.advanceTimersByTimeAsync(1);
    await loja.cancelar();
    await vi.runAllTimersAsync();
    expect(await r).toEqual({ codigo: "cancelado", mensagem: traduzir_tela("erro-cancelado") });
    expect(textos[0]).toBe(traduzir_tela("app-abrindo-backup"));
    parar();
    const depois = await analisar({ tipo: "android", serial: "R58" });
    expect("ok" in depois && depois.ok.avisos.map((a) => a.chave)).toEqual(["aviso-android-mensagens", "aviso-android-whatsapp"]);
    expect(textos.length).toBeLessThan(5);
  });

  it("a save reports progress, can be cancelled, and lands inside the destination", async () => {
    const andamentos: AndamentoSalvar[] = [];
    const parar = await loja.ouvir("salvando", (a) => andamentos.push(a as AndamentoSalvar));
    const cancelada = loja.salvar({ categorias: ["fotos"], destino: "/d" }).catch((e) => e);
    await vi.advanceTimersByTimeAsync(400);
    await loja.cancelar();
    await vi.runAllTimersAsync();
    expect(await cancelada).toBe(traduzir_tela("erro-cancelado"));
    andamentos.length = 0;
    const feita = loja.salvar({ categorias: ["fotos", "contatos"], destino: "/d/" });
    await vi.runAllTimersAsync();
    const r = await feita;
    expect(r.pasta.startsWith("/d/")).toBe(true);
    expect(r.relatorio).toBe(`${r.pasta}/${traduzir_tela("arquivo-relatorio")}.html`);
    expect(r.problemas).toHaveLength(1);
    const ultimo = andamentos[andamentos.length - 1]!;
    expect(ultimo.feitos).toBe(ultimo.total);
    parar();
  });

  it("phones appear once the sample tools are installed", async () => {
    expect((await loja.ferramentas()).instaladas).toBe(false);
    expect(await loja.dispositivos()).toEqual([]);
    const baixando: unknown[] = [];
    await loja.ouvir("baixando", (a) => baixando.push(a));
    const b = loja.baixar_ferramentas();
    await vi.runAllTimersAsync();
    await b;
    expect(baixando.length).toBeGreaterThan(1);
    expect((await loja.ferramentas()).instaladas).toBe(true);
    expect((await loja.dispositivos()).filter((d) => d.estado === "device")).toHaveLength(1);
  });

  it("the sample tools' address is the package the program itself downloads", async () => {
    const caminho = /PELORIN_HOST_FERRAMENTAS "([^"]+)"/.exec(achar_adb)![1];
    const host = /set\(PELORIN_HOST_FERRAMENTAS "([^"]+)"/.exec(cmake_celular)![1];
    expect((await loja.ferramentas()).url).toBe(`https://${host}${caminho}`);
  });

  it("preview pages follow the category and the requested window", async () => {
    const p1 = await loja.previa({ categoria: "fotos", inicio: 0, quantos: 60 });
    const p3 = await loja.previa({ categoria: "fotos", inicio: 120, quantos: 60 });
    expect([p1.total, p1.itens.length, p3.itens.length]).toEqual([130, 60, 10]);
    expect((await loja.previa({ categoria: "contatos", inicio: 0, quantos: 60 })).itens.every((i) => i.tipo === "contato")).toBe(true);
    expect((await loja.previa({ categoria: "chamadas", inicio: 0, quantos: 60 })).itens.every((i) => i.tipo === "chamada")).toBe(true);
    const wa = await loja.previa({ categoria: "whatsapp", inicio: 0, quantos: 60 });
    expect(wa.itens[0]!.tipo).toBe("conversa");
    expect(await loja.miniatura({ indice: 0 })).toBeNull();
  });
});
