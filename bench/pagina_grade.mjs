// The preview grid's "show more": the page build in Debian's chromium, inside a stand-in of the
// program's bridge that serves a memory card of many photos, with the processor slowed down
// 4 times (`Emulation.setCPUThrottlingRate`), as on a modest laptop. It measures one click at
// 60 and at 3,000 tiles already shown, each once with every thumbnail answered with none (the
// tiles keep their labels: the grid's own cost) and once with real thumbnails, 640 x 480 JPEG
// photos made by the benchmark itself (the grid with its pictures). Targets: the same at every
// number of tiles, and a click with pictures within 1.5 times one without.
//
//   node bench/pagina_grade.mjs [--niveis 60,3000] [--cliques 7] [--lentidao 4] [--dist ui/dist] [--respostas novas|prontas]
//
// The stand-in makes each thumbnail's answer, a text of about 150 KB, when it is asked for, as
// the program's bridge hands the page a new text; `--respostas prontas` answers texts made
// beforehand instead, to see what that making costs the main thread.
//
// Each case (number of tiles, with or without pictures) is a page of its own in a browser
// context of its own, filled up to its number once, without the slow-down; the measured clicks
// then go round the cases in turn, each round in another order, so that the machine's load
// weighs on every case alike. A case of 60 tiles goes back to its first page after each click
// ("another phone", then the card again); a case of 3,000 grows by 60 tiles a click.
//
// One measured click: the grid is brought down to the button a screenful at a time, without
// the slow-down, until every thumbnail asked for is shown; then, slowed down, the mouse presses
// the button (Playwright's mouse: a real click of the engine's input), and the user looks at
// the new tiles, down a screenful at a time to the next button, waiting at each screenful until
// the page is idle: the button usable, every thumbnail asked for answered and every picture
// answered shown (the requests still waiting in the page's queue are asked for in turn, so all
// of them are waited for), two frames in a row. It prints the medians of: the time from the
// click event to the new tiles laid out; the renderer main thread's busy time from the click
// to the end (`TaskDuration`), less the time of the wait's own looks at the page (printed
// apart); the processor time that thread ran meanwhile (`schedstat`: time
// spent waiting for a core of a busy machine does not count; the slow-down does, as the engine
// keeps the thread busy through it); the processor time of all the renderer's threads (the
// pictures' decoding off the main thread included); and the pictures shown.
import { readFileSync, readdirSync, writeFileSync } from "node:fs";
import { join, resolve } from "node:path";
import { comecar_rastro, relatar } from "./apoio/rastro.mjs";
import { abrir, ate_a_grade, carga, fazer_fotos, opcao, por_ponte, raiz, responder_com_fotos, tamanhos_das_fotos } from "./apoio/pagina.mjs";

const NIVEIS = opcao("niveis", "60,3000").split(",").map(Number);
const RODADAS = Number(opcao("cliques", "7"));
const LENTIDAO = Number(opcao("lentidao", "4"));
const DIST = resolve(opcao("dist", join(raiz, "ui", "dist")));
const POR_CLIQUE = 60;
const FOTOS = Math.max(...NIVEIS, 600) + (RODADAS + 2) * POR_CLIQUE;
const [LARGURA, ALTURA, BASES] = [640, 480, 4];
const AQUECER = 600;
const PRONTAS = opcao("respostas", "novas") === "prontas";
const RASTRO = opcao("rastro", null);
const SAIDA = opcao("saida", null);

console.log(`load average at the start: ${carga()}`);
const sessao_do_navegador = await abrir(DIST);
const { navegador } = sessao_do_navegador;
const bases = await fazer_fotos(navegador, LARGURA, ALTURA, BASES);
const tamanhos = tamanhos_das_fotos(bases);
console.log(`photos: ${BASES} kinds of ${LARGURA}x${ALTURA}, ${tamanhos.map((t) => (t / 1024).toFixed(0)).join(" / ")} KiB as JPEG`);

// Processor time in milliseconds of the renderers (the pages of the other cases and the spare
// renderers stay idle meanwhile): their main threads, and all their threads.
const sessao = await navegador.newBrowserCDPSession();
const ns_de = (arquivo) => {
  try {
    return Number(readFileSync(arquivo, "utf8").split(" ")[0]);
  } catch {
    return 0; // a thread that ended meanwhile
  }
};
async function processador() {
  const { processInfo } = await sessao.send("SystemInfo.getProcessInfo");
  let principal = 0;
  let todas = 0;
  for (const { id, type } of processInfo) {
    if (type !== "renderer") continue;
    principal += ns_de(`/proc/${id}/task/${id}/schedstat`);
    let fios = [];
    try {
      fios = readdirSync(`/proc/${id}/task`);
    } catch {
      // a renderer that ended meanwhile
    }
    for (const fio of fios) todas += ns_de(`/proc/${id}/task/${fio}/schedstat`);
  }
  return { principal: principal / 1e6, todas: todas / 1e6 };
}

// In each page: whether it is idle (the button usable, every thumbnail asked for answered and
// every picture answered shown in its tile, unless the tile is gone), and waiting until it is
// at two frames in a row (the tiles' watchers report in a frame, their effects run after).
// Until then it looks every 50 ms without asking for a frame, and each look costs next to
// nothing (the card's items are its tiles in order), so that the wait itself adds next to
// nothing to the main thread while the pictures are prepared.
const no_ocioso = () => {
  // A tile shows its picture as an image element or as its own background. Whether it has a
  // background is asked without reading it back: the text of an address of tens of kilobytes
  // made anew at every look would weigh on the pictures' side alone.
  window.__mostra = (azulejo) => azulejo.attributeStyleMap.has("background-image") || azulejo.querySelector("img") !== null;
  // A tile is looked for once: it stays the same element until the grid is grouped anew.
  const azulejos = document.getElementsByClassName("mini-foto");
  const achados = new Map();
  const azulejo_de = (i) => {
    const visto = achados.get(i);
    if (visto?.isConnected) return visto;
    const a = azulejos[i];
    const azulejo = a && Number(a.dataset.indice) === i ? a : document.querySelector(`.mini-foto[data-indice="${i}"]`);
    if (azulejo) achados.set(i, azulejo);
    return azulejo;
  };
  // The looks' own time is kept (`__proprio`, ms, the slow-down included) and taken out of the
  // main thread's figures: it falls on the pictures' side alone.
  window.__proprio = 0;
  window.__ocioso = () => {
    const t0 = performance.now();
    try {
      return ocioso();
    } finally {
      window.__proprio += performance.now() - t0;
    }
  };
  const ocioso = () => {
    if (document.querySelector(".previa-mais button")?.disabled) return false;
    const c = window.__contagem;
    if (c.pedidas !== c.respondidas) return false;
    for (const i of c.a_mostrar) {
      const azulejo = azulejo_de(i);
      // A picture whose tile is gone is shown nowhere.
      if (azulejo) {
        if (!window.__mostra(azulejo)) return false;
        const img = azulejo.querySelector("img");
        if (img && !img.complete) return false;
      }
      c.a_mostrar.delete(i);
      achados.delete(i);
    }
    return true;
  };
  window.__parar = async () => {
    const quadro = () => new Promise((ok) => requestAnimationFrame(() => setTimeout(ok, 0)));
    const pausa = () => new Promise((ok) => setTimeout(ok, 50));
    for (let seguidas = 0; seguidas < 2; ) {
      if (seguidas === 0) while (!window.__ocioso()) await pausa();
      await quadro();
      seguidas = window.__ocioso() ? seguidas + 1 : 0;
    }
  };
};

async function abrir_caso(nivel, com_fotos) {
  const contexto = await navegador.newContext({ viewport: { width: 1280, height: 800 }, locale: "pt-BR", colorScheme: "light" });
  await por_ponte(contexto, FOTOS, tamanhos);
  if (com_fotos) await responder_com_fotos(contexto, bases, PRONTAS);
  await contexto.addInitScript(no_ocioso);
  const pagina = await contexto.newPage();
  await pagina.goto(sessao_do_navegador.endereco);
  await pagina.waitForSelector(".screen.active");
  await pagina.evaluate(() => document.fonts.ready);
  await ate_a_grade(pagina);
  const cdp = await contexto.newCDPSession(pagina);
  await cdp.send("Performance.enable");
  return { nivel, com_fotos, nome: `${nivel} tiles, ${com_fotos ? "with pictures" : "no pictures"}`, contexto, pagina, cdp, medidas: [] };
}

const metricas = async (caso) => Object.fromEntries((await caso.cdp.send("Performance.getMetrics")).metrics.map((m) => [m.name, m.value]));
const lentidao = (caso, taxa) => caso.cdp.send("Emulation.setCPUThrottlingRate", { rate: taxa });
const mostradas = (caso) => caso.pagina.evaluate(() => document.getElementsByClassName("mini-foto").length);
const proprio = (caso) => caso.pagina.evaluate(() => window.__proprio);
const com_imagem = (caso) => caso.pagina.evaluate(() => [...document.querySelectorAll(".grade .mini-foto")].filter(window.__mostra).length);

// Down a screenful at a time, idle at each, until the button is in view (or the grid ends).
async function ate_o_botao(caso) {
  for (;;) {
    const no_fim = await caso.pagina.evaluate(async () => {
      await window.__parar();
      const s = document.querySelector(".screen.active .scroll");
      const botao = document.querySelector(".previa-mais button");
      if (botao ? botao.getBoundingClientRect().bottom <= s.getBoundingClientRect().bottom : s.scrollTop + s.clientHeight >= s.scrollHeight - 2)
        return true;
      s.scrollBy(0, s.clientHeight * 0.8);
      return false;
    });
    if (no_fim) return;
  }
}

// A real click on "show more": answers the milliseconds from the click event to the new tiles
// in the grid and laid out (the layout forced where the time is taken).
async function clicar(caso) {
  await caso.pagina.evaluate(() => {
    const grade = document.querySelector(".grade");
    const azulejos = grade.getElementsByClassName("mini-foto");
    const n = azulejos.length;
    window.__medida = new Promise((ok) => {
      let t0 = null;
      document.querySelector(".previa-mais button").addEventListener("click", (e) => (t0 = e.timeStamp), { once: true, capture: true });
      const observador = new MutationObserver(() => {
        if (azulejos.length <= n || t0 === null) return;
        observador.disconnect();
        azulejos[azulejos.length - 1].getBoundingClientRect();
        ok(performance.now() - t0);
      });
      observador.observe(grade, { childList: true, subtree: true });
    });
  });
  const caixa = await caso.pagina.locator(".previa-mais button").boundingBox();
  await caso.pagina.mouse.click(caixa.x + caixa.width / 2, caixa.y + caixa.height / 2);
  return caso.pagina.evaluate(() => window.__medida);
}

// Back to the first page of a new preview ("another phone", then the card again).
async function recomecar(caso) {
  await caso.pagina.evaluate(() => window.__parar());
  await caso.pagina.locator(".foot .btn-ghost").click();
  await ate_a_grade(caso.pagina);
}

// Fills a case up to its number of tiles, a click at a time, looking at every screenful.
async function encher(caso, ate) {
  while ((await mostradas(caso)) < ate) {
    await ate_o_botao(caso);
    await clicar(caso);
  }
  await ate_o_botao(caso);
}

// The figures of one span of a measured click: from `antes` (what `instante` gave) to now.
// The pictures are counted outside the span.
async function instante(caso) {
  const imagens = await com_imagem(caso);
  if (RASTRO) await caso.pagina.evaluate(() => performance.mark("pelorin-clique"));
  return { imagens, metricas: await metricas(caso), cpu: await processador(), proprio: await proprio(caso) };
}
async function desde(caso, antes) {
  if (RASTRO) await caso.pagina.evaluate(() => performance.mark("pelorin-clique-fim"));
  const agora = { metricas: await metricas(caso), cpu: await processador(), proprio: await proprio(caso) };
  agora.imagens = await com_imagem(caso);
  return {
    tarefa: (agora.metricas.TaskDuration - antes.metricas.TaskDuration) * 1000 - (agora.proprio - antes.proprio),
    espera: agora.proprio - antes.proprio,
    cpu: agora.cpu.principal - antes.cpu.principal,
    todas: agora.cpu.todas - antes.cpu.todas,
    imagens: agora.imagens - antes.imagens,
  };
}

// A measured click: the click until the page is idle, then the look at its new tiles down to
// the next button, each span measured on its own.
async function medir(caso) {
  await ate_o_botao(caso);
  await lentidao(caso, LENTIDAO);
  const terminar = RASTRO ? await comecar_rastro(sessao, caso.cdp) : null;
  const antes = await instante(caso);
  const ms = await clicar(caso);
  await caso.pagina.evaluate(() => window.__parar());
  const clique = { ms, ...(await desde(caso, antes)) };
  if (RASTRO) {
    const rastro = await terminar();
    const n = caso.medidas.length + 1;
    relatar(rastro, "pelorin-clique", "pelorin-clique-fim", `${caso.nome}, click ${n} (main thread ${clique.tarefa.toFixed(1)} ms)`, join(RASTRO, `${caso.nivel}-${caso.com_fotos ? "com" : "sem"}-${n}`));
  }
  const antes_de_olhar = await instante(caso);
  await ate_o_botao(caso);
  const olhar = await desde(caso, antes_de_olhar);
  await lentidao(caso, 1);
  caso.medidas.push({ clique, olhar });
  if (caso.nivel <= POR_CLIQUE) await recomecar(caso);
}

const inicio = Date.now();
// The page's code is compiled as it runs: the first clicks cost more than the later ones at
// any number of tiles. So each case fills a first preview once and leaves it, then fills a new
// one up to its number.
const casos = [];
for (const com_fotos of [false, true]) for (const nivel of NIVEIS) casos.push(await abrir_caso(nivel, com_fotos));
for (const caso of casos) {
  await encher(caso, AQUECER);
  await recomecar(caso);
  await encher(caso, caso.nivel);
  console.log(`${caso.nome}: ready at ${await mostradas(caso)} tiles, ${await com_imagem(caso)} pictures (${((Date.now() - inicio) / 1000).toFixed(0)} s)`);
}
for (let r = 0; r < RODADAS; r++) {
  for (let k = 0; k < casos.length; k++) await medir(casos[(k + r) % casos.length]);
}

const mediana = (v) => {
  const o = [...v].sort((a, b) => a - b);
  return o.length % 2 ? o[(o.length - 1) / 2] : (o[o.length / 2 - 1] + o[o.length / 2]) / 2;
};
const f = (x) => x.toFixed(1).padStart(7);
const medianas = (lista) => Object.fromEntries(Object.keys(lista[0]).map((k) => [k, mediana(lista.map((x) => x[k]))]));
const linhas = new Map();
for (const caso of casos) {
  const clique = medianas(caso.medidas.map((m) => m.clique));
  const olhar = medianas(caso.medidas.map((m) => m.olhar));
  linhas.set(caso, { clique, olhar });
  console.log(
    `${caso.nome.padEnd(28)} the click: to tiles laid out ${f(clique.ms)} ms; main thread ${f(clique.tarefa)} ms (the wait's looks ${f(clique.espera)} ms left out); its processor time ${f(clique.cpu)} ms; all renderer threads ${f(clique.todas)} ms; pictures shown ${clique.imagens}`,
  );
  console.log(
    `${"".padEnd(28)} looking at its tiles: main thread ${f(olhar.tarefa)} ms; its processor time ${f(olhar.cpu)} ms; all renderer threads ${f(olhar.todas)} ms; pictures shown ${olhar.imagens}`,
  );
}
console.log(`${RODADAS} clicks per case, medians, CPU slowed ${LENTIDAO}x${PRONTAS ? ", answers made beforehand" : ""}`);
const caso_de = (nivel, com_fotos) => casos.find((c) => c.nivel === nivel && c.com_fotos === com_fotos);
const razao = (a, b) => (a / b).toFixed(2);
for (const nivel of NIVEIS) {
  const [sem, com] = [linhas.get(caso_de(nivel, false)), linhas.get(caso_de(nivel, true))];
  console.log(
    `at ${nivel} tiles, with pictures against without: the click's main thread ${razao(com.clique.tarefa, sem.clique.tarefa)}x (target: at most 1.5), its processor time ${razao(com.clique.cpu, sem.clique.cpu)}x, to tiles laid out ${razao(com.clique.ms, sem.clique.ms)}x; looking at its tiles: main thread ${razao(com.olhar.tarefa, sem.olhar.tarefa)}x`,
  );
}
const [menor, maior] = [Math.min(...NIVEIS), Math.max(...NIVEIS)];
for (const com_fotos of [false, true]) {
  const [a, b] = [linhas.get(caso_de(menor, com_fotos)), linhas.get(caso_de(maior, com_fotos))];
  console.log(
    `${com_fotos ? "with pictures" : "no pictures"}, at ${maior} against ${menor} tiles: the click to tiles laid out ${razao(b.clique.ms, a.clique.ms)}x, its main thread ${razao(b.clique.tarefa, a.clique.tarefa)}x, processor time ${razao(b.clique.cpu, a.clique.cpu)}x (target: about 1)`,
  );
}
console.log(`time: ${((Date.now() - inicio) / 1000).toFixed(0)} s; load average ${carga()}`);

if (SAIDA) {
  const medidas = casos.map(({ nivel, com_fotos, medidas }) => ({ nivel, com_fotos, medidas }));
  writeFileSync(SAIDA, JSON.stringify({ carga: carga(), lentidao: LENTIDAO, prontas: PRONTAS, dist: DIST, medidas }, null, 1));
}
for (const caso of casos) await caso.contexto.close();
await sessao_do_navegador.fechar();
