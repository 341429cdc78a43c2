// The page's sentences, formatted the way the page formats them, for the checks.
import { FluentBundle, FluentResource } from "@fluent/bundle";
import { existsSync, readFileSync } from "node:fs";
import { dirname, join } from "node:path";
import { fileURLToPath } from "node:url";

const locales = join(dirname(fileURLToPath(import.meta.url)), "..", "..", "locales");
const LOCALIDADE = { "pt-BR": "pt-BR", "pt-PT": "pt-PT", en: "en-US", es: "es", fr: "fr", de: "de", it: "it", ja: "ja", ar: "ar-u-nu-latn" };
const pacotes = new Map();

function pacote(codigo) {
  if (!pacotes.has(codigo)) {
    const p = new FluentBundle(LOCALIDADE[codigo]);
    for (const arquivo of ["celular-telas.ftl", "celular.ftl"]) {
      const caminho = join(locales, codigo, arquivo);
      if (existsSync(caminho)) p.addResource(new FluentResource(readFileSync(caminho, "utf8")));
    }
    pacotes.set(codigo, p);
  }
  return pacotes.get(codigo);
}

export function texto(codigo, chave, args) {
  for (const c of [codigo, "pt-BR"]) {
    const p = pacote(c);
    const m = p.getMessage(chave);
    if (m?.value) return p.formatPattern(m.value, args);
  }
  return chave;
}

/** The same text without the isolation marks, as the page's text content shows it to a reader. */
export function sem_marcas(s) {
  return s.replace(/[\u2068\u2069]/g, "");
}
