// Numbers, dates and sizes in the page language's formatting locale.

import type { ChaveCategoria } from "../ponte/tipos";
import { localidade_atual } from "./idioma";
import { traduzir_tela } from "./traduzir";

export function numero_local(n: number): string {
  return new Intl.NumberFormat(localidade_atual()).format(n);
}

export function data_curta(segundos: number): string {
  return new Intl.DateTimeFormat(localidade_atual()).format(new Date(segundos * 1000));
}

export function data_e_hora(segundos: number | null | undefined): string {
  if (segundos === null || segundos === undefined || segundos === 0) return traduzir_tela("sem-data");
  return new Intl.DateTimeFormat(localidade_atual(), { dateStyle: "short", timeStyle: "short" }).format(
    new Date(segundos * 1000),
  );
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
  const texto = new Intl.NumberFormat(localidade_atual(), {
    minimumFractionDigits: 1,
    maximumFractionDigits: 1,
  }).format(valor);
  return `${texto} ${UNIDADES[unidade]}`;
}

export function quantidade_da_categoria(categoria: ChaveCategoria, n: number): string {
  return traduzir_tela(`qtd-${categoria}`, { n });
}
