// The Fluent resources of the nine languages: the page's own screen texts and the
// engine's texts, read from the same files the program embeds.

import type { CodigoIdioma } from "./idioma";

const TELAS = import.meta.glob("../../../locales/*/celular-telas.ftl", {
  query: "?raw",
  import: "default",
  eager: true,
}) as Record<string, string>;

const MOTOR = import.meta.glob("../../../locales/*/celular.ftl", {
  query: "?raw",
  import: "default",
  eager: true,
}) as Record<string, string>;

function do_idioma(mapa: Record<string, string>, codigo: CodigoIdioma, arquivo: string): string {
  return mapa[`../../../locales/${codigo}/${arquivo}`] ?? "";
}

/** The two texts of one language, screen resource first. */
export function recursos_do_idioma(codigo: CodigoIdioma): [string, string] {
  return [do_idioma(TELAS, codigo, "celular-telas.ftl"), do_idioma(MOTOR, codigo, "celular.ftl")];
}
