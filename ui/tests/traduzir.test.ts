import { afterEach, describe, expect, it, vi } from "vitest";
import { aplicar_idioma, IDIOMAS_DA_PAGINA, type CodigoIdioma } from "../src/textos/idioma";
import { traduzir_tela, trocar_fontes_para_teste } from "../src/textos/traduzir";

const FSI = "\u2068";
const PDI = "\u2069";

afterEach(() => {
  trocar_fontes_para_teste(null);
  aplicar_idioma("pt-BR", false);
  vi.restoreAllMocks();
});

function em(codigo: CodigoIdioma, chave: string, args?: Record<string, string | number>) {
  aplicar_idioma(codigo, false);
  return traduzir_tela(chave, args);
}

describe("plural forms", () => {
  it("English: one and other, the number between isolation marks", () => {
    expect(em("en", "itens", { n: 1 })).toBe(`${FSI}1${PDI} item`);
    expect(em("en", "itens", { n: 2 })).toBe(`${FSI}2${PDI} items`);
    expect(em("en", "itens", { n: 0 })).toBe(`${FSI}0${PDI} items`);
  });

  it("pt-BR and fr take the form one for 0", () => {
    expect(em("pt-BR", "itens", { n: 0 })).toBe(`${FSI}0${PDI} item`);
    expect(em("pt-BR", "itens", { n: 1 })).toBe(`${FSI}1${PDI} item`);
    expect(em("pt-BR", "itens", { n: 2 })).toBe(`${FSI}2${PDI} itens`);
    expect(em("fr", "qtd-contatos", { n: 0 })).toMatch(/contact$/);
    expect(em("fr", "qtd-contatos", { n: 2 })).toMatch(/contacts$/);
  });

  it("pt-PT takes the form other for 0", () => {
    expect(em("pt-PT", "qtd-contatos", { n: 0 })).toMatch(/contactos$/);
    expect(em("pt-PT", "qtd-contatos", { n: 1 })).toMatch(/contacto$/);
  });

  it.each(["es", "de", "it"] as const)("%s differs between 1 and 2", (codigo) => {
    expect(em(codigo, "qtd-chamadas", { n: 1 })).not.toBe(em(codigo, "qtd-chamadas", { n: 2 }).replace("2", "1"));
  });

  it("ja and ar have one form with the number in place", () => {
    const ja1 = em("ja", "itens", { n: 1 });
    const ja5 = em("ja", "itens", { n: 5 });
    expect(ja5).toBe(ja1.replace("1", "5"));
    const ar1 = em("ar", "itens", { n: 1 });
    const ar5 = em("ar", "itens", { n: 5 });
    expect(ar5).toBe(ar1.replace("1", "5"));
  });

  it("numbers are grouped by the bundle in the language's locale", () => {
    expect(em("pt-BR", "qtd-fotos", { n: 8412 })).toBe(`${FSI}8.412${PDI} fotos e vídeos`);
    expect(em("en", "qtd-fotos", { n: 8412 })).toBe(`${FSI}8,412${PDI} photos and videos`);
    expect(em("ar", "itens", { n: 8412 })).toContain("8,412");
  });
});

describe("arguments", () => {
  it("inserts texts unchanged, between isolation marks", () => {
    expect(em("pt-BR", "de-total", { feitos: "60", total: "130" })).toBe(`${FSI}60${PDI} de ${FSI}130${PDI}`);
    expect(em("en", "passo-n", { n: 3 })).toBe(`Step ${FSI}3${PDI} of 4`);
    expect(em("pt-BR", "duracao", { min: 2, s: 5 })).toBe(`${FSI}2${PDI}min ${FSI}5${PDI}s`);
  });

  it("keeps the bold marks for the screens to draw", () => {
    expect(em("pt-BR", "android-passo-2")).toBe("Volte e abra **Opções do desenvolvedor**. Ative **Depuração USB**.");
  });
});

describe("fallbacks", () => {
  const RECURSOS: Partial<Record<CodigoIdioma, [string, string]>> = {
    "pt-BR": ["so-pt = só em português\nambos = pt\n", "motor = do motor\n"],
    en: ["ambos = en\n", ""],
  };

  it("current language, then pt-BR, then the key itself", () => {
    trocar_fontes_para_teste((c) => RECURSOS[c] ?? ["", ""]);
    expect(em("en", "ambos")).toBe("en");
    expect(em("en", "so-pt")).toBe("só em português");
    expect(em("en", "motor")).toBe("do motor");
    expect(em("en", "nao-existe")).toBe("nao-existe");
    expect(em("ja", "ambos")).toBe("pt");
  });

  it("a key defined twice keeps its first text and is reported", () => {
    const aviso = vi.spyOn(console, "warn").mockImplementation(() => {});
    trocar_fontes_para_teste(() => ["dupla = da tela\n", "dupla = do motor\n"]);
    expect(em("de", "dupla")).toBe("da tela");
    expect(aviso).toHaveBeenCalledWith("locales/de", expect.stringContaining("dupla"));
  });

  it("skips an entry the parser cannot read and keeps the rest", () => {
    trocar_fontes_para_teste(() => ["boa = sim\nruim = { $\nboa-2 = também\n", ""]);
    expect(em("it", "boa")).toBe("sim");
    expect(em("it", "boa-2")).toBe("também");
    expect(em("it", "ruim")).toBe("ruim");
  });

  it("never uses a message without a value", () => {
    trocar_fontes_para_teste(() => ["so-atributo =\n    .titulo = x\n", ""]);
    expect(em("pt-BR", "so-atributo")).toBe("so-atributo");
  });
});

describe("the page's languages", () => {
  it("lists the nine languages in menu order", () => {
    expect(IDIOMAS_DA_PAGINA.map((l) => l.codigo)).toEqual(["pt-BR", "pt-PT", "en", "es", "fr", "de", "it", "ja", "ar"]);
  });
});
