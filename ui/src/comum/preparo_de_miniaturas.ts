// Where a thumbnail's small copy is made: on a thread of its own (a worker of the page), so
// that decoding, shrinking and encoding a picture never holds up the page; on the page's own
// thread only where the engine has no such thread, or cannot draw there.
//
// The thread is started with the first picture and says first whether it can draw; the
// pictures that came meanwhile wait for that word. A thread that cannot, or that fails to
// start, gives way to the page's thread for good, with the pictures that waited. A thread that
// fails later, or says nothing for `PRAZO_DO_TRABALHADOR_MS` while pictures are with it, is
// ended: those pictures fail (their tiles keep their labels) and the next picture starts a new
// thread.

import type { PedidoDeCopia, RespostaDoTrabalhador } from "./miniaturas_no_trabalhador";
import { bytes_do_endereco_em } from "./reduzir_imagem";

/** How long a thread may stay silent while pictures are with it. */
export const PRAZO_DO_TRABALHADOR_MS = 30_000;

/**
 * The buffers that the answers' bytes are decoded into come back from the thread with the
 * copies and are used again: writing into memory the page already holds costs far less than
 * into new memory. At most this many are kept, each of at most `MAIOR_BUFFER_GUARDADO` bytes
 * (a larger answer gets a buffer of its own, which the thread lets go).
 */
export const BUFFERS_GUARDADOS = 4;
export const MAIOR_BUFFER_GUARDADO = 1 << 20;
const MENOR_BUFFER = 64 << 10;

/** The side of a worker that this code uses. */
export interface Trabalhador {
  postMessage(mensagem: PedidoDeCopia, transferir: Transferable[]): void;
  terminate(): void;
  onmessage: ((evento: MessageEvent<RespostaDoTrabalhador>) => void) | null;
  onerror: ((evento: Event) => void) | null;
  onmessageerror: ((evento: Event) => void) | null;
}

export interface Relogio {
  setTimeout(f: () => void, ms: number): unknown;
  clearTimeout(marca: unknown): void;
  /** Milliseconds on a clock that only goes forward. */
  agora(): number;
}

const RELOGIO_DA_PAGINA: Relogio = {
  setTimeout: (f, ms) => setTimeout(f, ms),
  clearTimeout: (marca) => clearTimeout(marca as ReturnType<typeof setTimeout>),
  agora: () => performance.now(),
};

type NaPagina = (endereco: string) => Promise<string>;

interface Espera {
  ok: (copia: string) => void;
  falha: (erro: Error) => void;
}

interface AntesDoPronto extends Espera {
  endereco: string;
}

/** The page's thumbnail worker, or null where the engine cannot start one. */
export function novo_trabalhador(): Trabalhador | null {
  if (typeof Worker !== "function") return null;
  try {
    return new Worker(new URL("./trabalhador_de_miniaturas.ts", import.meta.url)) as unknown as Trabalhador;
  } catch {
    return null;
  }
}

export class PreparoDeMiniaturas {
  private trabalhador: Trabalhador | null = null;
  // "sem": the page's thread makes every copy from now on.
  private estado: "parado" | "comecando" | "pronto" | "sem" = "parado";
  private ultimo_id = 0;
  private antes_do_pronto: AntesDoPronto[] = [];
  private readonly com_ele = new Map<number, Espera>();
  private readonly livres: ArrayBuffer[] = [];
  private vigia: unknown = null;
  private ultima_palavra = 0;

  constructor(
    private readonly criar: () => Trabalhador | null,
    private readonly na_pagina: NaPagina,
    private readonly relogio: Relogio = RELOGIO_DA_PAGINA,
    private readonly prazo_ms = PRAZO_DO_TRABALHADOR_MS,
  ) {}

  /** The small JPEG copy of the picture at `endereco`; fails when it is not an image. */
  preparar(endereco: string): Promise<string> {
    if (this.estado === "parado") this.comecar();
    if (this.estado === "sem") return this.na_pagina(endereco);
    return new Promise((ok, falha) => {
      if (this.pendentes === 0) this.ultima_palavra = this.relogio.agora();
      if (this.estado === "comecando") this.antes_do_pronto.push({ endereco, ok, falha });
      else this.enviar(endereco, { ok, falha });
      this.vigiar();
    });
  }

  /** Pictures handed over and not yet answered (waiting for the thread's first word included). */
  get pendentes(): number {
    return this.antes_do_pronto.length + this.com_ele.size;
  }

  private comecar(): void {
    const t = this.criar();
    if (t === null) {
      this.estado = "sem";
      return;
    }
    this.trabalhador = t;
    this.estado = "comecando";
    t.onmessage = ({ data }) => {
      if (this.trabalhador !== t) return;
      this.ouvir(data);
    };
    t.onerror = t.onmessageerror = (evento) => {
      if (this.trabalhador !== t) return;
      evento.preventDefault?.();
      this.desistir(new Error("the thumbnail worker failed"));
    };
  }

  /** Buffers kept for the next answers. */
  get buffers_livres(): number {
    return this.livres.length;
  }

  // The answer's text becomes bytes here, at once, and the bytes are handed to the thread
  // without a copy; the text is let go while it is young.
  private enviar(endereco: string, espera: Espera): void {
    const imagem = bytes_do_endereco_em(endereco, (tamanho) => this.buffer(tamanho));
    if (imagem === null) return espera.falha(new Error("not a base64 data address"));
    const id = ++this.ultimo_id;
    this.com_ele.set(id, espera);
    const devolver = imagem.bytes.buffer.byteLength <= MAIOR_BUFFER_GUARDADO;
    this.trabalhador!.postMessage({ id, ...imagem, devolver }, [imagem.bytes.buffer]);
  }

  // A kept buffer of at least `tamanho` bytes, else a new one (a little larger, for the next).
  private buffer(tamanho: number): ArrayBuffer {
    const i = this.livres.findIndex((b) => b.byteLength >= tamanho);
    if (i >= 0) return this.livres.splice(i, 1)[0]!;
    let novo = MENOR_BUFFER;
    while (novo < tamanho && novo < MAIOR_BUFFER_GUARDADO) novo *= 2;
    return new ArrayBuffer(Math.max(novo, tamanho));
  }

  private devolver(buffer: ArrayBuffer): void {
    this.livres.push(buffer);
    // The smallest are let go first.
    if (this.livres.length > BUFFERS_GUARDADOS) {
      this.livres.sort((a, b) => b.byteLength - a.byteLength);
      this.livres.length = BUFFERS_GUARDADOS;
    }
  }

  private ouvir(resposta: RespostaDoTrabalhador): void {
    if ("pronto" in resposta) {
      if (!resposta.pronto) return this.desistir(new Error("the thumbnail worker cannot draw"));
      this.estado = "pronto";
      const esperando = this.antes_do_pronto;
      this.antes_do_pronto = [];
      for (const { endereco, ok, falha } of esperando) this.enviar(endereco, { ok, falha });
    } else {
      if (resposta.devolvido) this.devolver(resposta.devolvido);
      const espera = this.com_ele.get(resposta.id);
      if (!espera) return;
      this.com_ele.delete(resposta.id);
      if ("copia" in resposta) espera.ok(resposta.copia);
      else espera.falha(new Error(resposta.falha));
    }
    this.ultima_palavra = this.relogio.agora();
    this.vigiar();
  }

  // Watches the thread while pictures are with it: it fails once it has said nothing for the
  // whole bound. The watch looks when the bound since the last word would end, and again
  // then if a word came meanwhile.
  private vigiar(): void {
    if (this.vigia !== null && this.pendentes === 0) {
      this.relogio.clearTimeout(this.vigia);
      this.vigia = null;
    }
    if (this.vigia !== null || this.pendentes === 0) return;
    const resta = this.ultima_palavra + this.prazo_ms - this.relogio.agora();
    this.vigia = this.relogio.setTimeout(() => {
      this.vigia = null;
      if (this.relogio.agora() - this.ultima_palavra >= this.prazo_ms) this.desistir(new Error("the thumbnail worker stopped answering"));
      else this.vigiar();
    }, Math.max(0, resta));
  }

  // The thread is ended. Before its first word the page's thread takes over for good, with the
  // pictures that waited; afterwards the pictures with it fail, and the next starts a new one.
  private desistir(erro: Error): void {
    this.trabalhador?.terminate();
    this.trabalhador = null;
    if (this.vigia !== null) this.relogio.clearTimeout(this.vigia);
    this.vigia = null;
    const esperando = this.antes_do_pronto;
    const com_ele = [...this.com_ele.values()];
    this.antes_do_pronto = [];
    this.com_ele.clear();
    if (this.estado === "comecando") {
      this.estado = "sem";
      for (const { endereco, ok, falha } of esperando) this.na_pagina(endereco).then(ok, falha);
    } else {
      this.estado = "parado";
    }
    for (const { falha } of com_ele) falha(erro);
  }
}
