import { afterEach, describe, expect, it, vi } from "vitest";
import { aplicar_idioma, IDIOMAS_DA_PAGINA, localidade_de, type CodigoIdioma } from "../src/textos/idioma";
import { data_curta, data_e_hora, numero_local, quantidade_da_categoria, tamanho_legivel } from "../src/textos/formato";
import { pedacos_com_negrito } from "../src/comum/TextoComNegrito";

afterEach(() => aplicar_idioma("pt-BR", false));

function em<T>(codigo: CodigoIdioma, f: () => T): T {
  aplicar_idioma(codigo, false);
  return f();
}

describe("numero_local", () => {
  it.each([
    ["pt-BR", "8.412"],
    ["en", "8,412"],
    ["de", "8.412"],
    ["ar", "8,412"],
  ] as const)("groups thousands in %s", (codigo, texto) => {
    expect(em(codigo, () => numero_local(8412))).toBe(texto);
  });

  it("keeps Latin digits in Arabic", () => {
    expect(em("ar", () => numero_local(1234567))).toMatch(/^[0-9,.\u066C\u061C\u200F]+$/);
  });
});

describe("tamanho_legivel", () => {
  it.each([
    ["pt-BR", 0, "0 B"],
    ["pt-BR", 1023, "1023 B"],
    ["en", 1023, "1023 B"],
    ["pt-BR", 1024, "1,0 KB"],
    ["en", 1024, "1.0 KB"],
    ["pt-BR", 1536, "1,5 KB"],
    ["en", 1536, "1.5 KB"],
    ["en", 1024 * 1024 - 1, "1,024.0 KB"],
    ["en", 1024 * 1024, "1.0 MB"],
    ["en", 5 * 1024 ** 3, "5.0 GB"],
    ["en", 3000 * 1024 ** 4, "3,000.0 TB"],
    ["pt-BR", 3000 * 1024 ** 4, "3.000,0 TB"],
  ] as const)("%s %d bytes is %s", (codigo, bytes, texto) => {
    expect(em(codigo, () => tamanho_legivel(bytes))).toBe(texto);
  });
});

describe("dates", () => {
  it("shows the no-date text for 0 and null", () => {
    expect(em("pt-BR", () => data_e_hora(0))).toBe("sem data");
    expect(em("pt-BR", () => data_e_hora(null))).toBe("sem data");
  });

  it("formats a date and a date with time in the page locale", () => {
    const t = Date.UTC(2024, 5, 7, 12, 0, 0) / 1000;
    const esperado_curta = new Intl.DateTimeFormat("pt-BR").format(new Date(t * 1000));
    expect(em("pt-BR", () => data_curta(t))).toBe(esperado_curta);
    const esperado = new Intl.DateTimeFormat("en-US", { dateStyle: "short", timeStyle: "short" }).format(new Date(t * 1000));
    expect(em("en", () => data_e_hora(t))).toBe(esperado);
  });
});

describe("formatters kept per language", () => {
  const t = Date.UTC(2024, 5, 7, 12, 34, 0) / 1000;
  const tamanho = 5 * 1024 ** 3 + 123_456_789;
  const novos = (localidade: string) => ({
    numero: new Intl.NumberFormat(localidade).format(8_412_345.25),
    tamanho: `${new Intl.NumberFormat(localidade, { minimumFractionDigits: 1, maximumFractionDigits: 1 }).format(tamanho / 1024 ** 3)} GB`,
    data: new Intl.DateTimeFormat(localidade).format(new Date(t * 1000)),
    data_e_hora: new Intl.DateTimeFormat(localidade, { dateStyle: "short", timeStyle: "short" }).format(new Date(t * 1000)),
  });
  const kept = () => ({ numero: numero_local(8_412_345.25), tamanho: tamanho_legivel(tamanho), data: data_curta(t), data_e_hora: data_e_hora(t) });

  it("give what a new formatter gives, in every language, however the languages follow each other", () => {
    // Each language twice, and each time after another one: a kept formatter of the language
    // before must never answer.
    const ordem = [...IDIOMAS_DA_PAGINA, ...[...IDIOMAS_DA_PAGINA].reverse()].map((l) => l.codigo);
    for (const codigo of ordem) {
      expect({ codigo, ...em(codigo, kept) }).toEqual({ codigo, ...novos(localidade_de(codigo)) });
    }
  });

  it("are made once per language, not once per text", () => {
    const numeros = vi.spyOn(Intl, "NumberFormat");
    const datas = vi.spyOn(Intl, "DateTimeFormat");
    try {
      for (const codigo of ["ja", "fr", "ja", "fr"] as const) {
        em(codigo, () => {
          for (let i = 0; i < 50; i++) kept();
        });
      }
      // At most the two kinds of each, for the two languages.
      expect(numeros.mock.calls.length).toBeLessThanOrEqual(4);
      expect(datas.mock.calls.length).toBeLessThanOrEqual(4);
    } finally {
      numeros.mockRestore();
      datas.mockRestore();
    }
  });
});

describe("quantidade_da_categoria", () => {
  it("looks up the counted message of the category", () => {
    expect(em("pt-BR", () => quantidade_da_categoria("contatos", 1))).toBe("\u20681\u2069 contato");
    expect(em("pt-BR", () => quantidade_da_categoria("fotos", 8412))).toBe("\u20688.412\u2069 fotos e vídeos");
  });
});

describe("TextoComNegrito", () => {
  it.each([
    ["sem marcas", [{ texto: "sem marcas", negrito: false }]],
    [
      "um **forte** aqui",
      [
        { texto: "um ", negrito: false },
        { texto: "forte", negrito: true },
        { texto: " aqui", negrito: false },
      ],
    ],
    [
      "**a** e **b**",
      [
        { texto: "", negrito: false },
        { texto: "a", negrito: true },
        { texto: " e ", negrito: false },
        { texto: "b", negrito: true },
        { texto: "", negrito: false },
      ],
    ],
  ])("cuts %j", (texto, pedacos) => {
    expect(pedacos_com_negrito(texto)).toEqual(pedacos);
  });
});
