// Checks our Fluent formatter against @fluent/bundle, the formatter of the page: every message
// of every resource, formatted with every argument set of argumentos.json, must come out
// identical on both sides. The bundles use no isolation marks and numbers without grouping,
// which is how the program formats.
//
//   node conferir_fluent.mjs <formatar_traducoes> <raiz do repositório>
//
// Also checks that each embedded resource is byte for byte its file in locales/, and that
// both parsers read the same messages from each resource.

import { execFileSync } from "node:child_process";
import { existsSync, readFileSync } from "node:fs";
import { join } from "node:path";
import { pathToFileURL } from "node:url";

const [, , ferramenta, raiz] = process.argv;
if (!ferramenta || !raiz) {
  console.error("uso: node conferir_fluent.mjs <formatar_traducoes> <raiz>");
  process.exit(2);
}

const modulo = join(raiz, "ferramentas/node_modules/@fluent/bundle/esm/index.js");
if (!existsSync(modulo)) {
  console.error(`falta ${modulo}: rode scripts/dependencias.sh (make test já roda)`);
  process.exit(1);
}
const { FluentBundle, FluentNumber, FluentResource } = await import(pathToFileURL(modulo).href);

const pasta = join(raiz, "nucleo/tests/conformidade");
const tabela = join(pasta, "argumentos.json");
const amostra = join(pasta, "amostra.ftl");
// The syntax sample is formatted in several locales: plural categories and decimal marks differ.
const extras = ["pt-BR", "pt-PT", "en", "fr", "ja", "ar"].map((c) => `${c}=${amostra}`);

const conjuntos = JSON.parse(readFileSync(tabela, "utf8")).conjuntos;
const saida = execFileSync(ferramenta, [tabela, ...extras], {
  encoding: "utf8",
  maxBuffer: 64 * 1024 * 1024,
});
const recursos = JSON.parse(saida).recursos;

function argumentos(conjunto) {
  const a = {};
  for (const [nome, valor] of Object.entries(conjunto)) {
    a[nome] = typeof valor === "number" ? new FluentNumber(valor, { useGrouping: false }) : valor;
  }
  return a;
}
const todos = conjuntos.map(argumentos);

let falhas = 0;
let comparadas = 0;
function falha(texto) {
  falhas++;
  if (falhas <= 50) console.error(texto);
}

for (const recurso of recursos) {
  const nome = recurso.arquivo ?? `locales/${recurso.codigo}/celular.ftl`;
  const caminho = recurso.arquivo ?? join(raiz, "locales", recurso.codigo, "celular.ftl");
  const bytes = readFileSync(caminho);
  const texto = bytes.toString("utf8");
  if (recurso.texto !== null && recurso.texto !== texto) {
    falha(`${nome}: o texto embutido no programa difere do arquivo`);
  }
  if (recurso.arquivo === null && !bytes.includes(Buffer.from("\r\n"))) {
    falha(`${nome}: esperava fins de linha CRLF`);
  }

  const fonte = new FluentResource(texto);
  const pacote = new FluentBundle(recurso.codigo, { useIsolating: false });
  const erros = pacote.addResource(fonte);
  for (const e of erros) falha(`${nome}: @fluent/bundle: ${e.message}`);

  const ids_js = fonte.body.map((m) => m.id).join(" ");
  const ids_cpp = recurso.mensagens.map((m) => m.id).join(" ");
  if (ids_js !== ids_cpp) {
    falha(`${nome}: mensagens diferentes\n  @fluent/bundle: ${ids_js}\n  programa:       ${ids_cpp}`);
  }

  for (const m of recurso.mensagens) {
    const mensagem = pacote.getMessage(m.id);
    if (!mensagem || mensagem.value === null) {
      falha(`${nome}: ${m.id} não existe para @fluent/bundle`);
      continue;
    }
    m.textos.forEach((nosso, i) => {
      const errosDeFormatacao = [];
      const deles = pacote.formatPattern(mensagem.value, todos[i], errosDeFormatacao);
      comparadas++;
      if (deles !== nosso) {
        falha(
          `${nome} ${m.id} com ${JSON.stringify(conjuntos[i])}:\n` +
            `  @fluent/bundle: ${JSON.stringify(deles)}\n  programa:       ${JSON.stringify(nosso)}`,
        );
      }
    });
  }
}

if (falhas > 0) {
  console.error(`${falhas} diferença(s) em ${comparadas} comparações`);
  process.exit(1);
}
console.log(`${recursos.length} recursos, ${comparadas} textos idênticos aos do @fluent/bundle`);
