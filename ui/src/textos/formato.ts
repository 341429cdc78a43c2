// Numbers, dates and sizes in the page language's formatting locale.

import type { ChaveCategoria } from "../ponte/tipos";
import { localidade_atual } from "./idioma";
import { traduzir_tela } from "./traduzir";

// A formatter costs far more to make than to use (the preview grid formats a size and a date
// for every tile), so each kind is made once per formatting locale and kept. Keyed by the
// locale, a change of the page language gets the new language's formatter at the next call.
function um_por_localidade<F>(fazer: (localidade: string) => F): () => F {
  const feitos = new Map<string, F>();
  return () => {
    const localidade = localidade_atual();
    let formatador = feitos.get(localidade);
    if (formatador === undefined) {
      formatador = fazer(localidade);
      feitos.set(localidade, formatador);
    }
    return formatador;
  };
}

const numeros = um_por_localidade((l) => new Intl.NumberFormat(l));
const tamanhos = um_por_localidade((l) => new Intl.NumberFormat(l, { minimumFractionDigits: 1, maximumFractionDigits: 1 }));
const datas = um_por_localidade((l) => new Intl.DateTimeFormat(l));
const datas_e_horas = um_por_localidade((l) => new Intl.DateTimeFormat(l, { dateStyle: "short", timeStyle: "short" }));

export function numero_local(n: number): string {
  return numeros().format(n);
}

export function data_curta(segundos: number): string {
  return datas().format(new Date(segundos * 1000));
}

export function data_e_hora(segundos: number | null | undefined): string {
  if (segundos === null || segundos === undefined || segundos === 0) return traduzir_tela("sem-data");
  return datas_e_horas().format(new Date(segundos * 1000));
}

const UNIDADES = ["KB", "MB", "GB", "TB"];

export function tamanho_legivel(bytes: number): string {
  if (bytes < 1024) return `${bytes} B`;
  let valor = bytes / 1024;
  let unidade = 0;
  while (valor >= 1024 && unidade < UNIDADES.length - 1) {
    valor /= 1024;
    unidade += 1;
  }
  return `${tamanhos().format(valor)} ${UNIDADES[unidade]}`;
}

export function quantidade_da_categoria(categoria: ChaveCategoria, n: number): string {
  return traduzir_tela(`qtd-${categoria}`, { n });
}
