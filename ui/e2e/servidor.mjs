// A tiny static server for the production build, answering like the program's shell:
// the same path lookup, and the content policy with the scripts' hashes on the page.
import { createServer } from "node:http";
import { createHash } from "node:crypto";
import { readdirSync, readFileSync, statSync } from "node:fs";
import { join, relative, sep } from "node:path";

export const POLITICA =
  "default-src 'self'; img-src 'self' data:; style-src 'self' 'unsafe-inline'; font-src 'self' data:";

const TIPOS = {
  ".html": "text/html; charset=utf-8",
  ".js": "text/javascript; charset=utf-8",
  ".css": "text/css; charset=utf-8",
  ".png": "image/png",
  ".woff2": "font/woff2",
  ".woff": "font/woff",
};

function listar(pasta, base = pasta, saida = new Map()) {
  for (const nome of readdirSync(pasta).sort()) {
    const caminho = join(pasta, nome);
    if (statSync(caminho).isDirectory()) listar(caminho, base, saida);
    else saida.set("/" + relative(base, caminho).split(sep).join("/"), readFileSync(caminho));
  }
  return saida;
}

/** The script hashes of the build: the two small scripts first, then the main one. */
export function hashes_dos_scripts(ativos) {
  const scripts = [...ativos.keys()].filter((c) => c.endsWith(".js"));
  const ordem = (c) => (c.includes("/window-") ? 0 : c.includes("/dist-js-") ? 1 : 2);
  scripts.sort((a, b) => ordem(a) - ordem(b) || a.localeCompare(b));
  return scripts.map((c) => `'sha256-${createHash("sha256").update(ativos.get(c)).digest("base64")}'`);
}

/** The path that a request names: the file, the file + ".html", the folder's page, or the page. */
export function achar(ativos, caminho) {
  let p = caminho.replace(/^\//, "");
  if (p === "") p = "index.html";
  for (const candidato of [`/${p}`, `/${p}.html`, `/${p}/index.html`, "/index.html"]) {
    if (ativos.has(candidato)) return candidato;
  }
  return null;
}

export function servir(pasta, porta = 0) {
  const ativos = listar(pasta);
  const politica = `${POLITICA}; script-src 'self' ${hashes_dos_scripts(ativos).join(" ")}`;
  const servidor = createServer((pedido, resposta) => {
    const caminho = decodeURIComponent(new URL(pedido.url ?? "/", "http://localhost").pathname);
    const achado = achar(ativos, caminho);
    if (achado === null) {
      resposta.writeHead(404).end();
      return;
    }
    const extensao = achado.slice(achado.lastIndexOf("."));
    const cabecalhos = { "Content-Type": TIPOS[extensao] ?? "application/octet-stream", "Cache-Control": "no-store" };
    if (achado.endsWith(".html")) cabecalhos["Content-Security-Policy"] = politica;
    resposta.writeHead(200, cabecalhos).end(ativos.get(achado));
  });
  return new Promise((ok) => {
    servidor.listen(porta, "127.0.0.1", () => {
      const { port } = servidor.address();
      ok({ endereco: `http://127.0.0.1:${port}`, politica, ativos, fechar: () => new Promise((f) => servidor.close(f)) });
    });
  });
}
