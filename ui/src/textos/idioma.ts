// The page's language: the nine languages, the start language and the document marks.

export type CodigoIdioma = "pt-BR" | "pt-PT" | "en" | "es" | "fr" | "de" | "it" | "ja" | "ar";

export interface LinhaIdioma {
  codigo: CodigoIdioma;
  nome: string;
  localidade: string;
}

/** In the order of the title bar's menu. */
export const IDIOMAS_DA_PAGINA: readonly LinhaIdioma[] = [
  { codigo: "pt-BR", nome: "Português (Brasil)", localidade: "pt-BR" },
  { codigo: "pt-PT", nome: "Português (Portugal)", localidade: "pt-PT" },
  { codigo: "en", nome: "English", localidade: "en-US" },
  { codigo: "es", nome: "Español", localidade: "es" },
  { codigo: "fr", nome: "Français", localidade: "fr" },
  { codigo: "de", nome: "Deutsch", localidade: "de" },
  { codigo: "it", nome: "Italiano", localidade: "it" },
  { codigo: "ja", nome: "日本語", localidade: "ja" },
  { codigo: "ar", nome: "العربية", localidade: "ar-u-nu-latn" },
];

export const IDIOMA_PADRAO: CodigoIdioma = "pt-BR";

const LOCALIDADE_DE_FORMATO = new Map(IDIOMAS_DA_PAGINA.map((l) => [l.codigo, l.localidade]));

const PORTUGAL_E_AFRICA = new Set(["pt", "ao", "mz", "cv", "gw", "st", "tl"]);
const DIRETOS = new Set(["en", "es", "fr", "de", "it", "ja", "ar"]);

export function normalizar_idioma_tela(etiqueta: string): CodigoIdioma {
  const partes = etiqueta.trim().replace("_", "-").toLowerCase().split("-");
  const primeira = partes[0] ?? "";
  const segunda = partes[1] ?? "";
  if (primeira === "pt") return PORTUGAL_E_AFRICA.has(segunda) ? "pt-PT" : "pt-BR";
  if (DIRETOS.has(primeira)) return primeira as CodigoIdioma;
  if (primeira === "") return "pt-BR";
  return "en";
}

let idioma_da_pagina: CodigoIdioma = IDIOMA_PADRAO;

export function idioma_atual(): CodigoIdioma {
  return idioma_da_pagina;
}

export function localidade_atual(): string {
  return LOCALIDADE_DE_FORMATO.get(idioma_da_pagina) ?? "pt-BR";
}

export function localidade_de(codigo: CodigoIdioma): string {
  return LOCALIDADE_DE_FORMATO.get(codigo) ?? "pt-BR";
}

function ler_guardado(chave: string): string {
  try {
    return globalThis.localStorage?.getItem(chave) ?? "";
  } catch {
    return "";
  }
}

export function guardar(chave: string, valor: string): void {
  try {
    globalThis.localStorage?.setItem(chave, valor);
  } catch {
    // A storage that refuses is no reason to stop the page.
  }
}

export function idioma_inicial(): CodigoIdioma {
  const guardado = ler_guardado("idioma");
  if (guardado !== "") return normalizar_idioma_tela(guardado);
  const navegador = globalThis.navigator?.language ?? "";
  return normalizar_idioma_tela(navegador);
}

export function aplicar_idioma(codigo: CodigoIdioma, guardar_escolha: boolean): void {
  idioma_da_pagina = codigo;
  const raiz = globalThis.document?.documentElement;
  if (raiz) {
    raiz.setAttribute("lang", codigo);
    raiz.setAttribute("dir", codigo === "ar" ? "rtl" : "ltr");
  }
  if (guardar_escolha) guardar("idioma", codigo);
}

export { ler_guardado };
