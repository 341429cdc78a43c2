// The preview grid drawn as blocks of whole rows. The engine lays out a grid as one piece: with
// every tile in one grid, each "show more" laid out again every tile already shown, and a
// click cost more the more tiles there were. Blocks of whole rows, each a grid of the same
// columns one under the other, look like one grid, and a new page lays out only the last block
// and the new ones.

// The grid's columns as the style sheet makes them (`.grade-bloco`): as many of at least
// 104 px, 8 px apart, as fit its width.
const LADO_MINIMO_DA_MINIATURA = 104;
const VAO_DA_GRADE = 8;

/** The number of columns of a grid `largura` pixels wide, as the style sheet fills it. */
export function colunas_da_grade(largura: number): number {
  if (!(largura > 0)) return 1;
  return Math.max(1, Math.floor((largura + VAO_DA_GRADE) / (LADO_MINIMO_DA_MINIATURA + VAO_DA_GRADE)));
}

/**
 * The number of columns an element drawn as a grid has, read from its resolved column sizes
 * ("110px 110px …"); null when the engine gives no sizes (the element is not laid out).
 */
export function colunas_desenhadas(valor: string): number | null {
  const colunas = valor.trim().split(/\s+/).filter((coluna) => /^[\d.]+px$/.test(coluna)).length;
  return colunas > 0 ? colunas : null;
}

/** Tiles per block for `colunas` columns: whole rows, about a page of the preview. */
export function azulejos_por_bloco(colunas: number, pagina: number): number {
  const c = Math.max(1, Math.floor(colunas));
  return Math.max(1, Math.ceil(pagina / c)) * c;
}

/**
 * `itens` in blocks of `por_bloco`, the last one shorter. Items are only ever appended, so a
 * block of `antes` with the same first item and the same length holds the same items and is
 * given back as it was (the same array): only the last block and the new ones are new arrays.
 */
export function em_blocos<T>(itens: readonly T[], por_bloco: number, antes: readonly T[][]): T[][] {
  const blocos: T[][] = [];
  for (let inicio = 0; inicio < itens.length; inicio += por_bloco) {
    const fim = Math.min(itens.length, inicio + por_bloco);
    const anterior = antes[blocos.length];
    const igual = anterior !== undefined && anterior.length === fim - inicio && anterior[0] === itens[inicio] && anterior[anterior.length - 1] === itens[fim - 1];
    blocos.push(igual ? anterior : itens.slice(inicio, fim));
  }
  return blocos;
}
