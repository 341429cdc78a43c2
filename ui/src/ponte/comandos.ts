// The only door between the page and the program. Inside the program every wrapper sends
// its command through the shell's bridge; in an ordinary browser the demonstration store
// answers instead. No wrapper catches: each caller decides what a failure means.

import { loja } from "./demonstracao";
import type {
  AndamentoBaixar,
  AndamentoSalvar,
  Dispositivo,
  Escolha,
  EstadoFerramentas,
  InfoBackup,
  PonteDoPrograma,
  RespostaAnalise,
  RespostaPrevia,
  RespostaSobre,
  ResultadoSalvar,
} from "./tipos";

export const dentro_do_programa: boolean =
  typeof window !== "undefined" && typeof window.__PELORIN__ === "object" && window.__PELORIN__ !== null;

function ponte(): PonteDoPrograma {
  return window.__PELORIN__!;
}

function chamar<T>(comando: string, args: object = {}): Promise<T> {
  return ponte().invoke(comando, args) as Promise<T>;
}

export function sobre(): Promise<RespostaSobre> {
  return dentro_do_programa ? chamar("sobre") : loja.sobre();
}

export function backups(): Promise<InfoBackup[]> {
  return dentro_do_programa ? chamar("backups") : loja.backups();
}

export function info_backup(pasta: string): Promise<InfoBackup> {
  return dentro_do_programa ? chamar("info_backup", { pasta }) : loja.info_backup(pasta);
}

export function ferramentas(): Promise<EstadoFerramentas> {
  return dentro_do_programa ? chamar("ferramentas") : loja.ferramentas();
}

export function baixar_ferramentas(): Promise<null> {
  return dentro_do_programa ? chamar("baixar_ferramentas") : loja.baixar_ferramentas();
}

export function dispositivos(): Promise<Dispositivo[]> {
  return dentro_do_programa ? chamar("dispositivos") : loja.dispositivos();
}

export function analisar(escolha: Escolha): Promise<RespostaAnalise> {
  return dentro_do_programa ? chamar("analisar", { escolha }) : loja.analisar(escolha);
}

export function previa(categoria: string, inicio: number, quantos: number): Promise<RespostaPrevia> {
  return dentro_do_programa
    ? chamar("previa", { categoria, inicio, quantos })
    : loja.previa(categoria as never, inicio, quantos);
}

export function miniatura(indice: number): Promise<string | null> {
  return dentro_do_programa ? chamar("miniatura", { indice }) : loja.miniatura(indice);
}

export function salvar(categorias: string[], destino: string): Promise<ResultadoSalvar> {
  return dentro_do_programa ? chamar("salvar", { categorias, destino }) : loja.salvar(categorias, destino);
}

export async function cancelar(): Promise<void> {
  await (dentro_do_programa ? chamar("cancelar") : loja.cancelar());
}

export async function fechar(): Promise<void> {
  await (dentro_do_programa ? chamar("fechar") : loja.fechar());
}

export async function definir_idioma(codigo: string): Promise<void> {
  await (dentro_do_programa ? chamar("definir_idioma", { codigo }) : loja.definir_idioma(codigo));
}

export async function abrir(caminho: string): Promise<void> {
  await (dentro_do_programa ? chamar("abrir", { caminho }) : loja.abrir(caminho));
}

export function ouvir(evento: string, cb: (payload: unknown) => void): Promise<() => void> {
  return dentro_do_programa ? ponte().listen(evento, cb) : loja.ouvir(evento, cb);
}

export function ouvir_lendo(cb: (texto: string) => void): Promise<() => void> {
  return ouvir("lendo", (p) => cb(String(p)));
}

export function ouvir_salvando(cb: (andamento: AndamentoSalvar) => void): Promise<() => void> {
  return ouvir("salvando", (p) => cb(p as AndamentoSalvar));
}

export function ouvir_baixando(cb: (andamento: AndamentoBaixar) => void): Promise<() => void> {
  return ouvir("baixando", (p) => cb(p as AndamentoBaixar));
}

export async function escolher_pasta(titulo: string): Promise<string | null> {
  if (!dentro_do_programa) return loja.escolher_pasta(titulo);
  const { abrir_dialogo_de_pasta } = await import("./dialogo");
  return abrir_dialogo_de_pasta(titulo);
}

export async function controlar_janela(acao: string): Promise<void> {
  if (!dentro_do_programa) return;
  const { agir_na_janela } = await import("./janela");
  await agir_na_janela(acao);
}

/** A rejection as text: the program's commands reject with a text. */
export function texto_do_erro(erro: unknown): string {
  if (typeof erro === "string") return erro;
  if (erro instanceof Error) return erro.message;
  if (erro && typeof erro === "object" && "mensagem" in erro) return String((erro as { mensagem: unknown }).mensagem);
  try {
    return JSON.stringify(erro);
  } catch {
    return String(erro);
  }
}
