// The build and the server rules: the layout of the build folder, the sizes, the page
// lookup, and the policy header that only the page carries.
import { POLITICA } from "./servidor.mjs";

const LIMITE_PRINCIPAL = 540 * 1000;
const LIMITE_TOTAL = 2.25 * 1000 * 1000;

export async function regras_do_servidor(ctx, servidor, relatar) {
  const verificar = (nome, ok, detalhe = "") => relatar(nome, Boolean(ok), detalhe);
  const caminhos = [...servidor.ativos.keys()];
  const nome_com_codigo = (prefixo, fim) =>
    caminhos.filter((c) => new RegExp(`^/assets/${prefixo}-[A-Za-z0-9_-]{8}${fim.replace(".", "\\.")}$`).test(c));

  const principal = nome_com_codigo("index", ".js");
  const fontes = caminhos.filter((c) => /\.woff2?$/.test(c));
  verificar(
    "build layout: page, main script, style sheet, two shell scripts, the thumbnail worker, logo, 84 font files",
    servidor.ativos.has("/index.html") &&
      principal.length === 1 &&
      nome_com_codigo("index", ".css").length === 1 &&
      nome_com_codigo("window", ".js").length === 1 &&
      nome_com_codigo("dist-js", ".js").length === 1 &&
      nome_com_codigo("trabalhador_de_miniaturas", ".js").length === 1 &&
      nome_com_codigo("logo", ".png").length === 1 &&
      fontes.length === 84 &&
      caminhos.length === 91,
    caminhos.join(" "),
  );
  const familias = { inter: 56, montserrat: 20, "ibm-plex-sans-arabic": 8 };
  verificar(
    "fonts: 56 Inter, 20 Montserrat, 8 IBM Plex Sans Arabic, each face as woff2 and woff",
    Object.entries(familias).every(
      ([f, n]) => fontes.filter((c) => new RegExp(`^/assets/${f}-[a-z-]+-\\d{3}-normal-[A-Za-z0-9_-]{8}\\.woff2?$`).test(c)).length === n,
    ) && fontes.filter((c) => c.endsWith(".woff2")).length === 42,
  );
  const tamanho_principal = servidor.ativos.get(principal[0])?.length ?? Infinity;
  const total = [...servidor.ativos.values()].reduce((s, b) => s + b.length, 0);
  verificar(
    `sizes: main script ${tamanho_principal} bytes, all files ${total} bytes`,
    tamanho_principal <= LIMITE_PRINCIPAL && total <= LIMITE_TOTAL,
  );

  const html = servidor.ativos.get("/index.html").toString("utf8");
  verificar(
    "the page: no inline script or style, lang pt-BR, relative asset addresses",
    !/<script(?![^>]*\bsrc=)[^>]*>/i.test(html) &&
      !/<style/i.test(html) &&
      /<html lang="pt-BR">/.test(html) &&
      /<script type="module" crossorigin src="\.\/assets\/index-[A-Za-z0-9_-]{8}\.js"><\/script>/.test(html) &&
      /<link rel="stylesheet" crossorigin href="\.\/assets\/index-[A-Za-z0-9_-]{8}\.css">/.test(html),
    html,
  );

  const buscar = async (caminho) => {
    const r = await fetch(ctx.endereco + caminho);
    return { status: r.status, politica: r.headers.get("content-security-policy"), corpo: await r.text() };
  };
  const pagina = await buscar("/");
  const partes = (pagina.politica ?? "").split(";").map((p) => p.trim());
  const script_src = partes.find((p) => p.startsWith("script-src")) ?? "";
  const hashes = script_src.split(" ").slice(2);
  verificar(
    "policy on the page: the program's policy plus script-src 'self' and the four script hashes",
    pagina.politica?.startsWith(POLITICA + "; ") &&
      script_src.startsWith("script-src 'self' ") &&
      hashes.length === 4 &&
      hashes.every((h) => /^'sha256-[A-Za-z0-9+/]{43}='$/.test(h) && h.length === 53),
    pagina.politica,
  );
  const casos = [
    ["", true],
    ["/index", true],
    ["/nao/existe/em/lugar/nenhum", true],
    ["/assets/", true],
  ];
  let ok = true;
  for (const [caminho] of casos) {
    const r = await buscar(caminho);
    ok &&= r.status === 200 && r.corpo === html && r.politica === pagina.politica;
  }
  const css = caminhos.find((c) => c.endsWith(".css"));
  const r_css = await buscar(css);
  ok &&= r_css.status === 200 && r_css.politica === null;
  verificar("lookup: '/', '/index' and unknown paths give the page; the style sheet has no policy", ok);
}
