// Thumbnail requests: at most four in flight at a time, the rest waiting in order. A tile
// that goes away takes its waiting request with it, and an answer for it is dropped.

export const MAXIMO_EM_VOO = 4;

type Pedir = (indice: number) => Promise<string | null>;

interface Pedido {
  indice: number;
  entregar: (imagem: string | null) => void;
  cancelado: boolean;
}

export class FilaDeMiniaturas {
  private em_voo = 0;
  private readonly espera: Pedido[] = [];

  constructor(private readonly pedir: Pedir, private readonly maximo = MAXIMO_EM_VOO) {}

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
        .then(
          (imagem) => {
            if (!pedido.cancelado) pedido.entregar(imagem);
          },
          () => {
            // A failed thumbnail leaves the tile with its label.
          },
        )
        .finally(() => {
          this.em_voo -= 1;
          this.andar();
        });
    }
  }
}
