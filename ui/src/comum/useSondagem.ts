// A poll owned by a component: it runs while `ligada` holds and the component is on the
// page, and stops when either ends. The task is told whether the poll is still on, so an
// answer that comes after the stop can be dropped.

import { useEffect, useRef } from "preact/hooks";
import { sondar, type Sondagem } from "../ponte/sondagem";

export type TarefaDeSondagem = (viva: () => boolean) => Promise<void>;

export function useSondagem(tarefa: TarefaDeSondagem, intervalo_ms: number, ligada: boolean): { agora(): void } {
  const atual = useRef(tarefa);
  atual.current = tarefa;
  const sondagem = useRef<Sondagem | null>(null);

  useEffect(() => {
    if (!ligada) return;
    let viva = true;
    const s = sondar(() => atual.current(() => viva), intervalo_ms);
    sondagem.current = s;
    return () => {
      viva = false;
      s.parar();
      sondagem.current = null;
    };
  }, [ligada, intervalo_ms]);

  // A stable handle: "now" reaches whichever poll is running, or does nothing.
  const alca = useRef({ agora: () => sondagem.current?.agora() });
  return alca.current;
}
