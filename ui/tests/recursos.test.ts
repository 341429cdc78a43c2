// The nine screen resources: same keys in the same order, same variables, nothing that the
// parser skips, and no key shared with the engine resource.
import { describe, expect, it } from "vitest";
import { FluentResource } from "@fluent/bundle";
import { IDIOMAS_DA_PAGINA } from "../src/textos/idioma";
import { recursos_do_idioma } from "../src/textos/recursos";

function chaves(texto: string): string[] {
  return [...texto.matchAll(/^([a-z][a-z0-9-]*)\s*=/gm)].map((m) => m[1]!);
}

function variaveis(texto: string): Map<string, string[]> {
  const mapa = new Map<string, string[]>();
  let atual = "";
  for (const linha of texto.split("\n")) {
    const m = /^([a-z][a-z0-9-]*)\s*=/.exec(linha);
    if (m) atual = m[1]!;
    for (const v of linha.matchAll(/\{\s*\$([a-z_]+)/g)) {
      const lista = mapa.get(atual) ?? [];
      if (!lista.includes(v[1]!)) lista.push(v[1]!);
      mapa.set(atual, lista);
    }
  }
  for (const l of mapa.values()) l.sort();
  return mapa;
}

const referencia = recursos_do_idioma("pt-BR")[0];

describe("screen resources", () => {
  it("pt-BR holds the 138 messages", () => {
    expect(chaves(referencia)).toHaveLength(138);
  });

  it.each(IDIOMAS_DA_PAGINA.map((l) => l.codigo))("%s has the keys and variables of pt-BR", (codigo) => {
    const [telas, motor] = recursos_do_idioma(codigo);
    expect(chaves(telas)).toEqual(chaves(referencia));
    expect(variaveis(telas)).toEqual(variaveis(referencia));
    const lidas = new FluentResource(telas).body.map((m) => m.id);
    expect(lidas).toEqual(chaves(referencia));
    const do_motor = new Set(chaves(motor));
    expect(chaves(telas).filter((c) => do_motor.has(c))).toEqual([]);
    expect(telas.split("\n").slice(0, 3).every((l) => l.startsWith("# "))).toBe(true);
  });
});
