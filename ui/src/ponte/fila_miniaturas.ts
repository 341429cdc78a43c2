// Thumbnail requests: at most four in flight at a time, the rest waiting in order. An
// answer is turned into what the tile keeps (`preparar`) before its place in flight is
// given to the next request, so no more than four whole images are held at once. A tile
// that goes away takes its waiting request with it, and an answer for it is dropped
// without being prepared.

export const MAXIMO_EM_VOO = 4;

type Pedir = (indice: number) => Promise<string | null>;
type Preparar = (imagem: string) => Promise<string>;

interface Pedido {
  indice: number;
  entregar: (imagem: string | null) => void;
  cancelado: boolean;
}

export class FilaDeMiniaturas {
  private em_voo = 0;
  private readonly espera: Pedido[] = [];

  constructor(
    private readonly pedir: Pedir,
    private readonly preparar: Preparar = (imagem) => Promise.resolve(imagem),
    private readonly maximo = MAXIMO_EM_VOO,
  ) {}

  /** Asks for one thumbnail; returns the way to give the request up. */
  pedir_miniatura(indice: number, entregar: (imagem: string | null) => void): () => void {
    const pedido: Pedido = { indice, entregar, cancelado: false };
    this.espera.push(pedido);
    this.andar();
    return () => {
      pedido.cancelado = true;
      const i = this.espera.indexOf(pedido);
      if (i >= 0) this.espera.splice(i, 1);
    };
  }

  get quantos_em_voo(): number {
    return this.em_voo;
  }

  get quantos_esperando(): number {
    return this.espera.length;
  }

  private andar(): void {
    while (this.em_voo < this.maximo && this.espera.length > 0) {
      const pedido = this.espera.shift()!;
      this.em_voo += 1;
      let resposta: Promise<string | null>;
      try {
        resposta = this.pedir(pedido.indice);
      } catch (e) {
        resposta = Promise.reject(e);
      }
      resposta
        .then((imagem) => (imagem === null || pedido.cancelado ? null : this.preparar(imagem)))
        .then(
          (pronta) => {
            if (!pedido.cancelado) pedido.entregar(pronta);
          },
          () => {
            // A failed thumbnail, or one that could not be prepared, leaves the tile with its label.
          },
        )
        .finally(() => {
          this.em_voo -= 1;
          this.andar();
        });
    }
  }
}

type Ouvinte = (imagem: string) => void;

/** Runs `f` later; answers the way to call it off. */
export type Agendar = (f: () => void) => () => void;

/**
 * Pictures that arrive within this time of the last ones shown are shown together, at its end
 * (or as soon as no other is on its way): every picture shown makes the engine draw its part
 * of the grid again, once for all the pictures shown at the same moment.
 */
export const MOSTRAR_JUNTAS_MS = 250;

const depois_de_um_lote: Agendar = (f) => {
  const marca = setTimeout(f, MOSTRAR_JUNTAS_MS);
  return () => clearTimeout(marca);
};

/**
 * The thumbnails of one preview, by item `indice`: each is asked for once while the preview
 * lives and kept as long, so a tile made anew for an item already asked for (the grid
 * regrouped for another number of columns) shows the picture already here, or gets the answer
 * still on its way, instead of asking again. A picture goes to its tile at once when none was
 * shown in the last `MOSTRAR_JUNTAS_MS` or when no other is on its way, else with the others
 * that came meanwhile at the end of that time. `soltar`, when the preview goes away, gives up
 * the requests still waiting and lets every picture go.
 */
export class MiniaturasDaPrevia {
  private readonly imagens = new Map<number, string | null>();
  private readonly desistencias = new Map<number, () => void>();
  private readonly ouvintes = new Map<number, Ouvinte>();
  // Pictures here whose tiles have not been given them yet, and the end of the current lot.
  private readonly a_mostrar = new Set<number>();
  private fim_do_lote: (() => void) | null = null;
  private solta = false;

  constructor(
    private readonly fila: FilaDeMiniaturas,
    private readonly agendar: Agendar = depois_de_um_lote,
  ) {}

  /** Whether the thumbnail of `indice` was asked for already (answered or not). */
  pedida(indice: number): boolean {
    return this.imagens.has(indice);
  }

  /** The picture of `indice` that is here, or null. */
  imagem(indice: number): string | null {
    return this.imagens.get(indice) ?? null;
  }

  /** Asks for the thumbnail of `indice`, unless it was asked for already or the preview went away. */
  pedir(indice: number): void {
    if (this.solta || this.imagens.has(indice)) return;
    this.imagens.set(indice, null);
    // The answer comes in a later task, never during this call.
    this.desistencias.set(
      indice,
      this.fila.pedir_miniatura(indice, (imagem) => {
        this.desistencias.delete(indice);
        if (imagem === null) return;
        this.imagens.set(indice, imagem);
        this.a_mostrar.add(indice);
        // The answer being delivered is still counted in flight.
        const ultima = this.fila.quantos_em_voo <= 1 && this.fila.quantos_esperando === 0;
        if (this.fim_do_lote === null) this.mostrar();
        else if (ultima) {
          this.fim_do_lote();
          this.fim_do_lote = null;
          this.mostrar();
        }
      }),
    );
  }

  // Gives the pictures waiting to their tiles and starts a lot: what comes until its end waits
  // for it, and is shown then (with a new lot after it).
  private mostrar(): void {
    for (const indice of this.a_mostrar) {
      const imagem = this.imagens.get(indice);
      if (imagem) this.ouvintes.get(indice)?.(imagem);
    }
    const mostradas = this.a_mostrar.size;
    this.a_mostrar.clear();
    this.fim_do_lote =
      mostradas === 0
        ? null
        : this.agendar(() => {
            this.fim_do_lote = null;
            this.mostrar();
          });
  }

  /**
   * `ouvinte` gets the picture of `indice` when it arrives, or at once when it is here; one
   * tile per item listens, the newest. Returns the way to stop listening.
   */
  ouvir(indice: number, ouvinte: Ouvinte): () => void {
    this.ouvintes.set(indice, ouvinte);
    const imagem = this.imagens.get(indice);
    if (imagem) ouvinte(imagem);
    return () => {
      if (this.ouvintes.get(indice) === ouvinte) this.ouvintes.delete(indice);
    };
  }

  /** The preview went away: no request waits any more and no picture is kept. */
  soltar(): void {
    this.solta = true;
    for (const desistir of this.desistencias.values()) desistir();
    this.desistencias.clear();
    this.fim_do_lote?.();
    this.fim_do_lote = null;
    this.a_mostrar.clear();
    this.imagens.clear();
    this.ouvintes.clear();
  }
}
