// Thumbnail memory: the page build in Debian's chromium, inside a stand-in of the program's
// bridge that answers every `miniatura` with a distinct 12-megapixel JPEG data address, as
// the program answers a camera photo. The run opens a folder of N photos (default 500),
// loads every preview page and scrolls the grid through, so that every tile asks for its
// thumbnail and receives it, and samples the memory of the renderer that draws the page.
//
//   node bench/pagina_miniaturas.mjs [--fotos 500] [--dist ui/dist] [--teto-mb 6000]
//
// Prints one line per phase and the figures at the end. The run stops early when the
// renderer passes the ceiling (so that an old build cannot take the machine's memory).
import { readFileSync } from "node:fs";
import { join, resolve } from "node:path";
import { abrir, ate_a_grade, carga, fazer_fotos, opcao, por_ponte, raiz, responder_com_fotos, tamanhos_das_fotos } from "./apoio/pagina.mjs";

const FOTOS = Number(opcao("fotos", "500"));
const DIST = resolve(opcao("dist", join(raiz, "ui", "dist")));
const TETO_MB = Number(opcao("teto-mb", "6000"));
const LARGURA = 4000;
const ALTURA = 3000;
const BASES = 2;

const mb = (bytes) => bytes / (1024 * 1024);
const rss_de = (pid, campo = "VmRSS") => {
  try {
    const linha = readFileSync(`/proc/${pid}/status`, "utf8").match(new RegExp(`^${campo}:\\s+(\\d+) kB`, "m"));
    return linha ? Number(linha[1]) * 1024 : 0;
  } catch {
    return 0;
  }
};

console.log(`load average at the start: ${carga()}`);
const sessao_do_navegador = await abrir(DIST);
const { navegador } = sessao_do_navegador;

// A few 12-megapixel photos, camera-sized as JPEG.
const bases = await fazer_fotos(navegador, LARGURA, ALTURA, BASES);
const tamanhos = tamanhos_das_fotos(bases);
console.log(`photos: ${BASES} kinds of ${LARGURA}x${ALTURA}, ${tamanhos.map((t) => mb(t).toFixed(1)).join(" / ")} MiB as JPEG`);

const contexto = await navegador.newContext({ viewport: { width: 1280, height: 800 }, locale: "pt-BR", colorScheme: "light" });
const pagina = await contexto.newPage();
await por_ponte(contexto, FOTOS, tamanhos);
// The address of the picture a tile shows, as an image element or as its own background.
await contexto.addInitScript(() => {
  window.endereco_da_foto = (t) => t.querySelector("img")?.src ?? (t.style.backgroundImage.match(/^url\("?(.*?)"?\)$/)?.[1] || null);
});
await responder_com_fotos(contexto, bases);

// The renderer that draws the page: the one process of type "renderer" whose memory grows
// with the page (the others, if any, are spare ones).
const sessao = await navegador.newBrowserCDPSession();
async function renderizadores() {
  const { processInfo } = await sessao.send("SystemInfo.getProcessInfo");
  return processInfo.filter((p) => p.type === "renderer").map((p) => p.id);
}
const todos = async () => (await sessao.send("SystemInfo.getProcessInfo")).processInfo.map((p) => p.id);

// Resident memory (VmRSS) counts the browser's code mapped from disk too, about 120 MB that
// every chromium process shares; the private part (RssAnon) is what the page itself holds.
const pico = { rss: 0, privada: 0 };
let pico_total = 0;
let parou = null;
const amostrar = async () => {
  const pids = await renderizadores();
  const r = Math.max(0, ...pids.map((pid) => rss_de(pid)));
  const privada = Math.max(0, ...pids.map((pid) => rss_de(pid, "RssAnon")));
  const total = (await todos()).reduce((s, pid) => s + rss_de(pid), 0);
  pico.rss = Math.max(pico.rss, r);
  pico.privada = Math.max(pico.privada, privada);
  pico_total = Math.max(pico_total, total);
  if (mb(r) > TETO_MB) parou ??= `the renderer passed ${TETO_MB} MB`;
  return { rss: r, privada };
};
const texto = (m) => `${mb(m.rss).toFixed(0)} MB (private ${mb(m.privada).toFixed(0)} MB)`;
const relogio = setInterval(() => void amostrar().catch(() => {}), 200);

const inicio = Date.now();
await pagina.goto(sessao_do_navegador.endereco);
await pagina.waitForSelector(".screen.active");
await pagina.evaluate(() => document.fonts.ready);
await pagina.waitForTimeout(1000);
const so_a_pagina = await amostrar();
console.log(`the page alone, on its first screen: renderer ${texto(so_a_pagina)}`);
await ate_a_grade(pagina);

const vistas = async () => pagina.evaluate(() => window.__contagem);
// Scrolls the screen down in steps; at each step waits until every tile in view shows its
// picture, as a user who looks at each screenful.
async function percorrer() {
  for (;;) {
    if (parou) return;
    await pagina.waitForFunction(
      () => {
        const s = document.querySelector(".screen.active .scroll").getBoundingClientRect();
        return [...document.querySelectorAll(".grade .mini-foto")].every((t) => {
          const r = t.getBoundingClientRect();
          return r.bottom <= s.top || r.top >= s.bottom || endereco_da_foto(t) !== null;
        });
      },
      null,
      { polling: 100, timeout: 0 },
    );
    const fim = await pagina.evaluate(() => {
      const s = document.querySelector(".screen.active .scroll");
      if (s.scrollTop + s.clientHeight >= s.scrollHeight - 2) return true;
      s.scrollBy(0, s.clientHeight * 0.8);
      return false;
    });
    if (fim) return;
    await pagina.waitForTimeout(100);
  }
}

for (;;) {
  await percorrer();
  if (parou) break;
  const mais = pagina.locator(".previa-mais button");
  if ((await mais.count()) === 0) break;
  const antes = await pagina.locator(".grade .mini-foto").count();
  await mais.click();
  await pagina.waitForFunction((n) => document.querySelectorAll(".grade .mini-foto").length > n, antes);
  console.log(`tiles: ${await pagina.locator(".grade .mini-foto").count()} of ${FOTOS}, thumbnails answered: ${(await vistas()).respondidas}, renderer ${texto(await amostrar())}`);
}
// Until the last answers are in and drawn.
await pagina.waitForFunction(
  (n) => window.__contagem.respondidas >= n && window.__contagem.pedidas === window.__contagem.respondidas,
  FOTOS,
  { polling: 100, timeout: parou ? 1 : 0 },
).catch(() => {});
await pagina.waitForTimeout(1000);
const fim = await amostrar();
// The user keeps looking at the grid: the engine's own idle-time collection runs meanwhile.
await pagina.waitForTimeout(20000);
const parado = await amostrar();
const cdp = await contexto.newCDPSession(pagina);
await cdp.send("HeapProfiler.collectGarbage");
await pagina.waitForTimeout(1000);
const coletado = await amostrar();
clearInterval(relogio);

const { respondidas } = await vistas();
const com_imagem = await pagina.evaluate(() => [...document.querySelectorAll(".grade .mini-foto")].filter((t) => endereco_da_foto(t) !== null).length);
const amostra = await pagina.evaluate(async () => {
  const t = [...document.querySelectorAll(".grade .mini-foto")].find((t) => endereco_da_foto(t) !== null);
  if (!t) return null;
  const src = endereco_da_foto(t);
  const img = new Image();
  img.src = src;
  await img.decode();
  return { src: src.slice(0, 23), tamanho: src.length, largura: img.naturalWidth, altura: img.naturalHeight };
});
const heap = await pagina.evaluate(() => performance.memory?.usedJSHeapSize ?? 0);
const segundos = (Date.now() - inicio) / 1000;

console.log(parou ? `STOPPED: ${parou}` : "done");
console.log(`thumbnails answered: ${respondidas} of ${FOTOS} photos, tiles showing a picture: ${com_imagem}`);
if (amostra) console.log(`a tile's picture: ${amostra.largura}x${amostra.altura}, ${amostra.src}…, ${(amostra.tamanho / 1024).toFixed(1)} KiB as text`);
console.log(`renderer memory: peak ${texto(pico)}; when the last arrived ${texto(fim)}; after 20 s looking ${texto(parado)}; after a forced collection ${texto(coletado)} (target: under 400 MB)`);
console.log(`JS heap in use at the end: ${mb(heap).toFixed(0)} MB`);
console.log(`all chromium processes: peak ${mb(pico_total).toFixed(0)} MB`);
console.log(`time: ${segundos.toFixed(0)} s; load average ${carga()}`);

await contexto.close();
await sessao_do_navegador.fechar();
process.exit(parou ? 1 : 0);
