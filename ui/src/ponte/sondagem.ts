// A repeating poll that never starts a new call while the previous one is unanswered.

export interface Sondagem {
  agora(): void;
  parar(): void;
}

export function sondar(tarefa: () => Promise<void>, intervalo_ms: number): Sondagem {
  let ocupada = false;
  let parada = false;
  const rodar = () => {
    if (ocupada || parada) return;
    ocupada = true;
    const fim = () => {
      ocupada = false;
    };
    // The task handles its own failures; a rejection here only frees the next beat.
    tarefa().then(fim, fim);
  };
  const relogio = setInterval(rodar, intervalo_ms);
  rodar();
  return {
    agora: rodar,
    parar() {
      parada = true;
      clearInterval(relogio);
    },
  };
}
