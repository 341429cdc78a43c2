// A tile keeps a small copy of a photo, never the photo: the program answers a thumbnail
// with the whole image (up to 12 MiB as a data address), which is drawn once onto a canvas
// no larger than a tile needs and kept as a small JPEG data address. The copy is made on a
// thread of its own where the engine allows it (preparo_de_miniaturas.ts), else here, on the
// page's thread.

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

/** The media type of a base64 data address and where its text starts; nothing for any other address. */
function cabeca_do_endereco(endereco: string): { tipo: string; inicio: number } | null {
  const virgula = endereco.indexOf(",");
  const cabeca = virgula > 0 ? endereco.slice(0, virgula) : "";
  if (!cabeca.startsWith("data:") || !cabeca.endsWith(";base64")) return null;
  return { tipo: cabeca.slice(5, -7), inicio: virgula + 1 };
}

/** The bytes of a base64 data address, with its media type; nothing for any other address. */
export function bytes_do_endereco(endereco: string): Blob | null {
  const cabeca = cabeca_do_endereco(endereco);
  if (cabeca === null) return null;
  try {
    return new Blob(decodificar_base64(endereco, cabeca.inicio), { type: cabeca.tipo });
  } catch {
    return null;
  }
}

/** A picture's bytes, alone in their buffer (which may be longer), so it can be handed to another thread whole. */
export interface BytesDaImagem {
  tipo: string;
  bytes: Uint8Array<ArrayBuffer>;
}

/**
 * The bytes of a base64 data address, with its media type, decoded into a buffer that
 * `buffer(tamanho)` gives (at least `tamanho` bytes long) where the engine decodes into a
 * given buffer, else into a new one; nothing for any other address.
 */
export function bytes_do_endereco_em(
  endereco: string,
  buffer: (tamanho: number) => ArrayBuffer,
  motor: ComBase64 = Uint8Array as unknown as ComBase64,
): BytesDaImagem | null {
  const cabeca = cabeca_do_endereco(endereco);
  if (cabeca === null) return null;
  const texto = endereco.slice(cabeca.inicio);
  try {
    const em_passos = motor.prototype.setFromBase64;
    if (!em_passos) return { tipo: cabeca.tipo, bytes: de_uma_vez(texto, motor) };
    const maximo = Math.ceil(texto.length / 4) * 3;
    const destino = new Uint8Array(buffer(maximo), 0, maximo);
    const { read, written } = em_passos.call(destino, texto);
    if (read < texto.length) throw new SyntaxError("not base64");
    return { tipo: cabeca.tipo, bytes: destino.subarray(0, written) };
  } catch {
    return null;
  }
}

type ComBase64 = {
  fromBase64?: (texto: string) => Uint8Array<ArrayBuffer>;
  prototype: { setFromBase64?: (this: Uint8Array, texto: string) => { read: number; written: number } };
};

/** Bytes decoded per step where the engine can decode into a buffer of ours. */
export const PASSO_DA_DECODIFICACAO = 1 << 20;
let rascunho: Uint8Array<ArrayBuffer> | null = null;

/**
 * The parts of the bytes of `texto` from `inicio` on. Where the engine decodes into a given
 * buffer, the text goes through one buffer kept for the purpose, a step at a time, each step
 * copied into a small blob: a 12 MiB answer leaves no 9 MiB array behind it waiting for the
 * engine to collect it.
 */
export function decodificar_base64(texto: string, inicio = 0, motor: ComBase64 = Uint8Array as unknown as ComBase64): BlobPart[] {
  const em_passos = motor.prototype.setFromBase64;
  if (em_passos) {
    rascunho ??= new Uint8Array(PASSO_DA_DECODIFICACAO);
    const partes: BlobPart[] = [];
    let lido = inicio;
    for (;;) {
      const { read, written } = em_passos.call(rascunho, lido === 0 ? texto : texto.slice(lido));
      lido += read;
      if (written > 0) partes.push(new Blob([rascunho.subarray(0, written)]));
      if (lido >= texto.length) return partes;
      // A step that neither read nor wrote would never end: the text is not base64.
      if (read === 0 && written === 0) throw new SyntaxError("not base64");
    }
  }
  return [de_uma_vez(texto.slice(inicio), motor)];
}

/** The bytes of the base64 `texto` in one new buffer; fails when it is not base64. */
function de_uma_vez(texto: string, motor: ComBase64): Uint8Array<ArrayBuffer> {
  // Straight into bytes where the engine can, without a binary text in between.
  if (motor.fromBase64) return motor.fromBase64.call(motor, texto);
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

/** What a copy is drawn on, and how the drawing becomes the JPEG data address a tile keeps. */
export interface Tela {
  /** Its 2D context, or null where the engine gives none. */
  readonly contexto: CanvasRenderingContext2D | OffscreenCanvasRenderingContext2D | null;
  jpeg(qualidade: number): Promise<string>;
  /** Lets the drawing's pixels go. */
  soltar(): void;
}

/** The engine's pieces that a copy is made with. */
export interface Motor {
  bitmap(fonte: ImageBitmapSource, opcoes?: ImageBitmapOptions): Promise<ImageBitmap>;
  tela(largura: number, altura: number): Tela;
}

/** The page's own canvas: the picture is drawn and encoded on the page's thread. */
export const MOTOR_DA_PAGINA: Motor = {
  bitmap: (fonte, opcoes) => (opcoes ? createImageBitmap(fonte, opcoes) : createImageBitmap(fonte)),
  tela(largura, altura) {
    const tela = document.createElement("canvas");
    tela.width = largura;
    tela.height = altura;
    return {
      contexto: tela.getContext("2d"),
      jpeg: (qualidade) => Promise.resolve(tela.toDataURL("image/jpeg", qualidade)),
      soltar() {
        tela.width = 0;
        tela.height = 0;
      },
    };
  },
};

// Whole pictures are decoded one at a time: each takes about 48 MB at 12 megapixels.
const na_vez = uma_por_vez();

/**
 * Decodes an image address and answers its small JPEG copy, made on the page's own thread;
 * fails when it is not an image.
 */
export function copia_pequena(endereco: string): Promise<string> {
  // The answer becomes bytes at once, before it waits for its turn: a text of up to 12 MiB
  // that is let go right after it arrived is taken by the engine's quick young-generation
  // collection, where one that waited is kept until a full collection.
  const bytes = bytes_do_endereco(endereco);
  if (bytes === null) return Promise.reject(new Error("not a base64 data address"));
  return na_vez(() => reduzir(bytes, MOTOR_DA_PAGINA));
}

/** The small JPEG copy of the picture in `bytes`, made with `motor`; fails when it is no image. */
export async function reduzir(bytes: Blob, motor: Motor): Promise<string> {
  // Decoded from the bytes, not through an image element: an element keeps the whole
  // decoded picture alive until it is collected, long after the copy is made.
  const inteira = await motor.bitmap(bytes);
  let pequena: ImageBitmap;
  let medidas: Medidas;
  try {
    medidas = medidas_da_copia(inteira.width, inteira.height);
    if (medidas.largura === 0) throw new Error("empty image");
    // Brought down to the copy's size by the engine, and the whole picture let go at once,
    // before anything else is made.
    pequena = await motor.bitmap(inteira, {
      resizeWidth: medidas.largura,
      resizeHeight: medidas.altura,
      resizeQuality: "high",
    });
  } finally {
    inteira.close();
  }
  let tela: Tela | null = null;
  try {
    const { largura, altura } = medidas;
    tela = motor.tela(largura, altura);
    const contexto = tela.contexto;
    if (!contexto) throw new Error("no 2d canvas");
    // A JPEG has no transparency: what a PNG leaves clear is white, as on paper.
    contexto.fillStyle = "#fff";
    contexto.fillRect(0, 0, largura, altura);
    // Drawn to the copy's size again: an engine that ignores the size asked above still
    // gives the whole picture, brought down here.
    contexto.imageSmoothingEnabled = true;
    contexto.imageSmoothingQuality = "high";
    contexto.drawImage(pequena, 0, 0, largura, altura);
    return await tela.jpeg(QUALIDADE_JPEG);
  } finally {
    pequena.close();
    tela?.soltar();
  }
}
