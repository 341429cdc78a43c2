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
