// End-to-end run of the production build in Debian's chromium: the whole wizard in the
// demonstration store (pt-BR, en, ar, ja; light and dark), the page inside a stand-in of
// the program's bridge, and the server rules. Any console error or content-policy
// violation fails the run. Screenshots go to ui/capturas/ (not committed).
import { execFileSync } from "node:child_process";
import { existsSync, mkdirSync, rmSync } from "node:fs";
import { cpus } from "node:os";
import { dirname, join } from "node:path";
import { fileURLToPath } from "node:url";
import { chromium } from "playwright-core";
import { servir } from "./servidor.mjs";
import { passeio_demonstracao } from "./passeio.mjs";
import { dentro_do_programa } from "./programa.mjs";
import { aparencia } from "./aparencia.mjs";
import { regras_do_servidor } from "./servidor_regras.mjs";

const ui = join(dirname(fileURLToPath(import.meta.url)), "..");
const dist = join(ui, "dist");
const capturas = join(ui, "capturas");

if (!existsSync(join(dist, "index.html"))) {
  execFileSync("npx", ["vite", "build"], { cwd: ui, stdio: "inherit" });
}
rmSync(capturas, { recursive: true, force: true });
mkdirSync(capturas, { recursive: true });

const servidor = await servir(dist);
const navegador = await chromium.launch({
  executablePath: process.env.CHROMIUM ?? "/usr/bin/chromium",
  args: [
    "--headless",
    "--no-sandbox",
    "--disable-gpu",
    "--disable-background-networking",
    "--disable-quic",
    "--no-first-run",
    "--disable-component-update",
    "--disable-sync",
  ],
});

// E2E_SO=<part of a name> runs only the checks whose names contain it.
const so = process.env.E2E_SO ?? "";
let passaram = 0;
let falharam = 0;

/** Runs one check with its own browser context; console errors and policy violations fail it. */
async function caso(nome, opcoes, corpo) {
  if (so && !nome.includes(so)) return;
  const contexto = await navegador.newContext({ viewport: { width: 1280, height: 800 }, ...opcoes });
  // Nothing leaves this machine: any address but the local server gets an empty answer.
  await contexto.route(
    (url) => !url.href.startsWith(servidor.endereco),
    (rota) => rota.fulfill({ status: 200, contentType: "text/html", body: "" }),
  );
  const problemas = [];
  const pagina = await contexto.newPage();
  await pagina.addInitScript(() => {
    window.__violacoes = [];
    document.addEventListener("securitypolicyviolation", (e) => window.__violacoes.push(`${e.violatedDirective} ${e.blockedURI}`));
  });
  pagina.on("console", (m) => {
    if (m.type() === "error") problemas.push(`console: ${m.text()}`);
    if (m.type() === "warning" && m.text().includes("locales/")) problemas.push(`console: ${m.text()}`);
  });
  pagina.on("pageerror", (e) => problemas.push(`page error: ${e.message}`));
  const inicio = Date.now();
  try {
    await corpo(pagina, contexto);
    const violacoes = await pagina.evaluate(() => window.__violacoes ?? []).catch(() => []);
    for (const v of violacoes) problemas.push(`content policy: ${v}`);
    if (problemas.length > 0) throw new Error(problemas.join("\n"));
    passaram += 1;
    console.log(`ok   ${nome} (${((Date.now() - inicio) / 1000).toFixed(1)} s)`);
  } catch (e) {
    falharam += 1;
    console.log(`FAIL ${nome}\n     ${String(e?.stack ?? e).split("\n").join("\n     ")}`);
    if (problemas.length > 0) console.log(`     ${problemas.join("\n     ")}`);
    await pagina.screenshot({ path: join(capturas, `falha-${nome.replace(/[^a-z0-9-]+/gi, "_")}.png`) }).catch(() => {});
  } finally {
    await contexto.close();
  }
}

const ctx = { endereco: servidor.endereco, capturas };

await regras_do_servidor(ctx, servidor, (nome, ok, detalhe) => {
  if (ok) {
    passaram += 1;
    console.log(`ok   ${nome}`);
  } else {
    falharam += 1;
    console.log(`FAIL ${nome}: ${detalhe}`);
  }
});

const LADO_A_LADO = cpus().length >= 6 ? 4 : 2;
const passeios = [];
for (const idioma of ["pt-BR", "en", "ar", "ja"]) {
  for (const tema of ["light", "dark"]) {
    passeios.push(
      caso(`wizard in demonstration, ${idioma}, ${tema}`, { locale: idioma, colorScheme: tema }, (pagina, contexto) =>
        passeio_demonstracao(pagina, contexto, { ...ctx, idioma, tema, capturar: idioma !== "en" }),
      ),
    );
    // A few walks side by side keep the run short without crowding the machine.
    if (passeios.length >= LADO_A_LADO) await Promise.all(passeios.splice(0));
  }
}
await Promise.all(passeios);

for (const [nome, corpo] of Object.entries(aparencia)) {
  await caso(`look: ${nome}`, { locale: "pt-BR", colorScheme: "dark" }, (pagina, contexto) => corpo(pagina, contexto, ctx));
}

for (const [nome, corpo] of Object.entries(dentro_do_programa)) {
  await caso(`inside the program: ${nome}`, { locale: "pt-BR", colorScheme: "light" }, (pagina, contexto) =>
    corpo(pagina, contexto, ctx),
  );
}

await navegador.close();
await servidor.fechar();
console.log(`\n${passaram} passed, ${falharam} failed`);
process.exit(falharam === 0 ? 0 : 1);
