// What the page benchmarks share: their options, the page build served as the program serves
// it, Debian's chromium (playwright-core from ui/node_modules), a stand-in of the program's
// bridge that opens a memory card of N photos and serves their preview pages, and camera-like
// JPEG photos made in the browser, which the stand-in answers as thumbnails.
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
 * counts the thumbnails asked for and answered, and keeps the items answered with a picture
 * that the page has not been seen showing yet (`a_mostrar`, for the caller to empty).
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
      const contagem = { pedidas: 0, respondidas: 0, a_mostrar: new Set() };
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
          // Every answer comes in a task of its own, a picture or none, as the bridge's do.
          await new Promise((ok) => setTimeout(ok, 0));
          const imagem = window.__miniatura ? await window.__miniatura(a) : null;
          contagem.respondidas += 1;
          if (imagem !== null) contagem.a_mostrar.add(a.indice);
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

/**
 * `quantas` JPEG photos of `largura` x `altura`, made in a page of `navegador`: smooth light,
 * some shapes and grain, so that each is camera-sized for its pixels and takes a camera
 * photo's decoding work. Answers their Base64 texts.
 */
export async function fazer_fotos(navegador, largura, altura, quantas) {
  const fabrica = await navegador.newPage();
  const bases = await fabrica.evaluate(
    async ([largura, altura, quantas]) => {
      const saida = [];
      // The shapes scale with the picture: as many per area as on a 12-megapixel one.
      const formas = Math.max(50, Math.round((2500 * largura * altura) / 12e6));
      const escala = Math.sqrt((largura * altura) / 12e6);
      for (let n = 0; n < quantas; n++) {
        const tela = new OffscreenCanvas(largura, altura);
        const c = tela.getContext("2d");
        const g = c.createLinearGradient(0, 0, largura, altura);
        g.addColorStop(0, `hsl(${n * 80} 60% 55%)`);
        g.addColorStop(1, `hsl(${n * 80 + 140} 50% 35%)`);
        c.fillStyle = g;
        c.fillRect(0, 0, largura, altura);
        let semente = 12345 + n;
        const aleatorio = () => ((semente = (semente * 1103515245 + 12345) % 2147483648) / 2147483648);
        for (let i = 0; i < formas; i++) {
          c.fillStyle = `hsla(${aleatorio() * 360} 70% ${30 + aleatorio() * 50}% / 0.6)`;
          c.beginPath();
          c.arc(aleatorio() * largura, aleatorio() * altura, (4 + aleatorio() * 90) * Math.max(escala, 0.2), 0, 7);
          c.fill();
        }
        const grao = c.getImageData(0, 0, largura, altura);
        for (let i = 0; i < grao.data.length; i += 4) {
          const d = (aleatorio() - 0.5) * 36;
          grao.data[i] += d;
          grao.data[i + 1] += d;
          grao.data[i + 2] += d;
        }
        c.putImageData(grao, 0, 0);
        const blob = await tela.convertToBlob({ type: "image/jpeg", quality: 0.9 });
        const bytes = new Uint8Array(await blob.arrayBuffer());
        let binario = "";
        for (let i = 0; i < bytes.length; i += 0x8000) binario += String.fromCharCode(...bytes.subarray(i, i + 0x8000));
        saida.push(btoa(binario));
      }
      return saida;
    },
    [largura, altura, quantas],
  );
  await fabrica.close();
  return bases;
}

/** The size in bytes of each photo of `fazer_fotos`. */
export const tamanhos_das_fotos = (bases) => bases.map((b) => Math.round((b.length * 3) / 4));

/**
 * Makes the stand-in of `por_ponte` in every page of `contexto` answer each `miniatura` with
 * one of the photos `bases`, as the program answers a photo: a JPEG data address of its own
 * per item, a new text made when it is asked for, as the bridge makes one. With `prontas`, the
 * answers are the texts of the photos made once beforehand, so that what the stand-in itself
 * spends on making them is left out.
 */
export async function responder_com_fotos(contexto, bases, prontas = false) {
  // The photos come from the local server, fetched once by the stand-in: nothing of them stays
  // in the page but their bytes.
  await contexto.route("**/bench/foto-*.jpg", (rota) => {
    const n = Number(rota.request().url().match(/foto-(\d+)\.jpg$/)[1]);
    return rota.fulfill({ status: 200, contentType: "image/jpeg", body: Buffer.from(bases[n], "base64") });
  });
  await contexto.addInitScript(([quantas, prontas]) => {
    // Every answer is its own text: the base photo with a comment segment naming the item
    // just after its start mark, so no two tiles share an address and nothing is cached
    // across them. The start mark and the segment make 30 bytes, a whole number of Base64
    // groups, so the rest of the photo is turned into Base64 only once.
    const restos = [];
    const carregadas = Promise.all(
      Array.from({ length: quantas }, (_, n) =>
        fetch(`./bench/foto-${n}.jpg`)
          .then((r) => r.arrayBuffer())
          .then((b) => {
            const bytes = new Uint8Array(b);
            let binario = "";
            for (let i = 2; i < bytes.length; i += 0x8000) binario += String.fromCharCode(...bytes.subarray(i, i + 0x8000));
            restos[n] = btoa(binario);
          }),
      ),
    );
    const fazer = (indice) => {
      const marca = `pelorin bench ${String(indice).padStart(10, "0")}`; // 24 bytes
      const comeco = String.fromCharCode(0xff, 0xd8, 0xff, 0xfe, 0, marca.length + 2) + marca;
      // Joined into one flat text, as an answer that came through the bridge is.
      return ["data:image/jpeg;base64,", btoa(comeco), restos[indice % restos.length]].join("");
    };
    const feitas = [];
    const foto = (indice) => (prontas ? (feitas[indice % restos.length] ??= fazer(indice % restos.length)) : fazer(indice));
    window.__miniatura = async (a) => {
      await carregadas;
      return foto(a.indice);
    };
  }, [bases.length, prontas]);
}
