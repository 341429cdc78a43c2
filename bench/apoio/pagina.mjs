// What the page benchmarks share: their options, the page build served as the program serves
// it, Debian's chromium (playwright-core from ui/node_modules), and a stand-in of the program's
// bridge that opens a memory card of N photos and serves their preview pages.
import { createRequire } from "node:module";
import { loadavg } from "node:os";
import { dirname, join, resolve } from "node:path";
import { fileURLToPath } from "node:url";

export const raiz = resolve(dirname(fileURLToPath(import.meta.url)), "..", "..");
const requerer = createRequire(join(raiz, "ui", "package.json"));
const { chromium } = requerer("playwright-core");
const { servir } = await import(join(raiz, "ui", "e2e", "servidor.mjs"));

/** The value after `--nome` on the command line, or `padrao`. */
export function opcao(nome, padrao) {
  const i = process.argv.indexOf(`--${nome}`);
  return i >= 0 && process.argv[i + 1] !== undefined ? process.argv[i + 1] : padrao;
}

export const carga = () => loadavg().map((x) => x.toFixed(2)).join(" ");

/** Chromium and the page build (`dist`) served on a private port; `fechar` ends both. */
export async function abrir(dist) {
  const navegador = await chromium.launch({
    executablePath: process.env.CHROMIUM ?? "/usr/bin/chromium",
    args: ["--headless", "--no-sandbox", "--disable-gpu", "--disable-background-networking", "--no-first-run", "--disable-component-update"],
  });
  const servidor = await servir(dist);
  return {
    navegador,
    endereco: servidor.endereco + "/",
    fechar: async () => {
      await navegador.close();
      await servidor.fechar();
    },
  };
}

/**
 * Puts the stand-in bridge into every page of `contexto`: a memory card of `fotos` photos, each
 * of one of `tamanhos` bytes, dated a minute apart. A `miniatura` is answered by
 * `window.__miniatura(args)` when a later init script defines it, with null otherwise (a kind
 * of image that is not turned into a thumbnail: the tile keeps its label). `window.__contagem`
 * counts the thumbnails asked for and answered.
 */
export async function por_ponte(contexto, fotos, tamanhos) {
  await contexto.addInitScript(
    ([fotos, tamanhos]) => {
      const itens = (inicio, quantos) => {
        const saida = [];
        for (let i = inicio; i < Math.min(fotos, inicio + quantos); i++) {
          saida.push({ tipo: "arquivo", indice: i, nome: `IMG_${String(i).padStart(4, "0")}.JPG`, pasta: "2024-05", tamanho: tamanhos[i % tamanhos.length], data: 1715000000 + i * 60, apagado: false });
        }
        return saida;
      };
      const contagem = { pedidas: 0, respondidas: 0 };
      window.__contagem = contagem;
      const respostas = {
        sobre: () => ({ versao: "bench", pasta_sugerida: "/tmp" }),
        backups: () => [],
        "dialogo|abrir": () => "/mnt/cartao",
        analisar: () => ({
          fonte: { tipo: "pasta", aparelho: "cartao", detalhe: null, data: null, origem: "/mnt/cartao" },
          resumo: [{ categoria: "fotos", nome: "Fotos e vídeos", itens: fotos, arquivos: fotos, bytes: fotos * tamanhos[0], apagados: 0 }],
          avisos: [],
        }),
        previa: (a) => ({ total: fotos, itens: itens(a.inicio, Math.min(a.quantos, 500)) }),
        miniatura: async (a) => {
          contagem.pedidas += 1;
          const imagem = window.__miniatura ? await window.__miniatura(a) : null;
          contagem.respondidas += 1;
          return imagem;
        },
      };
      window.__PELORIN__ = {
        invoke: (comando, args) => Promise.resolve(respostas[comando] ? respostas[comando](args) : null),
        listen: () => Promise.resolve(() => {}),
      };
    },
    [fotos, tamanhos],
  );
}

/** From the first screen to the preview grid of the card's photos, as a user clicks there. */
export async function ate_a_grade(pagina) {
  await pagina.locator(".disk").nth(2).click();
  await pagina.locator(".fonte-painel .btn-outline").click();
  await pagina.waitForSelector(".foot .end .btn-primary:not([disabled])");
  await pagina.locator(".foot .end .btn-primary").click();
  await pagina.waitForSelector(".grade .mini-foto");
}
