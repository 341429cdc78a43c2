// The only door between the page and the program. Every command is named once in
// `Comandos`, with its arguments and its answer; `chamar` sends it through the shell's
// bridge inside the program and asks the demonstration store in an ordinary browser.
// Nothing here catches: each caller decides what a failure means.

import { loja } from "./demonstracao";
import type {
  AndamentoBaixar,
  AndamentoSalvar,
  ChaveCategoria,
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

type SemArgumentos = Record<string, never>;

/** Every program command: what the page sends with it and what it answers. */
export interface Comandos {
  sobre: { args: SemArgumentos; resposta: RespostaSobre };
  backups: { args: SemArgumentos; resposta: InfoBackup[] };
  info_backup: { args: { pasta: string }; resposta: InfoBackup };
  ferramentas: { args: SemArgumentos; resposta: EstadoFerramentas };
  baixar_ferramentas: { args: SemArgumentos; resposta: null };
  dispositivos: { args: SemArgumentos; resposta: Dispositivo[] };
  analisar: { args: { escolha: Escolha }; resposta: RespostaAnalise };
  previa: { args: { categoria: ChaveCategoria; inicio: number; quantos: number }; resposta: RespostaPrevia };
  miniatura: { args: { indice: number }; resposta: string | null };
  salvar: { args: { categorias: ChaveCategoria[]; destino: string }; resposta: ResultadoSalvar };
  cancelar: { args: SemArgumentos; resposta: null };
  fechar: { args: SemArgumentos; resposta: null };
  definir_idioma: { args: { codigo: string }; resposta: string };
  abrir: { args: { caminho: string }; resposta: null };
}

export type NomeDoComando = keyof Comandos;
export type Argumentos<K extends NomeDoComando> = Comandos[K]["args"];
export type Resposta<K extends NomeDoComando> = Comandos[K]["resposta"];

/** What answers the commands when the program is not around: one method per command. */
export type Respondedor = { [K in NomeDoComando]: (args: Argumentos<K>) => Promise<Resposta<K>> };

/** The program's events and their payloads. */
export interface Eventos {
  lendo: string;
  salvando: AndamentoSalvar;
  baixando: AndamentoBaixar;
}

export const dentro_do_programa: boolean =
  typeof window !== "undefined" && typeof window.__PELORIN__ === "object" && window.__PELORIN__ !== null;

const demonstracao: Respondedor = loja;

function ponte(): PonteDoPrograma {
  return window.__PELORIN__!;
}

/** Sends one command; the answer, or the rejection, comes back unchanged. */
export function chamar<K extends NomeDoComando>(nome: K, args: Argumentos<K>): Promise<Resposta<K>> {
  if (dentro_do_programa) return ponte().invoke(nome, args) as Promise<Resposta<K>>;
  return demonstracao[nome](args);
}

const SEM: SemArgumentos = {};

export const sobre = () => chamar("sobre", SEM);
export const backups = () => chamar("backups", SEM);
export const info_backup = (pasta: string) => chamar("info_backup", { pasta });
export const ferramentas = () => chamar("ferramentas", SEM);
export const baixar_ferramentas = () => chamar("baixar_ferramentas", SEM);
export const dispositivos = () => chamar("dispositivos", SEM);
export const analisar = (escolha: Escolha) => chamar("analisar", { escolha });
export const previa = (categoria: ChaveCategoria, inicio: number, quantos: number) =>
  chamar("previa", { categoria, inicio, quantos });
export const miniatura = (indice: number) => chamar("miniatura", { indice });
export const salvar = (categorias: ChaveCategoria[], destino: string) => chamar("salvar", { categorias, destino });
export const cancelar = () => chamar("cancelar", SEM);
export const fechar = () => chamar("fechar", SEM);
export const definir_idioma = (codigo: string) => chamar("definir_idioma", { codigo });
export const abrir = (caminho: string) => chamar("abrir", { caminho });

/** Subscribes to a program event; the answer is the way to unsubscribe. */
export function ouvir<E extends keyof Eventos>(evento: E, cb: (payload: Eventos[E]) => void): Promise<() => void> {
  // Payloads arrive as the program sent them; the page does not check them.
  const entregar = (payload: unknown) => cb(payload as Eventos[E]);
  return dentro_do_programa ? ponte().listen(evento, entregar) : loja.ouvir(evento, entregar);
}

export const ouvir_lendo = (cb: (texto: string) => void) => ouvir("lendo", (texto) => cb(String(texto)));
export const ouvir_salvando = (cb: (andamento: AndamentoSalvar) => void) => ouvir("salvando", cb);
export const ouvir_baixando = (cb: (andamento: AndamentoBaixar) => void) => ouvir("baixando", cb);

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
