// The window's own controls, answered by the shell's window layer.

export type AcaoJanela = "minimizar" | "maximizar" | "fechar";

export function agir_na_janela(acao: string): Promise<unknown> {
  const ponte = window.__PELORIN__;
  if (!ponte) return Promise.resolve(null);
  if (acao === "minimizar") return ponte.invoke("janela|minimizar", {});
  if (acao === "maximizar") return ponte.invoke("janela|alternar_maximizar", {});
  return ponte.invoke("janela|fechar", {});
}
