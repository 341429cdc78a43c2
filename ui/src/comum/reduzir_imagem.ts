// A tile keeps a small copy of a photo, never the photo: the program answers a thumbnail
// with the whole image (up to 12 MiB as a data address), which is drawn once onto a canvas
// no larger than a tile needs and kept as a small JPEG data address.

/** The longer side of a kept copy, in device pixels: a tile is about 110 CSS pixels wide. */
export const LADO_MAXIMO_DA_COPIA = 320;
const QUALIDADE_JPEG = 0.82;

export interface Medidas {
  largura: number;
  altura: number;
}

/** The size of the copy: the longer side brought down to `maximo`, never enlarged, at least 1 pixel. */
export function medidas_da_copia(largura: number, altura: number, maximo = LADO_MAXIMO_DA_COPIA): Medidas {
  const maior = Math.max(largura, altura);
  if (!(maior > 0)) return { largura: 0, altura: 0 };
  const escala = Math.min(1, maximo / maior);
  return {
    largura: Math.max(1, Math.round(largura * escala)),
    altura: Math.max(1, Math.round(altura * escala)),
  };
}

/** The bytes of a base64 data address, with its media type; nothing for any other address. */
export function bytes_do_endereco(endereco: string): Blob | null {
  const virgula = endereco.indexOf(",");
  const cabeca = virgula > 0 ? endereco.slice(0, virgula) : "";
  if (!cabeca.startsWith("data:") || !cabeca.endsWith(";base64")) return null;
  let bytes: Uint8Array<ArrayBuffer>;
  try {
    bytes = decodificar_base64(endereco.slice(virgula + 1));
  } catch {
    return null;
  }
  return new Blob([bytes], { type: cabeca.slice(5, -7) });
}

type ComBase64 = { fromBase64?: (texto: string) => Uint8Array<ArrayBuffer> };

function decodificar_base64(texto: string): Uint8Array<ArrayBuffer> {
  // Straight into bytes where the engine can, without a binary text in between.
  const direto = (Uint8Array as ComBase64).fromBase64;
  if (direto) return direto.call(Uint8Array, texto);
  const binario = atob(texto);
  const bytes = new Uint8Array(binario.length);
  for (let i = 0; i < binario.length; i++) bytes[i] = binario.charCodeAt(i);
  return bytes;
}

/** A line of work in which each piece starts when the one before has ended, well or not. */
export function uma_por_vez(): <T>(trabalho: () => Promise<T>) => Promise<T> {
  let anterior: Promise<unknown> = Promise.resolve();
  return (trabalho) => {
    const este = anterior.then(trabalho);
    anterior = este.catch(() => {});
    return este;
  };
}

// Whole pictures are decoded one at a time: each takes about 48 MB at 12 megapixels.
const na_vez = uma_por_vez();

/** Decodes an image address and answers its small JPEG copy; fails when it is not an image. */
export function copia_pequena(endereco: string): Promise<string> {
  return na_vez(() => reduzir(endereco));
}

async function reduzir(endereco: string): Promise<string> {
  const bytes = bytes_do_endereco(endereco);
  if (bytes === null) throw new Error("not a base64 data address");
  // Decoded from the bytes, not through an image element: an element keeps the whole
  // decoded picture alive until it is collected, long after the copy is made.
  const imagem = await createImageBitmap(bytes);
  const tela = document.createElement("canvas");
  try {
    const { largura, altura } = medidas_da_copia(imagem.width, imagem.height);
    if (largura === 0) throw new Error("empty image");
    tela.width = largura;
    tela.height = altura;
    const contexto = tela.getContext("2d");
    if (!contexto) throw new Error("no 2d canvas");
    // A JPEG has no transparency: what a PNG leaves clear is white, as on paper.
    contexto.fillStyle = "#fff";
    contexto.fillRect(0, 0, largura, altura);
    contexto.imageSmoothingEnabled = true;
    contexto.imageSmoothingQuality = "high";
    contexto.drawImage(imagem, 0, 0, largura, altura);
    return tela.toDataURL("image/jpeg", QUALIDADE_JPEG);
  } finally {
    imagem.close();
    tela.width = 0;
    tela.height = 0;
  }
}
