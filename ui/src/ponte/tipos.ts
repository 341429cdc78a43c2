// The program's records as the page receives and sends them.

export type ChaveCategoria = "fotos" | "mensagens" | "whatsapp" | "contatos" | "chamadas" | "gravacoes" | "arquivos";

export const CATEGORIAS: readonly ChaveCategoria[] = [
  "fotos",
  "mensagens",
  "whatsapp",
  "contatos",
  "chamadas",
  "gravacoes",
  "arquivos",
];

export interface RespostaSobre {
  versao: string;
  pasta_sugerida: string;
}

export interface EstadoFerramentas {
  instaladas: boolean;
  url: string;
}

export interface InfoBackup {
  pasta: string;
  aparelho: string;
  modelo: string | null;
  ios: string | null;
  data: number | null;
  criptografado: boolean;
  completo: boolean;
}

export interface Dispositivo {
  serial: string;
  estado: string;
  modelo: string | null;
  produto: string | null;
}

export type Escolha =
  | { tipo: "iphone"; pasta: string; senha: string | null }
  | { tipo: "android"; serial: string }
  | { tipo: "pasta"; pasta: string };

export type TipoFonte = "iphone" | "android" | "pasta";

export interface InfoFonte {
  tipo: TipoFonte;
  aparelho: string;
  detalhe: string | null;
  data: number | null;
  origem: string;
}

export interface LinhaResumo {
  categoria: ChaveCategoria;
  nome: string;
  itens: number;
  arquivos: number;
  bytes: number;
  apagados: number;
}

export interface Aviso {
  chave: string;
  texto: string;
}

export interface RespostaAnalise {
  fonte: InfoFonte | null;
  resumo: LinhaResumo[];
  avisos: Aviso[];
}

export interface ErroComCodigo {
  codigo: string;
  mensagem: string;
}

export type Sentido = "recebida" | "feita" | "perdida" | "recusada";

export type ItemPrevia =
  | { tipo: "arquivo"; indice: number; nome: string; pasta: string; tamanho: number; data: number | null; apagado: boolean }
  | { tipo: "conversa"; titulo: string; mensagens: number; ultima: number | null; trecho: string; anexos: number }
  | { tipo: "contato"; nome: string; detalhe: string }
  | { tipo: "chamada"; numero: string; nome: string | null; data: number | null; sentido: Sentido; duracao_s: number };

export interface RespostaPrevia {
  total: number;
  itens: ItemPrevia[];
}

export interface Problema {
  item: string;
  motivo: string;
}

export interface ResultadoSalvar {
  pasta: string;
  relatorio: string;
  itens: number;
  arquivos: number;
  bytes: number;
  problemas: Problema[];
}

export interface AndamentoSalvar {
  feitos: number;
  total: number;
  bytes: number;
  atual: string;
}

export interface AndamentoBaixar {
  feitos: number;
  total: number | null;
}

/** What the desktop shell injects into the page before it loads. */
export interface PonteDoPrograma {
  invoke(comando: string, args: object): Promise<unknown>;
  listen(evento: string, cb: (payload: unknown) => void): Promise<() => void>;
}

declare global {
  interface Window {
    __PELORIN__?: PonteDoPrograma;
  }
}
