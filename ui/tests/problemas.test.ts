import { describe, expect, it } from "vitest";
import { problemas_do_resultado } from "../src/telas/problemas";
import type { Problema } from "../src/ponte/tipos";

const RELATORIO = "/mnt/hd/iPhone da Ana 2024-06-07 10-00/Relatório.html";
const SEM_ESPACO = "não foi possível gravar este arquivo: No space left on device";
const REGISTRO: Problema = { item: "relatorio.json", motivo: SEM_ESPACO };
const DO_RELATORIO: Problema = { item: "Relatório.html", motivo: SEM_ESPACO };
const itens = (n: number): Problema[] =>
  Array.from({ length: n }, (_, i) => ({ item: `IMG_${i}.JPG`, motivo: "a leitura parou no meio" }));

function resultado(problemas: Problema[]) {
  return problemas_do_resultado({ pasta: "/mnt/hd/x", relatorio: RELATORIO, itens: 1, arquivos: 1, bytes: 1, problemas });
}

describe("the problems of a finished save", () => {
  it.each<[string, Problema[], Problema[], boolean]>([
    ["none", [], [], true],
    ["items only, in the order noted", itens(3), itens(3), true],
    // A full disk: 140 items, then the record and the report, which would be rows 141 and 142.
    ["neither record nor report written", [...itens(140), REGISTRO, DO_RELATORIO], [REGISTRO, DO_RELATORIO, ...itens(140)], false],
    ["the record alone not written", [...itens(2), REGISTRO], [REGISTRO, ...itens(2)], true],
    ["the report alone not written", [...itens(2), DO_RELATORIO], [DO_RELATORIO, ...itens(2)], false],
    ["only the report's problem", [DO_RELATORIO], [DO_RELATORIO], false],
    // Problems about the save's own files are noted after every item: a phone's file of the
    // same name met earlier is an item like the others.
    [
      "a phone's files named like the record and the report, before other items",
      [{ ...DO_RELATORIO, motivo: "a leitura parou" }, { ...REGISTRO, motivo: "a leitura parou" }, ...itens(2)],
      [{ ...DO_RELATORIO, motivo: "a leitura parou" }, { ...REGISTRO, motivo: "a leitura parou" }, ...itens(2)],
      true,
    ],
  ])("%s", (_caso, problemas, esperados, relatorio_gravado) => {
    expect(resultado(problemas)).toEqual({ problemas: esperados, relatorio_gravado });
  });

  it("leaves the answer's own list as it was", () => {
    const problemas = [...itens(2), REGISTRO];
    resultado(problemas);
    expect(problemas).toEqual([...itens(2), REGISTRO]);
  });
});
