// The page inside a stand-in of the program's bridge: the commands it sends, the shell's
// window and dialog scripts under the content policy, and the limits on thumbnails and polls.
import assert from "node:assert/strict";
import { join } from "node:path";
import { sem_marcas, texto } from "./textos.mjs";

const PNG_1x1 =
  "data:image/png;base64,iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mNk+M9QDwADhgGAWjR9awAAAABJRU5ErkJggg==";

/** Puts the stand-in bridge into the page before its script runs. */
async function com_ponte(pagina, respostas) {
  await pagina.addInitScript((respostas) => {
    const chamadas = [];
    const pendentes = [];
    const ouvintes = {};
    window.__chamadas = chamadas;
    window.__pendentes = pendentes;
    window.__ouvintes = ouvintes;
    window.__PELORIN__ = {
      invoke(comando, args) {
        chamadas.push([comando, JSON.parse(JSON.stringify(args))]);
        const r = respostas[comando] ?? { valor: null };
        if (r.pendente) return new Promise((ok, erro) => pendentes.push({ comando, args, ok, erro }));
        if ("rejeita" in r) return Promise.reject(r.rejeita);
        if (r.por_indice) return Promise.resolve(r.por_indice[args.categoria] ?? r.valor);
        return Promise.resolve(r.valor);
      },
      listen(evento, cb) {
        (ouvintes[evento] ??= new Set()).add(cb);
        return Promise.resolve(() => ouvintes[evento].delete(cb));
      },
    };
  }, respostas);
}

const chamadas = (pagina, comando) =>
  pagina.evaluate((c) => window.__chamadas.filter(([n]) => n === c).map(([, a]) => a), comando);

const BACKUP = {
  pasta: "/home/u/.config/MobileSync/Backup/abc",
  aparelho: "iPhone de Teste",
  modelo: "iPhone 12",
  ios: "17.0",
  data: 1700000000,
  criptografado: true,
  completo: true,
};

function fotos(inicio, quantos, total) {
  const itens = [];
  for (let i = inicio; i < Math.min(total, inicio + quantos); i++) {
    itens.push({ tipo: "arquivo", indice: i, nome: `IMG_${i}.JPG`, pasta: "2024-01", tamanho: 1000 + i, data: 1700000000, apagado: false });
  }
  return { total, itens };
}

/** A tile showing its picture: its background, with its label as the picture's element. */
const com_foto = (indice) => `.mini-foto.com-imagem[data-indice="${indice}"] > .mini-ext[role="img"]`;

/**
 * The picture a tile shows: the start and length of its address, its size, its colours at
 * `pontos` (x and y, negative from the far edge, null for the middle) and its name.
 */
function foto_do_azulejo(pagina, indice, pontos) {
  return pagina.locator(`.mini-foto[data-indice="${indice}"]`).evaluate(async (azulejo, pontos) => {
    const endereco = azulejo.style.backgroundImage.replace(/^url\("?/, "").replace(/"?\)$/, "");
    const img = new Image();
    img.src = endereco;
    await img.decode();
    const [largura, altura] = [img.naturalWidth, img.naturalHeight];
    const c = new OffscreenCanvas(largura, altura).getContext("2d");
    c.drawImage(img, 0, 0);
    const ponto = (v, lado) => (v === null ? Math.floor(lado / 2) : v < 0 ? lado + v : v);
    return {
      inicio: endereco.slice(0, 23),
      tamanho: endereco.length,
      largura,
      altura,
      cores: pontos.map(([x, y]) => [...c.getImageData(ponto(x, largura), ponto(y, altura), 1, 1).data.slice(0, 3)]),
      nome: azulejo.querySelector('.mini-ext[role="img"]')?.getAttribute("aria-label") ?? null,
    };
  }, pontos);
}

/** A folder of 130 photos analysed, its preview open, and its first four thumbnails asked for and unanswered. */
async function ate_quatro_miniaturas_pedidas(pagina, ctx) {
  await com_ponte(pagina, {
    backups: { valor: [] },
    analisar: { valor: RESPOSTA },
    previa: { por_indice: { fotos: fotos(0, 60, 130), contatos: { total: 0, itens: [] } } },
    miniatura: { pendente: true },
    "dialogo|abrir": { valor: "/mnt/cartao" },
  });
  await pagina.goto(ctx.endereco + "/");
  await pagina.locator(".disk").nth(2).click();
  await pagina.locator(".fonte-painel .btn-outline").click();
  await pagina.waitForSelector(".foot .end .btn-primary:not([disabled])");
  await pagina.locator(".foot .end .btn-primary").click();
  await pagina.waitForFunction(() => window.__pendentes.filter((p) => p.comando === "miniatura").length === 4);
}

const RESPOSTA = {
  fonte: { tipo: "pasta", aparelho: "CARTAO", detalhe: null, data: null, origem: "/mnt/cartao" },
  resumo: [
    { categoria: "fotos", nome: "Fotos e vídeos", itens: 130, arquivos: 130, bytes: 123456, apagados: 0 },
    { categoria: "contatos", nome: "Contatos", itens: 2, arquivos: 0, bytes: 0, apagados: 0 },
  ],
  avisos: [],
};

/**
 * Camera-sized answers to the first four thumbnails: the tiles show small JPEG copies (white
 * where a PNG is clear), keep their labels for what is no image, and let the pictures go when
 * they leave. The screen goes to `captura`.
 */
async function copias_pequenas(pagina, ctx, captura) {
  await ate_quatro_miniaturas_pedidas(pagina, ctx);
  // Camera-sized answers made here: a landscape JPEG, a portrait PNG whose top half is
  // clear, an address that is no image, and no image at all.
  const { tamanhos, indices } = await pagina.evaluate(async () => {
    const fazer = async (largura, altura, tipo, pintar) => {
      const tela = new OffscreenCanvas(largura, altura);
      pintar(tela.getContext("2d"), largura, altura);
      const bytes = new Uint8Array(await (await tela.convertToBlob({ type: tipo, quality: 0.95 })).arrayBuffer());
      let binario = "";
      for (let i = 0; i < bytes.length; i += 0x8000) binario += String.fromCharCode(...bytes.subarray(i, i + 0x8000));
      return `data:${tipo};base64,${btoa(binario)}`;
    };
    const paisagem = await fazer(4000, 3000, "image/jpeg", (c, l, a) => {
      for (let i = 0; i < 400; i++) {
        c.fillStyle = `hsl(${i * 37} 70% 50%)`;
        c.fillRect((i * 97) % l, (i * 61) % a, 300, 200);
      }
    });
    const retrato = await fazer(900, 1600, "image/png", (c, l, a) => {
      c.fillStyle = "rgb(200, 0, 0)";
      c.fillRect(0, a / 2, l, a / 2);
    });
    const [a, b, c, d] = window.__pendentes.filter((p) => p.comando === "miniatura");
    window.__pendentes.length = 0;
    a.ok(paisagem);
    b.ok(retrato);
    c.ok("data:image/jpeg;base64,bm90IGFuIGltYWdl");
    d.ok(null);
    return { tamanhos: [paisagem.length, retrato.length], indices: [a, b, c, d].map((p) => p.args.indice) };
  });
  assert.ok(tamanhos[0] > 500_000, `a 12-megapixel answer (${tamanhos[0]} characters)`);
  await pagina.waitForSelector(com_foto(indices[0]));
  await pagina.waitForSelector(com_foto(indices[1]));
  // The next requests go out only once these answers have been shrunk.
  await pagina.waitForFunction(() => window.__pendentes.filter((p) => p.comando === "miniatura").length === 4);
  const paisagem = await foto_do_azulejo(pagina, indices[0], []);
  assert.equal(paisagem.inicio, "data:image/jpeg;base64,");
  assert.deepEqual([paisagem.largura, paisagem.altura], [320, 240]);
  assert.ok(paisagem.tamanho < tamanhos[0] / 20, `the copy is small (${paisagem.tamanho} of ${tamanhos[0]})`);
  assert.equal(paisagem.nome, `IMG_${indices[0]}.JPG`);
  const retrato = await foto_do_azulejo(pagina, indices[1], [[null, 2]]);
  assert.equal(retrato.inicio, "data:image/jpeg;base64,");
  assert.deepEqual([retrato.largura, retrato.altura], [180, 320]);
  // What the PNG leaves clear is white in the JPEG copy.
  assert.ok(retrato.cores[0].every((v) => v > 240), `clear parts are white (${retrato.cores[0]})`);
  // No image, or none at all: the tile keeps its label.
  for (const indice of indices.slice(2)) {
    assert.equal(await pagina.locator(`.mini-foto[data-indice="${indice}"]`).evaluate((a) => a.className + a.style.backgroundImage), "mini-foto");
    assert.equal(await pagina.locator(`.mini-foto[data-indice="${indice}"] .mini-ext`).textContent(), "JPG");
  }
  await pagina.screenshot({ path: join(ctx.capturas, captura), animations: "disabled" });

  // Another category: the tiles leave the page and their pictures go with them.
  const imagem = await pagina.locator(`.mini-foto[data-indice="${indices[0]}"]`).elementHandle();
  await pagina.locator('.cat[data-categoria="contatos"]').click();
  await pagina.waitForFunction(() => document.querySelectorAll(".mini-foto").length === 0);
  assert.equal(await imagem.evaluate((azulejo) => azulejo.isConnected || azulejo.style.backgroundImage !== ""), false);
}

export const dentro_do_programa = {
  async "language, theme and the window controls"(pagina, _contexto, ctx) {
    await com_ponte(pagina, { sobre: { valor: { versao: "0.1.3", pasta_sugerida: "/home/u/Documents/Pelorin" } }, backups: { valor: [] } });
    const scripts = [];
    pagina.on("request", (r) => scripts.push(new URL(r.url()).pathname));
    await pagina.goto(ctx.endereco + "/");
    await pagina.waitForFunction(() => document.querySelector(".about b")?.textContent?.includes("0.1.3"));
    await pagina.waitForFunction(() => window.__chamadas.some(([c]) => c === "definir_idioma"));
    assert.deepEqual(await chamadas(pagina, "definir_idioma"), [{ codigo: "pt-BR" }]);
    assert.equal(scripts.filter((s) => /\/(window|dist-js)-/.test(s)).length, 0);
    // Nothing found: the empty card, the guide link and the other-folder button.
    await pagina.waitForSelector(".vazio.card");

    await pagina.selectOption(".tb-lang select", "ar");
    await pagina.waitForFunction(() => document.documentElement.dir === "rtl");
    assert.equal(await pagina.evaluate(() => localStorage.getItem("idioma")), "ar");
    await pagina.waitForFunction(() => window.__chamadas.filter(([c]) => c === "definir_idioma").length === 2);
    assert.deepEqual(await chamadas(pagina, "definir_idioma"), [{ codigo: "pt-BR" }, { codigo: "ar" }]);
    assert.equal(await pagina.locator(".screen.active h1").textContent(), texto("ar", "fonte-titulo"));

    for (const seletor of [".titlebar", ".lockup", ".tb-actions"]) {
      assert.equal(await pagina.locator(seletor).getAttribute("data-regiao-arrasto"), "");
    }
    const botoes = pagina.locator(".winctl button");
    await botoes.nth(0).click();
    await botoes.nth(1).click();
    await botoes.nth(2).click();
    await pagina.waitForFunction(() => window.__chamadas.filter(([c]) => c.startsWith("janela|")).length === 3);
    const janela = await pagina.evaluate(() => window.__chamadas.filter(([c]) => c.startsWith("janela|")));
    assert.deepEqual(janela, [
      ["janela|minimizar", {}],
      ["janela|alternar_maximizar", {}],
      ["janela|fechar", {}],
    ]);
    assert.equal(scripts.filter((s) => /\/assets\/window-/.test(s)).length, 1);
  },

  async "password error, folder dialog and the choice sent"(pagina, _contexto, ctx) {
    await com_ponte(pagina, {
      backups: { valor: [BACKUP] },
      analisar: { rejeita: { codigo: "pede_senha", mensagem: "Este backup pede a senha." } },
      "dialogo|abrir": { valor: "/mnt/cartao" },
    });
    await pagina.goto(ctx.endereco + "/");
    const senha = pagina.locator("#senha");
    await senha.waitFor();
    assert.ok(await senha.evaluate((el) => el === document.activeElement));
    await senha.fill("segredo-123");
    await senha.press("Enter");
    await pagina.waitForSelector(".senha .erro-box");
    assert.equal(await pagina.locator(".senha .erro-box span").textContent(), "Este backup pede a senha.");
    assert.deepEqual(await chamadas(pagina, "analisar"), [{ escolha: { tipo: "iphone", pasta: BACKUP.pasta, senha: "segredo-123" } }]);
    assert.equal(await pagina.locator("#senha").inputValue(), "");
    // The password went to the analysis and nowhere else.
    const guardado = await pagina.evaluate(() => JSON.stringify({ ...localStorage }) + JSON.stringify({ ...sessionStorage }) + document.cookie);
    assert.ok(!guardado.includes("segredo-123"));

    await pagina.locator(".disk").nth(2).click();
    await pagina.locator(".fonte-painel .btn-outline").click();
    await pagina.waitForSelector(".fonte-painel .pathbox");
    assert.deepEqual(await chamadas(pagina, "dialogo|abrir"), [
      { options: { multiple: false, directory: true, title: texto("pt-BR", "pasta-escolher") } },
    ]);
    await pagina.evaluate(() => {
      window.__PELORIN__.invoke = ((antigo) => (c, a) => (c === "dialogo|abrir" ? Promise.resolve(null) : antigo(c, a)))(
        window.__PELORIN__.invoke,
      );
    });
    await pagina.locator(".fonte-painel .btn-outline").click();
    await pagina.waitForTimeout(100);
    assert.equal(await pagina.locator(".fonte-painel .pathbox").textContent(), "/mnt/cartao");
    await pagina.locator(".foot .end .btn-primary").click();
    await pagina.waitForFunction(() => window.__chamadas.filter(([c]) => c === "analisar").length === 2);
    assert.deepEqual((await chamadas(pagina, "analisar"))[1], { escolha: { tipo: "pasta", pasta: "/mnt/cartao" } });
  },

  async "at most four thumbnails in flight; a preview that went away asks no more"(pagina, _contexto, ctx) {
    await com_ponte(pagina, {
      backups: { valor: [] },
      analisar: { pendente: true },
      previa: { por_indice: { fotos: fotos(0, 60, 130), contatos: { total: 2, itens: [{ tipo: "contato", nome: "<b>Ana</b>", detalhe: "1" }, { tipo: "contato", nome: "Bia", detalhe: "2" }] } } },
      miniatura: { pendente: true },
    });
    await pagina.goto(ctx.endereco + "/");
    await pagina.locator(".disk").nth(2).click();
    await pagina.evaluate(() => {
      window.__PELORIN__.invoke = ((antigo) => (c, a) => (c === "dialogo|abrir" ? Promise.resolve("/mnt/cartao") : antigo(c, a)))(
        window.__PELORIN__.invoke,
      );
    });
    await pagina.locator(".fonte-painel .btn-outline").click();
    await pagina.locator(".foot .end .btn-primary").click();
    await pagina.waitForSelector(".wrap.lendo");
    // A reading step, then the answer, then a late reading step that must change nothing.
    await pagina.evaluate(() => window.__ouvintes.lendo.forEach((cb) => cb("DCIM/Camera")));
    await pagina.waitForFunction(() => document.querySelector(".wrap.lendo .mono")?.textContent === "DCIM/Camera");
    await pagina.evaluate((r) => window.__pendentes.find((p) => p.comando === "analisar").ok(r), RESPOSTA);
    await pagina.waitForSelector(".grade .mini-foto");
    await pagina.evaluate(() => window.__ouvintes.lendo.forEach((cb) => cb("tarde demais")));
    await pagina.waitForTimeout(300);
    assert.equal(await pagina.locator(".cats").count(), 1);

    const em_voo = () => pagina.evaluate(() => window.__pendentes.filter((p) => p.comando === "miniatura").length);
    assert.equal(await em_voo(), 4);
    await pagina.waitForTimeout(300);
    assert.equal(await em_voo(), 4);
    const indice = await pagina.evaluate((img) => {
      const p = window.__pendentes.find((x) => x.comando === "miniatura");
      window.__pendentes.splice(window.__pendentes.indexOf(p), 1);
      p.ok(img);
      return p.args.indice;
    }, PNG_1x1);
    await pagina.waitForSelector(com_foto(indice));
    await pagina.waitForFunction(() => window.__pendentes.filter((p) => p.comando === "miniatura").length === 4);
    const pedidas = (await chamadas(pagina, "miniatura")).length;
    assert.equal(pedidas, 5);

    // Another category: the tiles go away, their waiting requests with them.
    await pagina.locator('.cat[data-categoria="contatos"]').click();
    await pagina.waitForSelector(".previa-cat .itens .item");
    // Texts from the phone are shown as text, never as markup.
    assert.equal(await pagina.locator(".previa-cat .item-t b").first().textContent(), "<b>Ana</b>");
    assert.equal(await pagina.locator(".previa-cat .item-t b b").count(), 0);
    await pagina.evaluate(() => {
      for (const p of window.__pendentes.filter((x) => x.comando === "miniatura")) p.ok(null);
    });
    await pagina.waitForTimeout(300);
    assert.equal((await chamadas(pagina, "miniatura")).length, pedidas);
  },

  async "a tile keeps only a small JPEG copy of its picture, made off the page's thread, and lets it go when it leaves"(pagina, _contexto, ctx) {
    await copias_pequenas(pagina, ctx, "dentro-miniaturas.png");
    // The copies were made on the thumbnails' own thread.
    assert.ok(pagina.workers().some((w) => /\/assets\/trabalhador_de_miniaturas-[A-Za-z0-9_-]{8}\.js$/.test(w.url())), "the thumbnail worker ran");
  },

  async "an engine without workers makes the same copies on the page's thread"(pagina, _contexto, ctx) {
    await pagina.addInitScript(() => {
      delete window.Worker;
    });
    await copias_pequenas(pagina, ctx, "dentro-miniaturas-sem-worker.png");
    assert.equal(pagina.workers().length, 0);
  },

  async "an answer of several decoding steps gives the copy of the whole picture"(pagina, _contexto, ctx) {
    await ate_quatro_miniaturas_pedidas(pagina, ctx);
    // A grainy photo, several MiB as JPEG, whose bottom rows alone are blue: a copy made
    // from only the first steps of the text would end in grey.
    const { tamanho, em_passos, indice } = await pagina.evaluate(async () => {
      const [largura, altura] = [4000, 3000];
      const tela = new OffscreenCanvas(largura, altura);
      const c = tela.getContext("2d");
      const grao = c.createImageData(largura, altura);
      let semente = 7;
      for (let i = 0; i < grao.data.length; i += 4) {
        semente = (semente * 1103515245 + 12345) % 2147483648;
        grao.data[i] = grao.data[i + 1] = grao.data[i + 2] = 96 + (semente % 64);
        grao.data[i + 3] = 255;
      }
      c.putImageData(grao, 0, 0);
      c.fillStyle = "rgb(0, 0, 255)";
      c.fillRect(0, altura - 300, largura, 300);
      const bytes = new Uint8Array(await (await tela.convertToBlob({ type: "image/jpeg", quality: 0.95 })).arrayBuffer());
      let binario = "";
      for (let i = 0; i < bytes.length; i += 0x8000) binario += String.fromCharCode(...bytes.subarray(i, i + 0x8000));
      const foto = `data:image/jpeg;base64,${btoa(binario)}`;
      const p = window.__pendentes.find((x) => x.comando === "miniatura");
      window.__pendentes.splice(window.__pendentes.indexOf(p), 1);
      p.ok(foto);
      return { tamanho: foto.length, em_passos: typeof Uint8Array.prototype.setFromBase64 === "function", indice: p.args.indice };
    });
    assert.ok(em_passos, "this engine decodes a step at a time");
    assert.ok(tamanho > 4 * 1024 * 1024, `several steps of 1 MiB (${tamanho} characters)`);
    await pagina.waitForSelector(com_foto(indice));
    const copia = await foto_do_azulejo(pagina, indice, [[null, 10], [null, -5]]);
    const cores = { medidas: [copia.largura, copia.altura], alto: copia.cores[0], baixo: copia.cores[1] };
    assert.deepEqual(cores.medidas, [320, 240]);
    assert.ok(cores.baixo[2] > 200 && cores.baixo[0] < 60 && cores.baixo[1] < 60, `the last rows are blue (${cores.baixo})`);
    assert.ok(Math.abs(cores.alto[0] - cores.alto[2]) < 30, `the grain above is grey (${cores.alto})`);
  },

  async "a failed download: its text, and a late progress event does not lock the button"(pagina, _contexto, ctx) {
    await com_ponte(pagina, {
      backups: { valor: [] },
      ferramentas: { valor: { instaladas: false, url: "https://example/p.zip" } },
      baixar_ferramentas: { pendente: true },
    });
    await pagina.goto(ctx.endereco + "/");
    await pagina.locator(".disk").nth(1).click();
    await pagina.locator(".consent").click();
    const botao = pagina.locator(".fonte-painel .btn-primary");
    await botao.click();
    await pagina.waitForSelector(".fonte-painel .bar i");
    const largura = () => pagina.locator(".fonte-painel .bar i").evaluate((el) => el.style.width);
    assert.equal(await largura(), "5%");
    await pagina.evaluate(() => window.__ouvintes.baixando.forEach((cb) => cb({ feitos: 65536, total: null })));
    await pagina.waitForFunction(() => document.querySelector(".fonte-painel .bar + p")?.textContent === "64,0 KB");
    assert.equal(await largura(), "5%");
    await pagina.evaluate(() => window.__ouvintes.baixando.forEach((cb) => cb({ feitos: 1048576, total: 4194304 })));
    await pagina.waitForFunction(() => document.querySelector(".fonte-painel .bar i")?.style.width === "25%");
    assert.ok(await botao.isDisabled());
    await pagina.evaluate(() => window.__pendentes.shift().erro("falha no download: sem rede"));
    await pagina.waitForSelector(".fonte-painel .erro-box");
    assert.equal(await pagina.locator(".fonte-painel .erro-box span").textContent(), "falha no download: sem rede");
    await pagina.evaluate(() => window.__ouvintes.baixando.forEach((cb) => cb({ feitos: 2097152, total: 4194304 })));
    await pagina.waitForTimeout(200);
    assert.equal(await pagina.locator(".fonte-painel .bar").count(), 0);
    assert.ok(await botao.isEnabled());
  },

  async "analysis: a cancel goes back quietly, an adb error offers a retry, an empty result"(pagina, _contexto, ctx) {
    await com_ponte(pagina, {
      backups: { valor: [{ ...BACKUP, criptografado: false }] },
      analisar: { pendente: true },
    });
    await pagina.goto(ctx.endereco + "/");
    const seguir = pagina.locator(".foot .end .btn-primary");
    await pagina.waitForSelector(".foot .end .btn-primary:not([disabled])");
    await seguir.click();
    await pagina.waitForSelector(".wrap.lendo");
    await pagina.locator(".foot .end .btn-outline").click();
    await pagina.locator(".foot .end .btn-outline").click();
    assert.equal((await chamadas(pagina, "cancelar")).length, 2);
    await pagina.evaluate(() => window.__pendentes.shift().erro({ codigo: "cancelado", mensagem: "Cancelado." }));
    await pagina.waitForSelector(".disks");
    assert.equal(await pagina.locator(".erro-box").count(), 0);
    assert.equal(await pagina.locator(".step.current .step-s").textContent(), texto("pt-BR", "passo-fonte-iphone"));

    await pagina.waitForSelector(".foot .end .btn-primary:not([disabled])");
    await seguir.click();
    await pagina.evaluate(() => window.__pendentes.shift().erro({ codigo: "adb", mensagem: "o servidor adb <não> respondeu" }));
    await pagina.waitForSelector(".screen.active .erro-box");
    assert.equal(await pagina.locator(".screen.active .erro-box span").textContent(), "o servidor adb <não> respondeu");
    assert.equal(await pagina.locator(".screen.active .lead").textContent(), texto("pt-BR", "erro-leitura-adb"));
    assert.equal(await pagina.locator(".step.current .step-s").textContent(), texto("pt-BR", "passo-erro-leitura"));
    await pagina.locator(".foot .end .btn-primary").click();
    await pagina.waitForSelector(".wrap.lendo");
    const pedidos = await chamadas(pagina, "analisar");
    assert.equal(pedidos.length, 3);
    assert.deepEqual(pedidos[2], pedidos[1]);
    // A text rejection (an argument error of the shell) counts as "outro".
    await pagina.evaluate(() => window.__pendentes.shift().erro("invalid args `escolha` for command `analisar`"));
    await pagina.waitForSelector(".screen.active .erro-box");
    assert.equal(await pagina.locator(".screen.active .lead").count(), 0);
    await pagina.locator(".foot .btn-ghost").click();
    await pagina.waitForSelector(".disks");
    await pagina.waitForFunction(() => window.__chamadas.some(([c]) => c === "fechar"));

    await pagina.waitForSelector(".foot .end .btn-primary:not([disabled])");
    await seguir.click();
    await pagina.evaluate(() =>
      window.__pendentes.shift().ok({ fonte: { tipo: "pasta", aparelho: "X", detalhe: null, data: null, origem: "/x" }, resumo: [], avisos: [] }),
    );
    await pagina.waitForSelector(".screen.active .lead");
    assert.equal(await pagina.locator(".screen.active h1").textContent(), texto("pt-BR", "analise-vazia"));
    assert.equal(await pagina.locator(".cats").count(), 0);
    assert.equal(await pagina.locator(".previa-cat").count(), 0);
    assert.equal(await pagina.locator(".foot .foot-note").textContent(), texto("pt-BR", "analise-marcados", { n: 0 }));
    assert.ok(await pagina.locator(".foot .end .btn-primary").isDisabled());
  },

  async "save: a refused save shows its text; a report shows the first 50 problems"(pagina, _contexto, ctx) {
    const problemas = Array.from({ length: 120 }, (_, i) => ({ item: `fotos/IMG_${i}.JPG`, motivo: "não deu" }));
    await com_ponte(pagina, {
      sobre: { valor: { versao: "0.1.3", pasta_sugerida: "" } },
      backups: { valor: [{ ...BACKUP, criptografado: false }] },
      analisar: { valor: RESPOSTA },
      previa: { por_indice: { fotos: fotos(0, 60, 130) } },
      miniatura: { valor: null },
      salvar: { pendente: true },
      "dialogo|abrir": { valor: "/mnt/hd" },
    });
    await pagina.goto(ctx.endereco + "/");
    await pagina.waitForSelector(".foot .end .btn-primary:not([disabled])");
    await pagina.locator(".foot .end .btn-primary").click();
    await pagina.waitForSelector(".cats");
    await pagina.locator(".foot .end .btn-primary").click();
    await pagina.waitForSelector(".screen.active .pathbox");
    // No suggested folder and none chosen: nothing to save into yet.
    assert.ok(await pagina.locator(".foot .end .btn-primary").isDisabled());
    assert.equal(await pagina.locator(".screen.active .card .muted.small").first().textContent(), texto("pt-BR", "salvar-espaco", { tamanho: "120,6 KB" }));
    await pagina.locator(".card .acoes .btn-outline").click();
    await pagina.waitForFunction(() => document.querySelector(".pathbox")?.textContent === "/mnt/hd");
    await pagina.locator(".foot .end .btn-primary").click();
    await pagina.waitForSelector(".bar");
    assert.equal(await pagina.locator(".andamento-atual").textContent(), texto("pt-BR", "salvar-comecando"));
    assert.equal(await pagina.locator(".andamento .num").textContent(), "");
    assert.equal(await pagina.locator(".bar i").evaluate((el) => el.style.width), "0%");
    await pagina.evaluate(() => window.__ouvintes.salvando.forEach((cb) => cb({ feitos: 0, total: 0, bytes: 0, atual: "x" })));
    await pagina.waitForFunction(() => document.querySelector(".andamento-atual")?.textContent === "x");
    assert.equal(await pagina.locator(".bar i").evaluate((el) => el.style.width), "0%");
    assert.deepEqual(await chamadas(pagina, "salvar"), [{ categorias: ["fotos", "contatos"], destino: "/mnt/hd" }]);
    await pagina.evaluate(() => window.__pendentes.shift().erro("Escolha pelo menos uma categoria."));
    await pagina.waitForSelector(".screen.active .erro-box");
    assert.equal(await pagina.locator(".screen.active .erro-box span").textContent(), "Escolha pelo menos uma categoria.");
    // A progress event after the answer changes nothing.
    await pagina.evaluate(() => window.__ouvintes.salvando.forEach((cb) => cb({ feitos: 1, total: 2, bytes: 3, atual: "tarde" })));
    await pagina.waitForTimeout(200);
    assert.equal(await pagina.locator(".bar").count(), 0);

    await pagina.locator(".foot .end .btn-primary").click();
    await pagina.evaluate((p) =>
      window.__pendentes.shift().ok({ pasta: "/mnt/hd/X", relatorio: "/mnt/hd/X/Relatório.html", itens: 132, arquivos: 130, bytes: 123456, problemas: p }),
      problemas,
    );
    await pagina.waitForSelector(".pronto-cab");
    assert.equal(await pagina.locator(".card .itens li").count(), 50);
    await pagina.locator(".acoes .btn-outline").click();
    await pagina.waitForFunction(() => window.__chamadas.some(([c]) => c === "abrir"));
    assert.deepEqual(await chamadas(pagina, "abrir"), [{ caminho: "/mnt/hd/X/Relatório.html" }]);
    await pagina.locator(".foot .end .btn-outline").click();
    await pagina.waitForSelector(".disks");
    assert.equal(await pagina.locator(".about b").textContent(), texto("pt-BR", "rail-versao", { versao: "0.1.3" }));
  },

  async "the phone list poll never overlaps an unanswered call"(pagina, _contexto, ctx) {
    await pagina.clock.install();
    await com_ponte(pagina, {
      backups: { valor: [] },
      ferramentas: { valor: { instaladas: true, url: "https://example/p.zip" } },
      dispositivos: { pendente: true },
    });
    await pagina.goto(ctx.endereco + "/");
    await pagina.locator(".disk").nth(1).click();
    await pagina.waitForSelector(".lista .linha.vazia");
    const n = async () => (await chamadas(pagina, "dispositivos")).length;
    await pagina.waitForFunction(() => window.__chamadas.some(([c]) => c === "dispositivos"));
    await pagina.clock.runFor(10000);
    assert.equal(await n(), 1);
    await pagina.locator(".fonte-painel .btn-outline").click();
    assert.equal(await n(), 1);
    await pagina.evaluate(() =>
      window.__pendentes.shift().ok([
        { serial: "X1", estado: "unauthorized", modelo: null, produto: null },
      ]),
    );
    await pagina.waitForSelector(".lista .chip.warn");
    await pagina.clock.runFor(3000);
    await pagina.waitForFunction(() => window.__chamadas.filter(([c]) => c === "dispositivos").length === 2);
    await pagina.evaluate(() =>
      window.__pendentes.shift().ok([
        { serial: "X1", estado: "device", modelo: "Pixel 8", produto: "shiba" },
      ]),
    );
    // A phone that turns ready is chosen on its own.
    await pagina.waitForSelector(".lista .linha[aria-checked='true']");
    // The choice reaches the frame from an effect, which runs after the next paint.
    await pagina.waitForSelector(".foot .end .btn-primary:not([disabled])");
    await pagina.evaluate(() => window.__pendentes.shift()?.erro("adb caiu"));
    await pagina.clock.runFor(3000);
    await pagina.evaluate(() => window.__pendentes.shift()?.erro("o servidor adb não respondeu"));
    await pagina.waitForSelector(".fonte-painel .erro-box");
    assert.equal(await pagina.locator(".lista .linha[aria-checked='true']").count(), 1);
  },

  async "a full disk: the record's and the report's problems come first, and no report to open"(pagina, _contexto, ctx) {
    // The record and the report are noted last, after every item: rows 141 and 142 here.
    const sem_espaco = "não foi possível gravar este arquivo: No space left on device";
    const problemas = [
      ...Array.from({ length: 140 }, (_, i) => ({ item: `IMG_${i}.JPG`, motivo: "não foi possível criar o arquivo no destino" })),
      { item: "relatorio.json", motivo: sem_espaco },
      { item: "Relatório.html", motivo: sem_espaco },
    ];
    await com_ponte(pagina, {
      sobre: { valor: { versao: "0.1.3", pasta_sugerida: "/mnt/cheio" } },
      backups: { valor: [{ ...BACKUP, criptografado: false }] },
      analisar: { valor: RESPOSTA },
      previa: { por_indice: { fotos: fotos(0, 60, 130) } },
      miniatura: { valor: null },
      salvar: { valor: { pasta: "/mnt/cheio/X", relatorio: "/mnt/cheio/X/Relatório.html", itens: 140, arquivos: 140, bytes: 1, problemas } },
    });
    await pagina.goto(ctx.endereco + "/");
    const seguir = pagina.locator(".foot .end .btn-primary");
    await pagina.waitForSelector(".foot .end .btn-primary:not([disabled])");
    await seguir.click();
    await pagina.waitForSelector(".cats");
    await seguir.click();
    await pagina.waitForSelector(".foot .end .btn-primary:not([disabled])");
    await seguir.click();
    await pagina.waitForSelector(".pronto-cab");
    const linhas = await pagina.locator(".card .itens li .item-t b").allTextContents();
    assert.equal(linhas.length, 50);
    assert.deepEqual(linhas.slice(0, 3), ["relatorio.json", "Relatório.html", "IMG_0.JPG"]);
    assert.equal(await pagina.locator(".card .itens li .item-t small").first().textContent(), sem_espaco);
    // Nothing to open but the folder.
    assert.equal(await pagina.locator(".screen.active .acoes .btn").count(), 1);
    assert.equal(await pagina.locator(".screen.active .acoes .btn").textContent(), texto("pt-BR", "pronto-abrir-pasta"));
    await pagina.screenshot({ path: join(ctx.capturas, "dentro-disco-cheio.png"), animations: "disabled" });
    await pagina.selectOption(".tb-lang select", "ar");
    await pagina.locator(".tb-btn").click();
    await pagina.waitForFunction(() => document.documentElement.dir === "rtl");
    await pagina.screenshot({ path: join(ctx.capturas, "dentro-disco-cheio-ar.png"), animations: "disabled" });
  },

  async "a refused password: the error in view and the field taking the keyboard"(pagina, _contexto, ctx) {
    // Enough backups to push the password card to the window's lower edge at 1280 x 800.
    const outros = [1, 2, 3].map((n) => ({ ...BACKUP, pasta: `/home/u/backup-${n}`, aparelho: `iPad ${n}`, criptografado: false }));
    await com_ponte(pagina, {
      backups: { valor: [BACKUP, ...outros] },
      analisar: { rejeita: { codigo: "senha_errada", mensagem: texto("pt-BR", "erro-senha-errada") } },
    });
    await pagina.goto(ctx.endereco + "/");
    const senha = pagina.locator("#senha");
    await senha.waitFor();
    await senha.fill("errada");
    await senha.press("Enter");
    await pagina.waitForFunction(() => window.__chamadas.some(([c]) => c === "analisar"));
    const erro = pagina.locator(".senha .erro-box");
    await erro.waitFor();
    // The page came back with a new source screen: the error shows whole between the screen's
    // top and its footer, and the emptied field has the keyboard.
    await pagina.waitForFunction(() => document.activeElement?.id === "senha");
    const onde = await pagina.evaluate(() => {
      const caixa = document.querySelector(".senha .erro-box").getBoundingClientRect();
      const area = document.querySelector(".screen.active .scroll").getBoundingClientRect();
      const rodape = document.querySelector(".screen.active .foot").getBoundingClientRect();
      return { caixa: [caixa.top, caixa.bottom], area: [area.top, area.bottom], rodape: rodape.top };
    });
    assert.ok(onde.caixa[0] >= onde.area[0] && onde.caixa[1] <= Math.min(onde.area[1], onde.rodape), JSON.stringify(onde));
    assert.equal(await senha.inputValue(), "");
    await pagina.keyboard.type("outra");
    assert.equal(await senha.inputValue(), "outra");
    await pagina.screenshot({ path: join(ctx.capturas, "dentro-senha-errada.png"), animations: "disabled" });
  },

  async "Linux words: a phone the system refuses us, and where iPhone backups are looked for"(pagina, _contexto, ctx) {
    await com_ponte(pagina, {
      backups: { valor: [] },
      ferramentas: { valor: { instaladas: true, url: "https://example/p.zip" } },
      dispositivos: {
        valor: [
          { serial: "R58", estado: "no permissions", modelo: null, produto: null },
          { serial: "X1", estado: "offline", modelo: null, produto: null },
        ],
      },
    });
    await pagina.goto(ctx.endereco + "/");
    const vazio = pagina.locator(".vazio.card p");
    await vazio.waitFor();
    assert.equal(await vazio.textContent(), texto("pt-BR", "iphone-vazio-texto"));
    assert.ok(sem_marcas(await vazio.textContent()).includes(" ~/Library/Application Support/MobileSync/Backup. "));
    assert.ok((await vazio.textContent()).includes("idevicebackup2"));
    await pagina.screenshot({ path: join(ctx.capturas, "dentro-sem-backup.png"), animations: "disabled" });

    await pagina.locator(".disk").nth(1).click();
    await pagina.waitForSelector(".lista .linha .chip");
    const chips = await pagina.locator(".lista .linha .chip").evaluateAll((els) => els.map((e) => [e.className, e.textContent]));
    assert.deepEqual(chips, [
      ["chip warn", texto("pt-BR", "android-sem-permissao")],
      ["chip neutral", texto("pt-BR", "android-sem-resposta")],
    ]);
    const nota = pagina.locator(".fonte-painel > .nota");
    assert.equal(await nota.textContent(), texto("pt-BR", "android-sem-permissao-nota").replaceAll("**", ""));
    assert.equal(await nota.locator("b").textContent(), "plugdev");
    await pagina.screenshot({ path: join(ctx.capturas, "dentro-sem-permissao.png"), animations: "disabled" });
    await pagina.selectOption(".tb-lang select", "ar");
    await pagina.locator(".tb-btn").click();
    await pagina.waitForFunction(() => document.documentElement.dir === "rtl");
    assert.equal(await nota.textContent(), texto("ar", "android-sem-permissao-nota").replaceAll("**", ""));
    await pagina.screenshot({ path: join(ctx.capturas, "dentro-sem-permissao-ar.png"), animations: "disabled" });
    await pagina.locator(".disk").nth(0).click();
    await vazio.waitFor();
    await pagina.screenshot({ path: join(ctx.capturas, "dentro-sem-backup-ar.png"), animations: "disabled" });
  },
};
