// Looking up the page's sentences: one Fluent bundle per language, made on first use.

import { FluentBundle, FluentResource, type FluentVariable } from "@fluent/bundle";
import { IDIOMA_PADRAO, idioma_atual, localidade_de, type CodigoIdioma } from "./idioma";
import { recursos_do_idioma } from "./recursos";

export type Argumentos = Record<string, string | number>;

type Fontes = (codigo: CodigoIdioma) => [string, string];

let fontes: Fontes = recursos_do_idioma;
const pacotes = new Map<CodigoIdioma, FluentBundle>();

function montar_pacote(codigo: CodigoIdioma): FluentBundle {
  const pacote = new FluentBundle(localidade_de(codigo));
  for (const texto of fontes(codigo)) {
    const erros = pacote.addResource(new FluentResource(texto));
    for (const erro of erros) console.warn(`locales/${codigo}`, erro.message);
  }
  return pacote;
}

function pacote_do_idioma(codigo: CodigoIdioma): FluentBundle {
  let pacote = pacotes.get(codigo);
  if (!pacote) {
    pacote = montar_pacote(codigo);
    pacotes.set(codigo, pacote);
  }
  return pacote;
}

function formatar_em(codigo: CodigoIdioma, chave: string, args?: Argumentos): string | null {
  const pacote = pacote_do_idioma(codigo);
  const mensagem = pacote.getMessage(chave);
  if (!mensagem || !mensagem.value) return null;
  return pacote.formatPattern(mensagem.value, args as Record<string, FluentVariable> | undefined);
}

export function traduzir_tela(chave: string, args?: Argumentos): string {
  const atual = idioma_atual();
  const texto = formatar_em(atual, chave, args);
  if (texto !== null) return texto;
  if (atual !== IDIOMA_PADRAO) {
    const reserva = formatar_em(IDIOMA_PADRAO, chave, args);
    if (reserva !== null) return reserva;
  }
  return chave;
}

/** For the tests: other resource texts, and the bundles made again from them. */
export function trocar_fontes_para_teste(novas: Fontes | null): void {
  fontes = novas ?? recursos_do_idioma;
  pacotes.clear();
}
