// Settings fixed when the page is built.

/** The product website, where the help guides live. */
export const ENDERECO_DO_SITE: string =
  (import.meta.env.VITE_ENDERECO_DO_SITE as string | undefined) ?? "https://www.tavrinsystem.com.br/pelorin";

export type Guia = "backup" | "tela" | "pc";

export const GUIAS: Record<Guia, string> = {
  backup: "extrair-dados-do-backup-do-iphone",
  tela: "recuperar-fotos-celular-tela-quebrada",
  pc: "pc-nao-reconhece-celular",
};

export function endereco_do_guia(guia: Guia, idioma: string): string {
  const prefixo = idioma === "pt-BR" ? "" : `/${idioma.toLowerCase()}`;
  return `${ENDERECO_DO_SITE}${prefixo}/guias/${GUIAS[guia]}`;
}
