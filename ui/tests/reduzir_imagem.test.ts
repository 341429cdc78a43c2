import { describe, expect, it } from "vitest";
import {
  bytes_do_endereco,
  decodificar_base64,
  LADO_MAXIMO_DA_COPIA,
  medidas_da_copia,
  PASSO_DA_DECODIFICACAO,
  uma_por_vez,
} from "../src/comum/reduzir_imagem";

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

describe("decoding an answer into bytes", () => {
  const ALFABETO = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  const de_base64 = (texto: string) => Uint8Array.from(atob(texto), (c) => c.charCodeAt(0));
  function para_base64(bytes: Uint8Array): string {
    let binario = "";
    for (let i = 0; i < bytes.length; i += 0x8000) binario += String.fromCharCode(...bytes.subarray(i, i + 0x8000));
    return btoa(binario);
  }
  const iguais = (a: Uint8Array, b: Uint8Array) => a.length === b.length && a.every((x, i) => x === b[i]);

  /**
   * An engine that decodes base64 into a buffer it is given, as far as whole groups fit
   * (whitespace is skipped), and notes each buffer it wrote into. With a `janela` it stops
   * after that many bytes of a step, as if the buffer ended there: the decoding does not ask
   * why a step stopped, so a few KB go through several steps, where the buffer's real size
   * would take megabytes.
   */
  function motor_em_passos(janela = Number.POSITIVE_INFINITY) {
    const buffers: Uint8Array[] = [];
    const motor = {
      prototype: {
        setFromBase64(this: Uint8Array, texto: string) {
          buffers.push(this);
          const limite = Math.min(this.length, janela);
          let read = 0;
          let written = 0;
          // The values of the group being read (up to four), decoded by hand a group at a
          // time: a step of a few KB takes well under a millisecond.
          const grupo: number[] = [];
          let iguais = 0;
          for (let i = 0; i < texto.length; i++) {
            const c = texto[i]!;
            if (" \t\n\f\r".includes(c)) continue;
            if (c === "=") iguais += 1;
            else {
              const valor = ALFABETO.indexOf(c);
              if (valor < 0 || iguais > 0) throw new SyntaxError("bad character");
              grupo.push(valor);
            }
            const ultimo = i === texto.length - 1;
            if (grupo.length + iguais < 4 && !ultimo) continue;
            if (grupo.length === 1) throw new SyntaxError("a lone character");
            // 2, 3 or 4 values give 1, 2 or 3 bytes.
            const bytes = [(grupo[0]! << 2) | (grupo[1]! >> 4), ((grupo[1]! & 15) << 4) | ((grupo[2] ?? 0) >> 2), (((grupo[2] ?? 0) & 3) << 6) | (grupo[3] ?? 0)].slice(0, grupo.length - 1);
            if (written + bytes.length > limite) break;
            this.set(bytes, written);
            written += bytes.length;
            read = i + 1;
            grupo.length = 0;
            iguais = 0;
          }
          return { read, written };
        },
      },
    };
    return { motor, buffers };
  }

  const juntar = async (partes: BlobPart[]) => new Uint8Array(await new Blob(partes).arrayBuffer());

  // Bytes a step of the engine below, far fewer than the buffer holds.
  const JANELA = 3 * 1000;

  it("a long answer goes through one buffer a step at a time, and the bytes come out whole", async () => {
    const original = new Uint8Array(2 * JANELA + 1234);
    for (let i = 0; i < original.length; i++) original[i] = (i * 7919) % 251;
    const base64 = para_base64(original);
    const { motor, buffers } = motor_em_passos(JANELA);
    const partes = decodificar_base64(`data:image/jpeg;base64,${base64}`, 23, motor);
    expect(partes).toHaveLength(3);
    expect(buffers).toHaveLength(3);
    expect(new Set(buffers).size).toBe(1);
    expect(buffers[0]!.length).toBe(PASSO_DA_DECODIFICACAO);
    expect(iguais(await juntar(partes), original)).toBe(true);
    // The next answer uses the same buffer again.
    decodificar_base64("AAEC", 0, motor);
    expect(new Set(buffers).size).toBe(1);
  });

  it.each([
    ["whitespace and padding", "SGVs bG8s\nIHdv cmxk IQ==", "Hello, world!"],
    ["a last group without padding", "SGk", "Hi"],
    ["nothing", "", ""],
  ])("%s", async (_caso, texto, esperado) => {
    const { motor } = motor_em_passos();
    expect(new TextDecoder().decode(await juntar(decodificar_base64(texto, 0, motor)))).toBe(esperado);
  });

  it("a broken text fails, in a later step too, and an engine that makes no headway stops", () => {
    const { motor } = motor_em_passos(JANELA);
    const mais_de_um_passo = "AAAA".repeat(JANELA / 3 + 1);
    expect(() => decodificar_base64(`${mais_de_um_passo}@@@@`, 0, motor)).toThrow(SyntaxError);
    const parado = { prototype: { setFromBase64: () => ({ read: 0, written: 0 }) } };
    expect(() => decodificar_base64("AAAA", 0, parado)).toThrow(SyntaxError);
  });

  it("without steps, the engine's whole decoding or atob gives the same bytes", async () => {
    const fromBase64 = de_base64;
    const direto = decodificar_base64("xxSGVsbG8=", 2, { fromBase64, prototype: {} });
    expect(new TextDecoder().decode(await juntar(direto))).toBe("Hello");
    const por_atob = decodificar_base64("xxSGVsbG8=", 2, { prototype: {} });
    expect(new TextDecoder().decode(await juntar(por_atob))).toBe("Hello");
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
