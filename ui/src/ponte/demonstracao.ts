// The demonstration store: sample answers for every command when the page runs in an
// ordinary browser, without the program around it.

import { traduzir_tela } from "../textos/traduzir";
import type { Argumentos, Respondedor } from "./comandos";
import type {
  AndamentoBaixar,
  AndamentoSalvar,
  ChaveCategoria,
  Dispositivo,
  Escolha,
  InfoBackup,
  ItemPrevia,
  RespostaAnalise,
  RespostaPrevia,
  ResultadoSalvar,
  Sentido,
} from "./tipos";

export const SENHA_DE_EXEMPLO = "pelorin";
const PASTA_SUGERIDA = "/home/ana/Documentos/Pelorin";
const PASTA_ESCOLHIDA = "/media/ana/CARTAO-SD";
const PASTA_BACKUP_CRIPTOGRAFADO = "/home/ana/.config/MobileSync/Backup/00008110-001A2D3E0C11801E";
const PASTA_BACKUP_SIMPLES = "/home/ana/.config/MobileSync/Backup/d1f0c3a9e5b7a2c4f6e8b0d2a4c6e8f0a2b4c6d8";

// Short pauses keep the sample lively without making anyone wait.
const PAUSA_LENDO_MS = 220;
const PAUSA_SALVANDO_MS = 150;
const PAUSA_BAIXANDO_MS = 120;

type Ouvinte = (payload: unknown) => void;

interface Loja {
  ferramentas_instaladas: boolean;
  cancelado: boolean;
  ouvintes: { lendo: Ouvinte | null; salvando: Ouvinte | null; baixando: Ouvinte | null };
}

const demonstracao: Loja = {
  ferramentas_instaladas: false,
  cancelado: false,
  ouvintes: { lendo: null, salvando: null, baixando: null },
};

function esperar(ms: number): Promise<void> {
  return new Promise((r) => setTimeout(r, ms));
}

function avisar(evento: keyof Loja["ouvintes"], payload: unknown): void {
  demonstracao.ouvintes[evento]?.(payload);
}

function lista(chave: string): string[] {
  return traduzir_tela(chave)
    .split("|")
    .map((s) => s.trim())
    .filter((s) => s !== "");
}

function em(lista_: string[], i: number, reserva: string): string {
  return lista_.length > 0 ? lista_[i % lista_.length]! : reserva;
}

const AGORA = 1718000000; // a fixed moment, so that the sample looks the same on every run

function backups_de_exemplo(): InfoBackup[] {
  return [
    {
      pasta: PASTA_BACKUP_CRIPTOGRAFADO,
      aparelho: traduzir_tela("ex-aparelho-iphone"),
      modelo: "iPhone 13",
      ios: "17.5.1",
      data: AGORA - 3 * 86400,
      criptografado: true,
      completo: true,
    },
    {
      pasta: PASTA_BACKUP_SIMPLES,
      aparelho: traduzir_tela("ex-aparelho-ipad"),
      modelo: "iPad Air",
      ios: "16.7",
      data: AGORA - 200 * 86400,
      criptografado: false,
      completo: true,
    },
  ];
}

const TOTAIS: Record<ChaveCategoria, { itens: number; arquivos: number; bytes: number; apagados: number }> = {
  fotos: { itens: 130, arquivos: 130, bytes: 612_345_678, apagados: 4 },
  mensagens: { itens: 3, arquivos: 9, bytes: 4_202_311, apagados: 0 },
  whatsapp: { itens: 5, arquivos: 24, bytes: 38_123_004, apagados: 0 },
  contatos: { itens: 7, arquivos: 0, bytes: 0, apagados: 0 },
  chamadas: { itens: 9, arquivos: 0, bytes: 0, apagados: 0 },
  gravacoes: { itens: 2, arquivos: 2, bytes: 1_935_000, apagados: 0 },
  arquivos: { itens: 0, arquivos: 0, bytes: 0, apagados: 0 },
};

function resposta_de_exemplo(escolha: Escolha): RespostaAnalise {
  const android = escolha.tipo === "android";
  const pasta = escolha.tipo === "pasta";
  const chaves: ChaveCategoria[] = android
    ? ["fotos", "contatos", "chamadas", "gravacoes", "arquivos"]
    : pasta
      ? ["fotos", "whatsapp", "gravacoes", "arquivos"]
      : ["fotos", "mensagens", "whatsapp", "contatos", "chamadas", "gravacoes", "arquivos"];
  const resumo = chaves.map((c) => ({ categoria: c, nome: traduzir_tela(`cat-${c}`), ...TOTAIS[c] }));
  if (android) {
    return {
      fonte: { tipo: "android", aparelho: "Samsung SM-A546E", detalhe: "Android 14", data: null, origem: "R58T90ABCDE" },
      resumo,
      avisos: [
        { chave: "aviso-android-mensagens", texto: traduzir_tela("aviso-android-mensagens") },
        { chave: "aviso-android-whatsapp", texto: traduzir_tela("aviso-android-whatsapp") },
      ],
    };
  }
  if (pasta) {
    const nome = escolha.pasta.split(/[\\/]/).filter((s) => s !== "").pop() ?? escolha.pasta;
    return { fonte: { tipo: "pasta", aparelho: nome, detalhe: null, data: null, origem: escolha.pasta }, resumo, avisos: [] };
  }
  const backup = backups_de_exemplo().find((b) => b.pasta === escolha.pasta) ?? backups_de_exemplo()[1]!;
  return {
    fonte: {
      tipo: "iphone",
      aparelho: backup.aparelho,
      detalhe: `${backup.modelo} · iOS ${backup.ios}`,
      data: backup.data,
      origem: backup.pasta,
    },
    resumo,
    avisos: [],
  };
}

const EXTENSOES_FOTOS = ["jpg", "heic", "png", "mov", "jpg", "jpeg", "mp4", "webp"];
const EXTENSOES_ARQUIVOS = ["pdf", "docx", "xlsx", "txt", "zip"];
const SENTIDOS: Sentido[] = ["recebida", "feita", "perdida", "recusada"];

function item_de_exemplo(categoria: ChaveCategoria, i: number): ItemPrevia {
  const data = AGORA - i * 36_000;
  switch (categoria) {
    case "contatos": {
      const nome = em(lista("ex-contatos"), i, `#${i + 1}`);
      return { tipo: "contato", nome, detalhe: `+55 11 9${String(81234567 + i * 1111).slice(0, 8)} · ${nome.split(" ")[0]!.toLowerCase()}@exemplo.com` };
    }
    case "chamadas": {
      const nome = i % 3 === 2 ? null : em(lista("ex-contatos"), i, `#${i + 1}`);
      return { tipo: "chamada", numero: `+55 21 9${String(76540000 + i * 731)}`, nome, data, sentido: SENTIDOS[i % 4]!, duracao_s: i % 4 >= 2 ? 0 : 35 + i * 45 };
    }
    case "mensagens":
    case "whatsapp": {
      const titulos = lista("ex-conversas");
      if (i < TOTAIS[categoria].itens - (categoria === "whatsapp" ? 2 : 0)) {
        return {
          tipo: "conversa",
          titulo: em(titulos, i, `#${i + 1}`),
          mensagens: 12 + i * 57,
          ultima: data,
          trecho: em(lista("ex-trechos"), i, ""),
          anexos: i % 2 === 0 ? 3 + i : 0,
        };
      }
      return { tipo: "arquivo", indice: 1000 + i, nome: `IMG-2024061${i}-WA0001.jpg`, pasta: "", tamanho: 184_000 + i * 7_000, data, apagado: false };
    }
    case "gravacoes":
      return { tipo: "arquivo", indice: 2000 + i, nome: `${traduzir_tela("ex-gravacao")} ${i + 1}.m4a`, pasta: "", tamanho: 967_500, data, apagado: false };
    case "arquivos":
      return { tipo: "arquivo", indice: 3000 + i, nome: `documento-${i + 1}.${EXTENSOES_ARQUIVOS[i % 5]}`, pasta: "Download", tamanho: 52_000 + i * 3_100, data, apagado: i % 9 === 4 };
    case "fotos":
    default: {
      const ext = EXTENSOES_FOTOS[i % EXTENSOES_FOTOS.length]!;
      const mes = `2024-0${1 + (i % 6)}`;
      return { tipo: "arquivo", indice: i, nome: `IMG_${String(4100 + i).padStart(4, "0")}.${ext.toUpperCase()}`, pasta: mes, tamanho: 2_400_000 + i * 41_017, data: i % 17 === 16 ? null : data, apagado: i % 33 === 5 };
    }
  }
}

export const loja = {
  async sobre() {
    return { versao: "0.1.3", pasta_sugerida: PASTA_SUGERIDA };
  },
  async backups(): Promise<InfoBackup[]> {
    return backups_de_exemplo();
  },
  async info_backup({ pasta }: Argumentos<"info_backup">): Promise<InfoBackup> {
    const conhecido = backups_de_exemplo().find((b) => b.pasta === pasta);
    if (conhecido) return conhecido;
    return { pasta, aparelho: traduzir_tela("ex-aparelho-iphone"), modelo: "iPhone 11", ios: "15.8", data: AGORA - 900 * 86400, criptografado: false, completo: true };
  },
  async ferramentas() {
    return { instaladas: demonstracao.ferramentas_instaladas, url: "https://dl.google.com/android/repository/platform-tools-latest-linux.zip" };
  },
  async baixar_ferramentas(): Promise<null> {
    const total = 7_340_032;
    const passos = 8;
    for (let i = 1; i <= passos; i++) {
      await esperar(PAUSA_BAIXANDO_MS);
      const andamento: AndamentoBaixar = { feitos: Math.round((total * i) / passos), total };
      avisar("baixando", andamento);
    }
    demonstracao.ferramentas_instaladas = true;
    return null;
  },
  async dispositivos(): Promise<Dispositivo[]> {
    if (!demonstracao.ferramentas_instaladas) return [];
    return [{ serial: "R58T90ABCDE", estado: "device", modelo: "SM-A546E", produto: "a54xnsxx" }];
  },
  async analisar({ escolha }: Argumentos<"analisar">): Promise<RespostaAnalise> {
    demonstracao.cancelado = false;
    if (escolha.tipo === "iphone" && escolha.pasta === PASTA_BACKUP_CRIPTOGRAFADO) {
      if (escolha.senha === null || escolha.senha === "") {
        throw { codigo: "pede_senha", mensagem: traduzir_tela("erro-pede-senha") };
      }
      if (escolha.senha !== SENHA_DE_EXEMPLO) {
        throw { codigo: "senha_errada", mensagem: traduzir_tela("erro-senha-errada") };
      }
    }
    const textos = [traduzir_tela("app-abrindo-backup"), ...["fotos", "mensagens", "whatsapp", "contatos"].map((c) => traduzir_tela(`cat-${c}`))];
    for (const texto of textos) {
      avisar("lendo", texto);
      await esperar(PAUSA_LENDO_MS);
      if (demonstracao.cancelado) throw { codigo: "cancelado", mensagem: traduzir_tela("erro-cancelado") };
    }
    return resposta_de_exemplo(escolha);
  },
  async previa({ categoria, inicio, quantos }: Argumentos<"previa">): Promise<RespostaPrevia> {
    const total = TOTAIS[categoria].itens;
    const n = Math.min(quantos, 500);
    const itens: ItemPrevia[] = [];
    for (let i = inicio; i < total && itens.length < n; i++) itens.push(item_de_exemplo(categoria, i));
    return { total, itens };
  },
  async miniatura(_args: Argumentos<"miniatura">): Promise<string | null> {
    return null;
  },
  async salvar({ categorias: escolhidas, destino }: Argumentos<"salvar">): Promise<ResultadoSalvar> {
    demonstracao.cancelado = false;
    const total = escolhidas.reduce((s, c) => s + TOTAIS[c].arquivos + (c === "contatos" || c === "chamadas" ? 1 : 0), 0);
    const passos = 20;
    let bytes = 0;
    for (let p = 1; p <= passos; p++) {
      await esperar(PAUSA_SALVANDO_MS);
      if (demonstracao.cancelado) throw traduzir_tela("erro-cancelado");
      const feitos = Math.round((total * p) / passos);
      bytes = Math.round((escolhidas.reduce((s, c) => s + TOTAIS[c].bytes, 0) * p) / passos);
      const andamento: AndamentoSalvar = { feitos, total, bytes, atual: `fotos/2024-0${1 + (p % 6)}/IMG_${4100 + p * 9}.JPG` };
      avisar("salvando", andamento);
    }
    const separador = destino.includes("\\") ? "\\" : "/";
    const pasta = `${destino.replace(/[\\/]+$/, "")}${separador}${traduzir_tela("ex-aparelho-iphone")} 2024-06-10 09-30`;
    const itens = escolhidas.reduce((s, c) => s + TOTAIS[c].itens, 0);
    const com_problema = escolhidas.includes("fotos");
    return {
      pasta,
      relatorio: `${pasta}${separador}${traduzir_tela("arquivo-relatorio")}.html`,
      itens,
      arquivos: total,
      bytes,
      problemas: com_problema
        ? [{ item: "fotos/2024-03/IMG_4105.HEIC", motivo: traduzir_tela("problema-leitura-parou", { detalhe: traduzir_tela("ex-problema") }) }]
        : [],
    };
  },
  async cancelar(): Promise<null> {
    demonstracao.cancelado = true;
    return null;
  },
  async fechar(): Promise<null> {
    return null;
  },
  async definir_idioma({ codigo }: Argumentos<"definir_idioma">): Promise<string> {
    return codigo;
  },
  async abrir({ caminho }: Argumentos<"abrir">): Promise<null> {
    let seguro = false;
    try {
      const url = new URL(caminho);
      seguro = url.protocol === "http:" || url.protocol === "https:";
    } catch {
      seguro = false;
    }
    // Only web addresses are opened, never with access back to this page; anything
    // else (a folder, a file) gets an empty tab, as a browser cannot show it anyway.
    window.open(seguro ? caminho : "about:blank", "_blank", "noopener,noreferrer");
    return null;
  },
  async escolher_pasta(_titulo: string): Promise<string | null> {
    return PASTA_ESCOLHIDA;
  },
  ouvir(evento: keyof Loja["ouvintes"], cb: Ouvinte): Promise<() => void> {
    demonstracao.ouvintes[evento] = cb;
    return Promise.resolve(() => {
      if (demonstracao.ouvintes[evento] === cb) demonstracao.ouvintes[evento] = null;
    });
  },
} satisfies Respondedor & {
  escolher_pasta(titulo: string): Promise<string | null>;
  ouvir(evento: keyof Loja["ouvintes"], cb: Ouvinte): Promise<() => void>;
};
