import { afterEach, describe, expect, it, vi } from "vitest";
import { aplicar_idioma, idioma_atual, idioma_inicial, localidade_atual, normalizar_idioma_tela } from "../src/textos/idioma";

function armazenamento(valores: Record<string, string>, quebrado = false) {
  return {
    getItem: (k: string) => {
      if (quebrado) throw new Error("negado");
      return valores[k] ?? null;
    },
    setItem: (k: string, v: string) => {
      if (quebrado) throw new Error("negado");
      valores[k] = v;
    },
  };
}

afterEach(() => {
  vi.unstubAllGlobals();
  aplicar_idioma("pt-BR", false);
});

describe("normalizar_idioma_tela", () => {
  it.each([
    ["pt-AO", "pt-PT"],
    ["pt", "pt-BR"],
    ["pt-MZ-x", "pt-PT"],
    ["pt_pt", "pt-PT"],
    ["PT-br", "pt-BR"],
    ["pt-BR", "pt-BR"],
    ["pt-XX", "pt-BR"],
    ["pt-tl", "pt-PT"],
    ["en-GB", "en"],
    ["zh-CN", "en"],
    ["xx", "en"],
    ["", "pt-BR"],
    ["   ", "pt-BR"],
    [" es ", "es"],
    ["fr-CA", "fr"],
    ["de_AT", "de"],
    ["ja-JP", "ja"],
    ["ar-EG", "ar"],
    ["it", "it"],
    ["-pt", "pt-BR"],
    // Only the first "_" becomes a separator: "pt_pt_x" splits into "pt" and "pt_x".
    ["pt_pt_x", "pt-BR"],
  ])("%j gives %s", (etiqueta, codigo) => {
    expect(normalizar_idioma_tela(etiqueta)).toBe(codigo);
  });

  it("gives back every one of its codes unchanged", () => {
    for (const c of ["pt-BR", "pt-PT", "en", "es", "fr", "de", "it", "ja", "ar"]) {
      expect(normalizar_idioma_tela(c)).toBe(c);
    }
  });
});

describe("idioma_inicial", () => {
  it("takes the browser language when nothing is stored", () => {
    vi.stubGlobal("localStorage", armazenamento({}));
    vi.stubGlobal("navigator", { language: "pt-AO" });
    expect(idioma_inicial()).toBe("pt-PT");
  });

  it("prefers the stored choice, normalised", () => {
    vi.stubGlobal("localStorage", armazenamento({ idioma: "xx" }));
    vi.stubGlobal("navigator", { language: "de-DE" });
    expect(idioma_inicial()).toBe("en");
  });

  it("ignores an empty stored value and a storage that cannot be read", () => {
    vi.stubGlobal("navigator", { language: "ja" });
    vi.stubGlobal("localStorage", armazenamento({ idioma: "" }));
    expect(idioma_inicial()).toBe("ja");
    vi.stubGlobal("localStorage", armazenamento({ idioma: "fr" }, true));
    expect(idioma_inicial()).toBe("ja");
  });

  it("starts in pt-BR with no browser language", () => {
    vi.stubGlobal("localStorage", armazenamento({}));
    vi.stubGlobal("navigator", {});
    expect(idioma_inicial()).toBe("pt-BR");
  });
});

describe("aplicar_idioma", () => {
  function raiz() {
    const atributos: Record<string, string> = {};
    vi.stubGlobal("document", { documentElement: { setAttribute: (k: string, v: string) => (atributos[k] = v) } });
    return atributos;
  }

  it("marks the document and stores only when asked", () => {
    const atributos = raiz();
    const guardado: Record<string, string> = {};
    vi.stubGlobal("localStorage", armazenamento(guardado));
    aplicar_idioma("ar", false);
    expect(atributos).toEqual({ lang: "ar", dir: "rtl" });
    expect(guardado).toEqual({});
    expect(idioma_atual()).toBe("ar");
    expect(localidade_atual()).toBe("ar-u-nu-latn");
    aplicar_idioma("en", true);
    expect(atributos).toEqual({ lang: "en", dir: "ltr" });
    expect(guardado).toEqual({ idioma: "en" });
    expect(localidade_atual()).toBe("en-US");
  });

  it("goes on when the storage refuses", () => {
    raiz();
    vi.stubGlobal("localStorage", armazenamento({}, true));
    expect(() => aplicar_idioma("fr", true)).not.toThrow();
    expect(idioma_atual()).toBe("fr");
  });
});
