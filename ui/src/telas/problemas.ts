// The problems of a finished save as the report screen lists them.

import type { Problema, ResultadoSalvar } from "../ponte/tipos";

/** The file name of the save's record, which the save notes a problem under when it cannot write it. */
export const NOME_DO_REGISTRO = "relatorio.json";

export interface ProblemasDoResultado {
  /** Every problem once: those about the record and the report first, then the rest as noted. */
  problemas: Problema[];
  /** False when the report could not be written: there is nothing to open. */
  relatorio_gravado: boolean;
}

/**
 * The record and the report are the last files of a save, so a failure to write them is
 * noted after every item's problem, named by the file's name: "relatorio.json", then the
 * report's own name (the last part of `relatorio`). On a full disk they come after a long
 * list that the screen cuts short; they go first here, as they say the save has no report.
 */
export function problemas_do_resultado(feito: ResultadoSalvar): ProblemasDoResultado {
  const nome_do_relatorio = feito.relatorio.slice(feito.relatorio.lastIndexOf("/") + 1);
  const todos = feito.problemas;
  let fim = todos.length;
  const relatorio_gravado = !(fim > 0 && todos[fim - 1]!.item === nome_do_relatorio);
  if (!relatorio_gravado) fim -= 1;
  if (fim > 0 && todos[fim - 1]!.item === NOME_DO_REGISTRO) fim -= 1;
  return { problemas: [...todos.slice(fim), ...todos.slice(0, fim)], relatorio_gravado };
}
