import { afterEach, describe, expect, it, vi } from "vitest";
import { FilaDeMiniaturas } from "../src/ponte/fila_miniaturas";
import { sondar } from "../src/ponte/sondagem";

function adiada<T>() {
  let resolver!: (v: T) => void;
  let rejeitar!: (e: unknown) => void;
  const promessa = new Promise<T>((ok, erro) => {
    resolver = ok;
    rejeitar = erro;
  });
  return { promessa, resolver, rejeitar };
}

const tique = () => new Promise((r) => setTimeout(r, 0));

describe("FilaDeMiniaturas", () => {
  it("keeps at most four calls in flight and starts the next as one answers", async () => {
    const pendentes = new Map<number, ReturnType<typeof adiada<string | null>>>();
    const pedidos: number[] = [];
    const fila = new FilaDeMiniaturas((i) => {
      pedidos.push(i);
      const a = adiada<string | null>();
      pendentes.set(i, a);
      return a.promessa;
    });
    const recebidas: [number, string | null][] = [];
    for (let i = 0; i < 10; i++) fila.pedir_miniatura(i, (img) => recebidas.push([i, img]));
    expect(pedidos).toEqual([0, 1, 2, 3]);
    expect(fila.quantos_em_voo).toBe(4);
    pendentes.get(1)!.resolver("data:1");
    await tique();
    expect(recebidas).toEqual([[1, "data:1"]]);
    expect(pedidos).toEqual([0, 1, 2, 3, 4]);
    pendentes.get(0)!.rejeitar("falhou");
    await tique();
    expect(pedidos).toEqual([0, 1, 2, 3, 4, 5]);
    expect(fila.quantos_em_voo).toBe(4);
  });

  it("a tile that went away drops its waiting request and its answer", async () => {
    const pendentes: ReturnType<typeof adiada<string | null>>[] = [];
    const pedidos: number[] = [];
    const fila = new FilaDeMiniaturas((i) => {
      pedidos.push(i);
      const a = adiada<string | null>();
      pendentes.push(a);
      return a.promessa;
    });
    const recebidas: number[] = [];
    const desistencias = [0, 1, 2, 3, 4, 5].map((i) => fila.pedir_miniatura(i, () => recebidas.push(i)));
    desistencias[4]!(); // still waiting: never asked
    desistencias[0]!(); // in flight: its answer is dropped
    expect(fila.quantos_esperando).toBe(1);
    pendentes[0]!.resolver("data:0");
    await tique();
    expect(recebidas).toEqual([]);
    expect(pedidos).toEqual([0, 1, 2, 3, 5]);
  });
});

describe("FilaDeMiniaturas with a preparation step", () => {
  /** A queue whose answers wait until the test gives them, and that notes what it prepares. */
  function fila_que_prepara(preparar: (imagem: string) => Promise<string>) {
    const respostas = new Map<number, ReturnType<typeof adiada<string | null>>>();
    const preparadas: string[] = [];
    const pedidos: number[] = [];
    const fila = new FilaDeMiniaturas(
      (i) => {
        pedidos.push(i);
        const a = adiada<string | null>();
        respostas.set(i, a);
        return a.promessa;
      },
      (imagem) => {
        preparadas.push(imagem);
        return preparar(imagem);
      },
    );
    const recebidas: [number, string | null][] = [];
    const pedir = (i: number) => fila.pedir_miniatura(i, (img) => recebidas.push([i, img]));
    return { fila, respostas, preparadas, pedidos, recebidas, pedir };
  }

  it("an answer is prepared before it is delivered, and keeps its place in flight meanwhile", async () => {
    const preparos: ReturnType<typeof adiada<string>>[] = [];
    const f = fila_que_prepara(() => {
      const p = adiada<string>();
      preparos.push(p);
      return p.promessa;
    });
    for (let i = 0; i < 6; i++) f.pedir(i);
    f.respostas.get(2)!.resolver("data:grande");
    await tique();
    expect(f.preparadas).toEqual(["data:grande"]);
    expect(f.recebidas).toEqual([]);
    expect(f.fila.quantos_em_voo).toBe(4);
    expect(f.pedidos).toEqual([0, 1, 2, 3]);
    preparos[0]!.resolver("data:pequena");
    await tique();
    expect(f.recebidas).toEqual([[2, "data:pequena"]]);
    expect(f.pedidos).toEqual([0, 1, 2, 3, 4]);
  });

  it("a null answer is delivered unprepared; a failed preparation leaves the tile as it was", async () => {
    const f = fila_que_prepara(() => Promise.reject(new Error("not an image")));
    f.pedir(0);
    f.pedir(1);
    f.respostas.get(0)!.resolver(null);
    f.respostas.get(1)!.resolver("data:quebrada");
    await tique();
    expect(f.preparadas).toEqual(["data:quebrada"]);
    expect(f.recebidas).toEqual([[0, null]]);
    expect(f.fila.quantos_em_voo).toBe(0);
  });

  it("the answer for a tile that went away is dropped without being prepared", async () => {
    const f = fila_que_prepara(async () => "data:pequena");
    const desistir = f.pedir(0);
    desistir();
    f.respostas.get(0)!.resolver("data:grande");
    await tique();
    expect(f.preparadas).toEqual([]);
    expect(f.recebidas).toEqual([]);
    expect(f.fila.quantos_em_voo).toBe(0);
  });
});

describe("sondar", () => {
  afterEach(() => vi.useRealTimers());

  it("polls at once, then on every beat, but never over an unanswered call", async () => {
    vi.useFakeTimers();
    const chamadas: ReturnType<typeof adiada<void>>[] = [];
    const s = sondar(() => {
      const a = adiada<void>();
      chamadas.push(a);
      return a.promessa;
    }, 3000);
    expect(chamadas).toHaveLength(1);
    await vi.advanceTimersByTimeAsync(9000);
    expect(chamadas).toHaveLength(1);
    s.agora();
    expect(chamadas).toHaveLength(1);
    chamadas[0]!.resolver();
    await vi.advanceTimersByTimeAsync(0);
    await vi.advanceTimersByTimeAsync(3000);
    expect(chamadas).toHaveLength(2);
    chamadas[1]!.rejeitar(new Error("adb"));
    await vi.advanceTimersByTimeAsync(0);
    s.agora();
    expect(chamadas).toHaveLength(3);
    chamadas[2]!.resolver();
    s.parar();
    await vi.advanceTimersByTimeAsync(30000);
    expect(chamadas).toHaveLength(3);
  });
});
