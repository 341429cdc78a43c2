// Draws the product's logo and the program's icons from one SVG drawing, with the
// system's chromium: ui/src/imagens/logo.png and the files of icons/.
// Run by hand when the drawing changes: node ferramentas/desenhar_icones.mjs
import { chromium } from "playwright-core";
import { mkdirSync, writeFileSync } from "node:fs";
import { dirname, join } from "node:path";
import { fileURLToPath } from "node:url";

const aqui = dirname(fileURLToPath(import.meta.url));
const raiz = join(aqui, "..", "..");

const desenho = (largura, altura, vb) => `
<svg xmlns="http://www.w3.org/2000/svg" width="${largura}" height="${altura}" viewBox="${vb}">
  <defs>
    <linearGradient id="corpo" x1="0" y1="0" x2="1" y2="1">
      <stop offset="0" stop-color="#8467C8"/>
      <stop offset="1" stop-color="#C8339E"/>
    </linearGradient>
  </defs>
  <g transform="rotate(-9 150 147)">
    <rect x="62" y="16" width="158" height="262" rx="38" fill="url(#corpo)"/>
    <rect x="80" y="40" width="122" height="200" rx="18" fill="#ffffff" fill-opacity="0.2"/>
    <rect x="118" y="254" width="46" height="8" rx="4" fill="#ffffff" fill-opacity="0.55"/>
  </g>
  <circle cx="262" cy="196" r="82" fill="#F2B705" stroke="#ffffff" stroke-width="12"/>
  <path d="M262 146 V232 M226 198 L262 234 L298 198" fill="none" stroke="#1C1600" stroke-width="20"
        stroke-linecap="round" stroke-linejoin="round"/>
</svg>`;

const navegador = await chromium.launch({
  executablePath: "/usr/bin/chromium",
  args: ["--headless", "--no-sandbox", "--disable-gpu"],
});
const pagina = await navegador.newPage();

async function desenhar(svg, largura, altura) {
  await pagina.setViewportSize({ width: largura, height: altura });
  await pagina.setContent(`<html><body style="margin:0;background:transparent">${svg}</body></html>`);
  return pagina.locator("svg").screenshot({ omitBackground: true });
}

const logo = await desenhar(desenho(367, 294, "0 0 367 294"), 367, 294);
writeFileSync(join(raiz, "ui", "src", "imagens", "logo.png"), logo);

// The icon: the same drawing in a square, a little inset.
const quadrado = (n) => desenho(n, n, "-8 -44 382 382");
mkdirSync(join(raiz, "icons"), { recursive: true });
const png = {};
for (const n of [16, 24, 32, 48, 64, 128, 256]) png[n] = await desenhar(quadrado(n), n, n);
writeFileSync(join(raiz, "icons", "32x32.png"), png[32]);
writeFileSync(join(raiz, "icons", "128x128.png"), png[128]);
writeFileSync(join(raiz, "icons", "128x128@2x.png"), png[256]);

// An ICO file whose images are stored as PNG: a 6-byte header, 16 bytes per entry, the data.
const tamanhos = [16, 24, 32, 48, 64, 128, 256];
const cabecalho = Buffer.alloc(6 + 16 * tamanhos.length);
cabecalho.writeUInt16LE(0, 0);
cabecalho.writeUInt16LE(1, 2);
cabecalho.writeUInt16LE(tamanhos.length, 4);
let deslocamento = cabecalho.length;
tamanhos.forEach((n, i) => {
  const e = 6 + 16 * i;
  cabecalho.writeUInt8(n >= 256 ? 0 : n, e);
  cabecalho.writeUInt8(n >= 256 ? 0 : n, e + 1);
  cabecalho.writeUInt8(0, e + 2);
  cabecalho.writeUInt8(0, e + 3);
  cabecalho.writeUInt16LE(1, e + 4);
  cabecalho.writeUInt16LE(32, e + 6);
  cabecalho.writeUInt32LE(png[n].length, e + 8);
  cabecalho.writeUInt32LE(deslocamento, e + 12);
  deslocamento += png[n].length;
});
writeFileSync(join(raiz, "icons", "icon.ico"), Buffer.concat([cabecalho, ...tamanhos.map((n) => png[n])]));

await navegador.close();
console.log("logo e ícones desenhados");
