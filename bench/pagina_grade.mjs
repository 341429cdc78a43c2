// The preview grid's "show more": the page build in Debian's chromium, inside a stand-in of the
// program's bridge that serves a memory card of many photos, with the processor slowed down
// 4 times (`Emulation.setCPUThrottlingRate`), as on a modest laptop. For each number of tiles
// already shown (default 60, 480, 960 and 3,000) it measures a few clicks on "show more", each
// bringing 60 tiles more, and prints the medians of: the time from the click to the new tiles
// laid out; the renderer's main-thread time that the click took until the page was idle again
// (`TaskDuration`: the tiles' own set-up, layout and drawing included); and the processor time
// that thread ran over the same span (`schedstat`: time spent waiting for a core of a busy
// machine does not count; the slow-down does, as the engine keeps the thread busy through it).
// Target: the same at every number of tiles.
//
//   node bench/pagina_grade.mjs [--niveis 60,480,960,3000] [--cliques 7] [--lentidao 4] [--dist ui/dist]
//
// Before each click the grid is scrolled down a screenful at a time to the button, as a user
// who looks at the new tiles; it is filled up to each number without the slow-down (only the
// measured clicks are slowed). The bridge answers every thumbnail with none, so the tiles keep
// their labels and the figures are the grid's alone.
import { readFileSync } from "node:fs";
import { join, resolve } from "node:path";
import { abrir, ate_a_grade, carga, opcao, por_ponte, raiz } from "./apoio/pagina.mjs";

const NIVEIS = opcao("niveis", "60,480,960,3000").split(",").map(Number);
const CLIQUES = Number(opcao("cliques", "7"));
const LENTIDAO = Number(opcao("lentidao", "4"));
const DIST = resolve(opcao("dist", join(raiz, "ui", "dist")));
const POR_CLIQUE = 60;
const FOTOS = Math.max(...NIVEIS, 600) + (CLIQUES + 1) * POR_CLIQUE;

console.log(`load average at the start: ${carga()}`);
const sessao_do_navegador = await abrir(DIST);
const contexto = await sessao_do_navegador.navegador.newContext({ viewport: { width: 1280, height: 800 }, locale: "pt-BR", colorScheme: "light" });
await por_ponte(contexto, FOTOS, [2_345_678, 3_456_789, 987_654]);
// In the page: until it is idle, the button usable again, every thumbnail asked for answered
// and two frames drawn since (the tiles' watchers report in a frame, their effects run after).
await contexto.addInitScript(() => {
  window.__parar = async () => {
    const pronta = () => !document.querySelector(".previa-mais button")?.disabled && window.__contagem.pedidas === window.__contagem.respondidas;
    const quadro = () => new Promise((ok) => requestAnimationFrame(() => setTimeout(ok, 0)));
    do await quadro();
    while (!pronta());
    await quadro();
    await quadro();
  };
});
const pagina = await contexto.newPage();
await pagina.goto(sessao_do_navegador.endereco);
await pagina.waitForSelector(".screen.active");
await pagina.evaluate(() => document.fonts.ready);
await ate_a_grade(pagina);

const cdp = await contexto.newCDPSession(pagina);
await cdp.send("Performance.enable");
const metricas = async () => Object.fromEntries((await cdp.send("Performance.getMetrics")).metrics.map((m) => [m.name, m.value]));
const lentidao = (taxa) => cdp.send("Emulation.setCPUThrottlingRate", { rate: taxa });

// Processor time of the renderers' main threads (the spare ones stay idle), in milliseconds.
const sessao = await sessao_do_navegador.navegador.newBrowserCDPSession();
async function processador() {
  const { processInfo } = await sessao.send("SystemInfo.getProcessInfo");
  let ns = 0;
  for (const { id, type } of processInfo) {
    if (type === "renderer") ns += Number(readFileSync(`/proc/${id}/task/${id}/schedstat`, "utf8").split(" ")[0]);
  }
  return ns / 1e6;
}

const mostradas = () => pagina.evaluate(() => document.getElementsByClassName("mini-foto").length);

// Scrolls down a screenful at a time until the button is in view, then clicks it from inside
// the page: milliseconds from the click to the new tiles in the grid and laid out (the layout
// is forced where the time is taken), and the main thread's time until the page is idle again.
async function clicar() {
  for (;;) {
    const no_fim = await pagina.evaluate(async () => {
      await window.__parar();
      const s = document.querySelector(".screen.active .scroll");
      if (document.querySelector(".previa-mais button").getBoundingClientRect().bottom <= s.getBoundingClientRect().bottom) return true;
      s.scrollBy(0, s.clientHeight * 0.8);
      return false;
    });
    if (no_fim) break;
  }
  const antes = await metricas();
  const cpu_antes = await processador();
  const ms = await pagina.evaluate(async () => {
    const botao = document.querySelector(".previa-mais button");
    const grade = document.querySelector(".grade");
    const azulejos = grade.getElementsByClassName("mini-foto");
    const n = azulejos.length;
    const ms = await new Promise((ok) => {
      const observador = new MutationObserver(() => {
        if (azulejos.length <= n) return;
        observador.disconnect();
        azulejos[azulejos.length - 1].getBoundingClientRect();
        ok(performance.now() - t0);
      });
      observador.observe(grade, { childList: true, subtree: true });
      const t0 = performance.now();
      botao.click();
    });
    await window.__parar();
    return ms;
  });
  const cpu = (await processador()) - cpu_antes;
  const depois = await metricas();
  return { ms, tarefa: (depois.TaskDuration - antes.TaskDuration) * 1000, cpu };
}

const mediana = (v) => {
  const o = [...v].sort((a, b) => a - b);
  return o.length % 2 ? o[(o.length - 1) / 2] : (o[o.length / 2 - 1] + o[o.length / 2]) / 2;
};
const f = (x) => x.toFixed(1).padStart(7);

// The page's code is compiled as it runs: the first clicks cost more than the later ones at
// any number of tiles. So a first preview is filled once and left ("another phone"), and the
// measures start on a new one.
const AQUECER = 600;
while ((await mostradas()) < AQUECER) await clicar();
await pagina.locator(".foot .btn-ghost").click();
await ate_a_grade(pagina);

const inicio = Date.now();
const linhas = [];
for (const nivel of NIVEIS) {
  await lentidao(1);
  while ((await mostradas()) < nivel) await clicar();
  await lentidao(LENTIDAO);
  const n = await mostradas();
  const medidas = [];
  for (let i = 0; i < CLIQUES; i++) medidas.push(await clicar());
  const linha = { n, ms: mediana(medidas.map((m) => m.ms)), tarefa: mediana(medidas.map((m) => m.tarefa)), cpu: mediana(medidas.map((m) => m.cpu)) };
  linhas.push(linha);
  console.log(
    `${String(n).padStart(5)} tiles shown (to ${await mostradas()}): click to tiles laid out ${f(linha.ms)} ms; main thread ${f(linha.tarefa)} ms; its processor time ${f(linha.cpu)} ms`,
  );
}
await lentidao(1);
const [primeira, ultima] = [linhas[0], linhas[linhas.length - 1]];
console.log(
  `${CLIQUES} clicks per row, medians, CPU slowed ${LENTIDAO}x; at ${ultima.n} against ${primeira.n} tiles: click ${(ultima.ms / primeira.ms).toFixed(2)}x, main thread ${(ultima.tarefa / primeira.tarefa).toFixed(2)}x, processor time ${(ultima.cpu / primeira.cpu).toFixed(2)}x (target: about 1)`,
);
console.log(`time: ${((Date.now() - inicio) / 1000).toFixed(0)} s; load average ${carga()}`);

await contexto.close();
await sessao_do_navegador.fechar();
