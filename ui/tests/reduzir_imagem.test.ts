import { describe, expect, it } from "vitest";
import { bytes_do_endereco, LADO_MAXIMO_DA_COPIA, medidas_da_copia, uma_por_vez } from "../src/comum/reduzir_imagem";

describe("the size of a tile's copy", () => {
  it("keeps at most 320 device pixels on the longer side", () => {
    expect(LADO_MAXIMO_DA_COPIA).toBe(320);
  });

  it.each([
    ["a 12-megapixel landscape photo", 4000, 3000, 320, 240],
    ["a portrait photo", 3000, 4000, 240, 320],
    ["a square", 5000, 5000, 320, 320],
    ["a panorama keeps at least one pixel of height", 20000, 10, 320, 1],
    ["odd sides round to the nearest pixel", 1001, 333, 320, 106],
    ["exactly the limit stays", 320, 200, 320, 200],
    ["a small image is never enlarged", 100, 50, 100, 50],
    ["one pixel", 1, 1, 1, 1],
    ["no pixels at all", 0, 0, 0, 0],
    ["a broken size", Number.NaN, 10, 0, 0],
  ])("%s: %d x %d gives %d x %d", (_caso, largura, altura, l, a) => {
    expect(medidas_da_copia(largura, altura)).toEqual({ largura: l, altura: a });
  });
});

describe("the bytes of a thumbnail answer", () => {
  it("a base64 data address gives its bytes with its media type", async () => {
    const bytes = bytes_do_endereco("data:image/png;base64,iVBORw0KGgo=");
    expect(bytes?.type).toBe("image/png");
    expect([...new Uint8Array(await bytes!.arrayBuffer())]).toEqual([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]);
  });

  it.each([
    ["not a data address", "https://example.org/a.jpg"],
    ["a data address that is not base64", "data:image/svg+xml,<svg/>"],
    ["no comma", "data:image/jpeg;base64"],
    ["broken base64", "data:image/jpeg;base64,@@@@"],
    ["empty", ""],
  ])("%s gives nothing", (_caso, endereco) => {
    expect(bytes_do_endereco(endereco)).toBeNull();
  });
});

describe("uma_por_vez", () => {
  it("starts each piece of work only when the one before has ended, even when it failed", async () => {
    const na_vez = uma_por_vez();
    const registro: string[] = [];
    const trabalho = (nome: string, falha = false) => async () => {
      registro.push(`começa ${nome}`);
      await new Promise((r) => setTimeout(r, 5));
      registro.push(`acaba ${nome}`);
      if (falha) throw new Error(nome);
      return nome;
    };
    const a = na_vez(trabalho("a"));
    const b = na_vez(trabalho("b", true));
    const c = na_vez(trabalho("c"));
    expect(await a).toBe("a");
    await expect(b).rejects.toThrow("b");
    expect(await c).toBe("c");
    expect(registro).toEqual(["começa a", "acaba a", "começa b", "acaba b", "começa c", "acaba c"]);
  });
});
