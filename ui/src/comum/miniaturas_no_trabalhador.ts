// What the thumbnails' own thread does (trabalhador_de_miniaturas.ts runs it): it turns each
// answer of the program into the small JPEG copy a tile keeps, off the page's thread, one
// picture at a time. It says first whether this engine can draw there at all.

import { reduzir, uma_por_vez, type BytesDaImagem, type Motor } from "./reduzir_imagem";

/**
 * A picture to shrink: the bytes of the program's answer, handed over whole, and whether their
 * buffer is to come back with the answer (to be used again) or be let go here.
 */
export interface PedidoDeCopia extends BytesDaImagem {
  id: number;
  devolver: boolean;
}

/**
 * What the thread says: once, at its start, whether it can make copies (`pronto`); then, for
 * each request, its copy or why there is none, with the request's buffer when it is to come
 * back (`devolvido`).
 */
export type RespostaDoTrabalhador =
  | { pronto: boolean }
  | { id: number; copia: string; devolvido?: ArrayBuffer }
  | { id: number; falha: string; devolvido?: ArrayBuffer };

/** The side of the thread that this code sees. */
export interface Escopo {
  postMessage(mensagem: RespostaDoTrabalhador, transferir?: Transferable[]): void;
  onmessage: ((evento: MessageEvent<PedidoDeCopia>) => void) | null;
}

interface LeitorSincrono {
  readAsDataURL(blob: Blob): string;
}

/**
 * The engine's pieces on a thread of its own: an offscreen canvas with a 2D context, the
 * engine's bitmap decoding and a synchronous file reader; null where one of them is missing.
 */
export function motor_fora_da_pagina(escopo: typeof globalThis = globalThis): Motor | null {
  const { OffscreenCanvas: Tela, createImageBitmap: bitmap } = escopo;
  const Leitor = (escopo as { FileReaderSync?: new () => LeitorSincrono }).FileReaderSync;
  try {
    if (typeof Tela !== "function" || typeof bitmap !== "function" || typeof Leitor !== "function") return null;
    if (new Tela(1, 1).getContext("2d") === null) return null;
  } catch {
    return null;
  }
  return {
    bitmap: (fonte, opcoes) => (opcoes ? bitmap(fonte, opcoes) : bitmap(fonte)),
    tela(largura, altura) {
      const tela = new Tela(largura, altura);
      return {
        contexto: tela.getContext("2d"),
        jpeg: async (qualidade) => new Leitor().readAsDataURL(await tela.convertToBlob({ type: "image/jpeg", quality: qualidade })),
        soltar() {
          tela.width = 0;
          tela.height = 0;
        },
      };
    },
  };
}

/** Serves the requests that reach `escopo`, with `motor`; without one, only says it cannot. */
export function atender(escopo: Escopo, motor: Motor | null): void {
  if (motor === null) {
    escopo.postMessage({ pronto: false });
    return;
  }
  const na_vez = uma_por_vez();
  escopo.onmessage = ({ data: { id, tipo, bytes, devolver } }) => {
    // The bytes are taken out at once, before this picture waits for its turn; a buffer that
    // does not go back is let go with the message.
    const imagem = new Blob([bytes], { type: tipo });
    const devolvido = devolver ? bytes.buffer : undefined;
    const dizer = (resposta: RespostaDoTrabalhador) => escopo.postMessage(resposta, devolvido ? [devolvido] : []);
    na_vez(() => reduzir(imagem, motor)).then(
      (copia) => dizer(devolvido ? { id, copia, devolvido } : { id, copia }),
      (erro: unknown) => {
        const falha = erro instanceof Error ? erro.message : String(erro);
        dizer(devolvido ? { id, falha, devolvido } : { id, falha });
      },
    );
  };
  escopo.postMessage({ pronto: true });
}
