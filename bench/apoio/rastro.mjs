// Where a span of a page's main thread goes: a Chromium performance trace (the Tracing domain)
// and a sampling profile of the page's scripts (the Profiler domain) taken over the span, read
// back as the main thread's own time by kind of work (each event's time less that of the events
// inside it) and the scripts' own time by function.
import { writeFileSync } from "node:fs";

const CATEGORIAS = [
  "toplevel",
  "devtools.timeline",
  "disabled-by-default-devtools.timeline",
  "disabled-by-default-devtools.timeline.frame",
  "blink",
  "blink.user_timing",
  "cc",
  "v8",
  "v8.execute",
  "disabled-by-default-v8.gc",
  "loading",
  "ipc",
  "mojom",
  "renderer.scheduler",
];

/** Starts a trace through the browser's session and a profile through the page's. */
export async function comecar_rastro(sessao_do_navegador, cdp_da_pagina) {
  const eventos = [];
  const coletar = ({ value }) => eventos.push(...value);
  sessao_do_navegador.on("Tracing.dataCollected", coletar);
  await sessao_do_navegador.send("Tracing.start", {
    traceConfig: { includedCategories: CATEGORIAS, recordMode: "recordAsMuchAsPossible" },
    transferMode: "ReportEvents",
  });
  await cdp_da_pagina.send("Profiler.enable");
  await cdp_da_pagina.send("Profiler.setSamplingInterval", { interval: 200 });
  await cdp_da_pagina.send("Profiler.start");
  return async function terminar() {
    const { profile } = await cdp_da_pagina.send("Profiler.stop");
    await cdp_da_pagina.send("Profiler.disable");
    const fim = new Promise((ok) => sessao_do_navegador.once("Tracing.tracingComplete", ok));
    await sessao_do_navegador.send("Tracing.end");
    await fim;
    sessao_do_navegador.off("Tracing.dataCollected", coletar);
    return { eventos, perfil: profile };
  };
}

/**
 * The main thread of the renderer that wrote the user-timing mark `marca`: its process and
 * thread ids.
 */
function fio_da_marca(eventos, marca) {
  const e = eventos.find((x) => x.name === marca && x.cat?.includes("blink.user_timing"));
  return e ? { pid: e.pid, tid: e.tid } : null;
}

/**
 * The own time of each event name on one thread between `de` and `ate` (trace microseconds),
 * from complete ('X') and begin/end ('B'/'E') events: each event's duration less that of the
 * events it holds. Answers a map of name to milliseconds, and the busy time (the outermost
 * events' durations).
 */
export function tempo_proprio(eventos, { pid, tid }, de = -Infinity, ate = Infinity) {
  const doFio = eventos.filter((e) => e.pid === pid && e.tid === tid && (e.ph === "X" || e.ph === "B" || e.ph === "E"));
  // Begin/end pairs made into complete events.
  const completos = [];
  const abertos = [];
  for (const e of doFio.sort((a, b) => a.ts - b.ts)) {
    if (e.ph === "X") completos.push({ nome: e.name, ts: e.ts, dur: e.dur ?? 0, args: e.args });
    else if (e.ph === "B") abertos.push(e);
    else {
      const b = abertos.pop();
      if (b) completos.push({ nome: b.name, ts: b.ts, dur: e.ts - b.ts, args: b.args });
    }
  }
  const dentro = completos.filter((e) => e.ts >= de && e.ts + e.dur <= ate).sort((a, b) => a.ts - b.ts || b.dur - a.dur);
  const proprio = new Map();
  const pilha = [];
  let ocupado = 0;
  const fechar_ate = (t) => {
    while (pilha.length && pilha[pilha.length - 1].ts + pilha[pilha.length - 1].dur <= t) pilha.pop();
  };
  for (const e of dentro) {
    fechar_ate(e.ts);
    const pai = pilha[pilha.length - 1];
    if (pai) proprio.set(pai.chave, (proprio.get(pai.chave) ?? 0) - e.dur);
    else ocupado += e.dur;
    const chave = nome_do_evento(e);
    proprio.set(chave, (proprio.get(chave) ?? 0) + e.dur);
    pilha.push({ ...e, chave });
  }
  return { proprio: new Map([...proprio].map(([k, v]) => [k, v / 1000])), ocupado: ocupado / 1000 };
}

function nome_do_evento(e) {
  // A function call names its script's function; a timer or an event names its kind.
  if (e.nome === "EventDispatch") return `EventDispatch ${e.args?.data?.type ?? ""}`;
  if (e.nome === "FunctionCall") return `FunctionCall ${e.args?.data?.functionName || "(anonymous)"}`;
  return e.nome;
}

/**
 * The own time of each function of a sampling profile between `de` and `ate` (the trace's
 * clock), in milliseconds.
 */
export function funcoes_do_perfil(perfil, de = -Infinity, ate = Infinity, inclusivo = false) {
  const por_no = new Map(perfil.nodes.map((n) => [n.id, n]));
  const pai = new Map();
  for (const n of perfil.nodes) for (const f of n.children ?? []) pai.set(f, n.id);
  const contagem = new Map();
  const deltas = perfil.timeDeltas ?? [];
  let t = perfil.startTime;
  for (let i = 0; i < perfil.samples.length; i++) {
    t += deltas[i] ?? 0;
    const dt = deltas[i + 1] ?? 0;
    if (t < de || t > ate) continue;
    const vistas = new Set();
    for (let id = perfil.samples[i]; id !== undefined; id = inclusivo ? pai.get(id) : undefined) {
      const f = por_no.get(id).callFrame;
      const arquivo = f.url ? f.url.replace(/^.*\//, "") : "";
      const chave = `${f.functionName || "(anonymous)"} ${arquivo}${f.url ? `:${f.lineNumber + 1}` : ""}`;
      if (vistas.has(chave)) continue;
      vistas.add(chave);
      contagem.set(chave, (contagem.get(chave) ?? 0) + dt);
    }
  }
  return new Map([...contagem].map(([k, v]) => [k, v / 1000]));
}

const maiores = (mapa, n) => [...mapa].filter(([, v]) => v > 0).sort((a, b) => b[1] - a[1]).slice(0, n);

/**
 * Prints where the span marked `marca_inicio` to `marca_fim` in the trace went on the main
 * thread that marked it, and the profile's functions; writes the trace and the profile to
 * `arquivo` (.json and .cpuprofile) when given.
 */
export function relatar({ eventos, perfil }, marca_inicio, marca_fim, titulo, arquivo) {
  if (arquivo) {
    writeFileSync(`${arquivo}.json`, JSON.stringify({ traceEvents: eventos }));
    writeFileSync(`${arquivo}.cpuprofile`, JSON.stringify(perfil));
  }
  const fio = fio_da_marca(eventos, marca_inicio);
  if (!fio) return console.log(`${titulo}: mark not found in the trace`);
  const ts_de = (marca) => eventos.find((x) => x.name === marca && x.pid === fio.pid)?.ts;
  const [de, ate] = [ts_de(marca_inicio), ts_de(marca_fim)];
  const { proprio, ocupado } = tempo_proprio(eventos, fio, de, ate);
  console.log(`${titulo}: main thread busy ${ocupado.toFixed(1)} ms of ${((ate - de) / 1000).toFixed(1)} ms`);
  for (const [nome, ms] of maiores(proprio, 28)) console.log(`    ${ms.toFixed(1).padStart(8)} ms  ${nome}`);
  console.log(`  scripts by function (sampled):`);
  for (const [nome, ms] of maiores(funcoes_do_perfil(perfil, de, ate), 22)) console.log(`    ${ms.toFixed(1).padStart(8)} ms  ${nome}`);
  console.log(`  scripts by function, with what they call (sampled):`);
  for (const [nome, ms] of maiores(funcoes_do_perfil(perfil, de, ate, true), 40)) console.log(`    ${ms.toFixed(1).padStart(8)} ms  ${nome}`);
}
