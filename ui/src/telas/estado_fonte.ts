// The source screen's panels: what each one holds and every change to it, as pure
// functions. The panels only fetch, listen and draw; what an answer does is decided here.

import type { AndamentoBaixar, Dispositivo, Escolha, InfoBackup } from "../ponte/tipos";

export type EscolhaIphone = Extract<Escolha, { tipo: "iphone" }>;

// ---- iPhone panel ----

export interface EstadoIphone {
  /** The backups found, in the order given; nothing until `backups` answers. */
  lista: InfoBackup[] | null;
  selecionada: string | null;
  /** Belongs to the panel, not to a backup, and is never carried over from an earlier attempt. */
  senha: string;
  /** The text of the last failed attempt to add a backup folder. */
  erro_pasta: string | null;
}

export type AcaoIphone =
  | { tipo: "lista"; lista: InfoBackup[] }
  | { tipo: "lista_falhou" }
  | { tipo: "escolher"; pasta: string }
  | { tipo: "senha"; senha: string }
  | { tipo: "pasta_escolhida" }
  | { tipo: "info"; info: InfoBackup }
  | { tipo: "info_falhou"; erro: string };

export function inicio_iphone(anterior: EscolhaIphone | null): EstadoIphone {
  return { lista: null, selecionada: anterior?.pasta ?? null, senha: "", erro_pasta: null };
}

export function avancar_iphone(s: EstadoIphone, a: AcaoIphone): EstadoIphone {
  switch (a.tipo) {
    case "lista":
      return { ...s, lista: a.lista, selecionada: s.selecionada ?? a.lista.find((b) => b.completo)?.pasta ?? null };
    case "lista_falhou":
      return { ...s, lista: [] };
    case "escolher":
      return { ...s, selecionada: a.pasta };
    case "senha":
      return { ...s, senha: a.senha };
    case "pasta_escolhida":
      return { ...s, erro_pasta: null };
    case "info":
      // The folder's answer goes first and is chosen, complete or not.
      return {
        ...s,
        lista: [a.info, ...(s.lista ?? []).filter((b) => b.pasta !== a.info.pasta)],
        selecionada: a.info.pasta,
      };
    case "info_falhou":
      return { ...s, erro_pasta: a.erro };
  }
}

/** The list entry of the chosen folder, when the list holds it. */
export function backup_escolhido(s: EstadoIphone): InfoBackup | null {
  return s.lista?.find((b) => b.pasta === s.selecionada) ?? null;
}

/** The choice to analyse, once the backup is complete and, when encrypted, has a password. */
export function escolha_iphone(backup: InfoBackup | null, senha: string): EscolhaIphone | null {
  if (!backup || !backup.completo) return null;
  if (backup.criptografado && senha === "") return null;
  return { tipo: "iphone", pasta: backup.pasta, senha: backup.criptografado ? senha : null };
}

// ---- Android panel ----

export interface EstadoAndroid {
  /** Not known until `ferramentas` answers. */
  instaladas: boolean | null;
  consentimento: boolean;
  /** The download's progress while it runs, nothing otherwise. */
  andamento: AndamentoBaixar | null;
  erro: string | null;
  lista: Dispositivo[] | null;
  serial: string | null;
}

export const INICIO_ANDROID: EstadoAndroid = {
  instaladas: null,
  consentimento: false,
  andamento: null,
  erro: null,
  lista: null,
  serial: null,
};

export type AcaoAndroid =
  | { tipo: "ferramentas"; instaladas: boolean }
  | { tipo: "consentir" }
  | { tipo: "baixar" }
  | { tipo: "baixando"; andamento: AndamentoBaixar }
  | { tipo: "baixou" }
  | { tipo: "baixar_falhou"; erro: string }
  | { tipo: "dispositivos"; lista: Dispositivo[] }
  | { tipo: "dispositivos_falhou"; erro: string }
  | { tipo: "escolher"; serial: string };

const pronto = (d: Dispositivo) => d.estado === "device";

export function avancar_android(s: EstadoAndroid, a: AcaoAndroid): EstadoAndroid {
  switch (a.tipo) {
    case "ferramentas":
      return { ...s, instaladas: a.instaladas };
    case "consentir":
      return { ...s, consentimento: !s.consentimento };
    case "baixar":
      return { ...s, erro: null, andamento: { feitos: 0, total: null } };
    case "baixando":
      // Progress counts only while our download runs: a payload that comes after the
      // answer would otherwise bring the bar back and lock the button.
      if (s.andamento === null) return s;
      return { ...s, andamento: a.andamento };
    case "baixou":
      return { ...s, instaladas: true, andamento: null };
    case "baixar_falhou":
      return { ...s, erro: a.erro, andamento: null };
    case "dispositivos": {
      const fica = s.serial !== null && a.lista.some((d) => d.serial === s.serial && pronto(d));
      return {
        ...s,
        lista: a.lista,
        erro: null,
        serial: fica ? s.serial : (a.lista.find(pronto)?.serial ?? null),
      };
    }
    case "dispositivos_falhou":
      return { ...s, erro: a.erro };
    case "escolher":
      return { ...s, serial: a.serial };
  }
}

export function escolha_android(serial: string | null): Escolha | null {
  return serial !== null ? { tipo: "android", serial } : null;
}

/** Whether some phone in the list can be read now. */
export function algum_pronto(s: EstadoAndroid): boolean {
  return (s.lista ?? []).some(pronto);
}

/** What a phone's row tells of its adb state, and so which chip it shows. */
export type SituacaoDoAparelho = "pronto" | "permitir" | "sem_permissao" | "sem_resposta";

/** The adb state of a phone the system refuses to open for us (Linux: udev rules, plugdev). */
export const ESTADO_SEM_PERMISSAO = "no permissions";

export function situacao_do_aparelho(estado: string): SituacaoDoAparelho {
  switch (estado) {
    case "device":
      return "pronto";
    case "unauthorized":
      return "permitir";
    case ESTADO_SEM_PERMISSAO:
      return "sem_permissao";
    default:
      return "sem_resposta";
  }
}

/** Whether the system refuses us some phone in the list: its note says how that is mended. */
export function algum_sem_permissao(s: EstadoAndroid): boolean {
  return (s.lista ?? []).some((d) => d.estado === ESTADO_SEM_PERMISSAO);
}

/** The download bar's fill in whole percent; a bar without a known total shows 5 %. */
export function largura_da_barra(andamento: AndamentoBaixar): number {
  if (andamento.total === null || andamento.total === 0) return 5;
  return Math.round((andamento.feitos / andamento.total) * 100);
}

// ---- Folder panel ----

export function escolha_pasta(pasta: string | null): Escolha | null {
  return pasta !== null ? { tipo: "pasta", pasta } : null;
}
