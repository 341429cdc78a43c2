// The whole wizard in the demonstration store, as a user walks it.
import assert from "node:assert/strict";
import { mkdirSync } from "node:fs";
import { join } from "node:path";
import { texto } from "./textos.mjs";

const SENHA_DE_EXEMPLO = "pelorin";
const SITE = "https://www.tavrinsystem.com.br/pelorin";

export async function passeio_demonstracao(pagina, contexto, ctx) {
  const { idioma, tema } = ctx;
  const t = (chave, args) => texto(idioma, chave, args);
  let n = 0;
  const pasta = join(ctx.capturas, `${idioma}-${tema}`);
  if (ctx.capturar) mkdirSync(pasta, { recursive: true });
  const capturar = async (nome) => {
    n += 1;
    if (!ctx.capturar) return;
    await pagina.waitForTimeout(50);
    await pagina.screenshot({ path: join(pasta, `${String(n).padStart(2, "0")}-${nome}.png`), animations: "disabled" });
  };
  const texto_de = (seletor) => pagina.locator(seletor).first().textContent();
  const h1 = () => texto_de(".screen.active .h1, .screen.active h1");
  const seguir = pagina.locator(".foot .end .btn-primary");
  // The store's reading, saving and download last a second or three of page time. A busy
  // machine can take longer than that between two checks, so the page's clock is held while
  // a passing screen is looked at.
  // (Holding means jumping a little ahead; on a slow round trip that moment may have passed.)
  const segurar_relogio = async () => {
    for (const adiante of [100, 1000, 5000]) {
      try {
        return await pagina.clock.pauseAt(await pagina.evaluate((ms) => Date.now() + ms, adiante));
      } catch (e) {
        if (!String(e).includes("to the past")) throw e;
      }
    }
    throw new Error("the page's clock could not be held");
  };
  const soltar_relogio = () => pagina.clock.resume();
  // A screen never slides sideways. Whatever brings a control into view (a click that had to
  // wait, find, a screen reader) scrolls the scrollers around it, to the control's start or
  // end edge; with nothing past a screen's sides every one stays at its start.
  const sem_deslizar = async (quando) => {
    const achados = await pagina.evaluate(() => {
      const nome = (e) => (e === document.scrollingElement ? "the document" : `${e.tagName.toLowerCase()}.${e.className}`);
      const fora = new Set();
      const olhar = () => {
        for (const e of [document.scrollingElement, ...document.querySelectorAll("*")]) {
          if (e.scrollLeft !== 0) fora.add(`${nome(e)}: scrollLeft ${e.scrollLeft}`);
        }
      };
      olhar();
      const telas = [...document.querySelectorAll(".scroll")];
      const alturas = telas.map((e) => e.scrollTop);
      for (const el of document.querySelectorAll(".screen.active button, .screen.active input")) {
        for (const inline of ["start", "end"]) {
          el.scrollIntoView({ block: "nearest", inline });
          olhar();
        }
      }
      telas.forEach((e, i) => (e.scrollTop = alturas[i]));
      for (const e of telas) {
        if (e.scrollWidth > e.clientWidth) fora.add(`${nome(e)}: ${e.scrollWidth - e.clientWidth} px past its sides`);
      }
      return [...fora];
    });
    assert.deepEqual(achados, [], quando);
  };

  await pagina.clock.install();
  await pagina.goto(ctx.endereco + "/");

  // --- Start: language, direction, theme, version ---
  await pagina.waitForSelector(".screen.active");
  const raiz = await pagina.evaluate(() => ({
    lang: document.documentElement.lang,
    dir: document.documentElement.dir,
    classe: document.documentElement.className,
    guardado: localStorage.getItem("idioma"),
  }));
  assert.equal(raiz.lang, idioma);
  assert.equal(raiz.dir, idioma === "ar" ? "rtl" : "ltr");
  assert.equal(raiz.classe, tema === "dark" ? "dark" : "light");
  assert.equal(raiz.guardado, null);
  assert.equal(await h1(), t("fonte-titulo"));
  await pagina.waitForFunction(() => document.querySelector(".about b")?.textContent?.includes("0.1.3"));
  assert.equal(await texto_de(".tb-lang select option:checked"), { "pt-BR": "Português (Brasil)", en: "English", ar: "العربية", ja: "日本語" }[idioma]);

  // --- Source screen, iPhone: encrypted backup chosen first ---
  const linhas = pagina.locator(".lista .linha");
  await linhas.first().waitFor();
  assert.equal(await linhas.count(), 2);
  assert.equal(await linhas.nth(0).getAttribute("aria-checked"), "true");
  const senha = pagina.locator("#senha");
  await senha.waitFor();
  assert.equal(await senha.getAttribute("autocomplete"), "off");
  assert.equal(await pagina.locator("form").count(), 0);
  // (The field takes the focus as it appears; checked inside the program, where runs are not side by side.)
  await capturar("fonte-iphone");
  await sem_deslizar("the iPhone panel with its backups");

  // Without a password nothing can start: the next button is off and Enter does nothing.
  assert.ok(await seguir.isDisabled());
  await senha.press("Enter");
  assert.equal(await h1(), t("fonte-titulo"));

  // A wrong password comes back to the source screen with the error in the password card.
  await senha.fill("errada");
  await pagina.waitForSelector(".foot .end .btn-primary:not([disabled])");
  await seguir.click();
  await pagina.waitForSelector(".senha .erro-box");
  assert.equal(await h1(), t("fonte-titulo"));
  assert.equal(await texto_de(".senha .erro-box span"), t("erro-senha-errada"));
  assert.equal(await pagina.locator("#senha").inputValue(), "");
  assert.equal(await texto_de(".step.current .step-s"), t("passo-fonte-iphone"));
  await capturar("fonte-senha-errada");

  // The right one, through Enter.
  await pagina.locator("#senha").fill(SENHA_DE_EXEMPLO);
  await segurar_relogio();
  await pagina.locator("#senha").press("Enter");
  await pagina.waitForSelector(".wrap.lendo");
  assert.equal(await texto_de(".wrap.lendo h1"), t("lendo-titulo"));
  await pagina.waitForFunction(() => (document.querySelector(".wrap.lendo .mono")?.textContent ?? "") !== "");
  await capturar("lendo");
  await soltar_relogio();

  // --- Analysis ---
  await pagina.waitForSelector(".cats");
  assert.equal(await h1(), t("analise-titulo"));
  const cartoes = pagina.locator(".cat");
  assert.equal(await cartoes.count(), 7);
  const marcado = (categoria) => pagina.locator(`.cat[data-categoria="${categoria}"] .cat-check`).getAttribute("aria-checked");
  assert.equal(await marcado("fotos"), "true");
  assert.equal(await marcado("arquivos"), "false");
  assert.ok((await pagina.locator(".cat.foco").getAttribute("data-categoria")) === "fotos");
  const soma = 130 + 3 + 5 + 7 + 9 + 2;
  assert.equal(await texto_de(".foot .foot-note"), t("analise-marcados", { n: soma }));
  assert.equal(await texto_de(".step.current .step-s"), t("itens", { n: soma }));
  assert.equal(await texto_de(".srcbadge b"), t("ex-aparelho-iphone"));
  const de_total = (a, b) => t("de-total", { feitos: a, total: b });
  const num = (x) => new Intl.NumberFormat(idioma === "ar" ? "ar-u-nu-latn" : idioma === "en" ? "en-US" : idioma).format(x);

  // Preview paging: 60, 120, then the last 10.
  await pagina.waitForSelector(".grade .mini-foto");
  assert.equal(await pagina.locator(".grade .mini-foto").count(), 60);
  assert.equal(await texto_de(".previa-cab span"), de_total(num(60), num(130)));
  assert.ok((await pagina.locator(".mini-foto .mini-ext").first().textContent()) === "JPG");
  await capturar("analise");
  await pagina.locator(".previa-mais button").click();
  await pagina.waitForFunction(() => document.querySelectorAll(".grade .mini-foto").length === 120);
  await pagina.locator(".previa-mais button").click();
  await pagina.waitForFunction(() => document.querySelectorAll(".grade .mini-foto").length === 130);
  assert.equal(await pagina.locator(".previa-mais").count(), 0);
  assert.equal(await texto_de(".previa-cab span"), de_total(num(130), num(130)));

  // Other kinds of rows.
  await pagina.locator('.cat[data-categoria="chamadas"]').click();
  await pagina.waitForSelector(".previa-cat .itens .item");
  assert.equal(await pagina.locator(".previa-cat .itens .item").count(), 9);
  await pagina.locator('.cat[data-categoria="mensagens"]').click();
  await pagina.waitForFunction(() => document.querySelectorAll(".previa-cat .itens .item").length === 3);
  await capturar("analise-conversas");
  await pagina.locator('.cat[data-categoria="contatos"]').click();
  await pagina.waitForFunction(() => document.querySelectorAll(".previa-cat .itens .item").length === 7);

  // Ticks: unticking fotos, then ticking it again puts it at the end.
  await pagina.locator('.cat[data-categoria="fotos"] .cat-check').click();
  assert.equal(await marcado("fotos"), "false");
  assert.equal(await pagina.locator(".cat.foco").getAttribute("data-categoria"), "contatos");
  await pagina.locator('.cat[data-categoria="fotos"] .cat-check').click();

  // --- Save ---
  await seguir.click();
  await pagina.waitForSelector(".screen.active .pathbox");
  assert.equal(await h1(), t("salvar-titulo"));
  assert.equal(await texto_de(".pathbox"), "/home/ana/Documentos/Pelorin");
  const ordem = await pagina.locator(".card .itens li").evaluateAll((els) => els.map((e) => e.getAttribute("data-categoria")));
  assert.deepEqual(ordem, ["fotos", "mensagens", "whatsapp", "contatos", "chamadas", "gravacoes"]);
  await capturar("salvar");
  await pagina.locator(".card .acoes .btn-outline").click();
  await pagina.waitForFunction(() => document.querySelector(".pathbox")?.textContent === "/media/ana/CARTAO-SD");

  // A save, cancelled halfway.
  await segurar_relogio();
  await seguir.click();
  await pagina.waitForSelector(".bar");
  assert.equal(await h1(), t("salvar-salvando"));
  assert.equal(await texto_de(".step.current .step-s"), t("passo-em-andamento"));
  assert.ok(await pagina.locator(".foot .btn-ghost").isDisabled());
  await pagina.locator(".foot .end .btn-outline").click();
  await soltar_relogio();
  await pagina.waitForSelector(".screen.active .erro-box");
  assert.equal(await texto_de(".screen.active .erro-box span"), t("erro-cancelado"));
  assert.ok(await pagina.locator(".foot .btn-ghost").isEnabled());
  assert.ok(await seguir.isEnabled());
  assert.equal(await texto_de(".step.current .step-s"), t("passo-erro-salvar"));
  await capturar("salvar-cancelado");

  // The save again, to the end.
  await segurar_relogio();
  await seguir.click();
  await pagina.clock.runFor(1000);
  await pagina.waitForFunction(() => (document.querySelector(".andamento .num")?.textContent ?? "") !== "");
  await capturar("salvando");
  await soltar_relogio();
  await pagina.waitForSelector(".pronto-cab");
  assert.equal(await h1(), t("pronto-com-avisos"));
  assert.equal(await pagina.locator(".pronto-ic.aviso").count(), 1);
  assert.equal(await pagina.locator(".card .itens .item").count(), 1);
  const pasta_salva = await texto_de(".pathbox");
  assert.ok(pasta_salva.startsWith("/media/ana/CARTAO-SD/"));
  await capturar("pronto");

  // Opening a folder in the demonstration gives an empty tab, never the path.
  const [aba] = await Promise.all([contexto.waitForEvent("page"), pagina.locator(".acoes .btn-primary").click()]);
  assert.equal(aba.url(), "about:blank");
  assert.equal(await aba.evaluate(() => window.opener), null);
  await aba.close();

  // --- Another phone: Android ---
  await pagina.locator(".foot .end .btn-outline").click();
  await pagina.waitForSelector(".disks");
  assert.equal(await pagina.locator(".disk").nth(0).getAttribute("aria-checked"), "true");
  assert.equal(await pagina.locator(".srcbadge").count(), 0);
  await pagina.locator(".disk").nth(1).click();
  const consent = pagina.locator(".consent");
  await consent.waitFor();
  await sem_deslizar("after a click on the Android card");
  const baixar = pagina.locator(".fonte-painel .btn-primary");
  assert.ok(await baixar.isDisabled());
  await consent.focus();
  await pagina.keyboard.press(" ");
  assert.equal(await consent.getAttribute("aria-checked"), "true");
  await capturar("android-antes");
  await segurar_relogio();
  await baixar.click();
  await pagina.clock.runFor(400);
  await pagina.waitForSelector(".fonte-painel .bar i");
  await capturar("android-baixando");
  await soltar_relogio();
  await pagina.waitForSelector(".lista .linha[aria-checked='true']");
  await pagina.waitForSelector(".foot .end .btn-primary:not([disabled])");
  assert.equal(await pagina.locator(".lista .chip.ok").count(), 1);
  assert.equal(await texto_de(".lista .linha-t b"), "SM-A546E");
  await capturar("android-celulares");
  await sem_deslizar("the Android panel with its phone");
  await seguir.click();
  await pagina.waitForSelector(".avisos .nota");
  assert.equal(await pagina.locator(".avisos .nota").count(), 2);
  assert.equal(await texto_de(".srcbadge small"), "Android 14");
  await capturar("analise-android");

  // --- Back, and the folder card ---
  await pagina.locator(".foot .btn-ghost").click();
  await pagina.waitForSelector(".disks");
  await pagina.locator(".disk").nth(2).click();
  await pagina.locator(".fonte-painel .btn-outline").click();
  await pagina.waitForSelector(".fonte-painel .pathbox");
  assert.equal(await texto_de(".fonte-painel .pathbox"), "/media/ana/CARTAO-SD");
  assert.equal(await texto_de(".fonte-painel .btn-outline"), t("pasta-escolher-outra"));
  await capturar("fonte-pasta");
  await sem_deslizar("the folder panel with its folder");
  await seguir.click();
  await pagina.waitForSelector(".cats");
  assert.equal(await texto_de(".srcbadge small"), t("origem-so-leitura"));
  await pagina.locator(".foot .btn-ghost").click();
  await pagina.waitForSelector(".disks");

  // A help link opens the guide in the page's language, with no way back to the page.
  const [guia] = await Promise.all([contexto.waitForEvent("page"), pagina.locator(".acoes .link").click()]);
  await guia.waitForLoadState();
  const prefixo = idioma === "pt-BR" ? "" : `/${idioma.toLowerCase()}`;
  assert.equal(guia.url(), `${SITE}${prefixo}/guias/extrair-dados-do-backup-do-iphone`);
  assert.equal(await guia.evaluate(() => window.opener), null);
  await guia.close();

  // --- The theme button flips the theme and stores it ---
  await pagina.locator(".tb-btn").click();
  const esperado = tema === "dark" ? ["light", "claro"] : ["dark", "escuro"];
  await pagina.waitForFunction(
    (e) => document.documentElement.className === e[0] && localStorage.getItem("tema") === e[1],
    esperado,
  );

  // --- A low window: both low-window rules ---
  await pagina.setViewportSize({ width: 1024, height: 560 });
  await pagina.locator(".tb-btn").click();
  await pagina.waitForFunction((c) => document.documentElement.className === c, tema === "dark" ? "dark" : "light");
  const baixo = await pagina.evaluate(() => ({
    lead: getComputedStyle(document.querySelector(".lead")).display,
    h1: getComputedStyle(document.querySelector(".h1")).fontSize,
    foot: getComputedStyle(document.querySelector(".foot")).height,
    step: getComputedStyle(document.querySelector(".step")).minHeight,
    largura: document.documentElement.scrollWidth,
  }));
  assert.deepEqual(baixo, { lead: "none", h1: "22px", foot: "64px", step: "46px", largura: 1024 });
  await capturar("janela-baixa");

  // In the smallest window the source screen still never slides: each card clicked, its panel
  // filled in (the phone list asked again), then the card focused.
  const paineis = [".fonte-painel .lista .linha", ".fonte-painel .lista .chip.ok", ".fonte-painel .btn-outline"];
  for (const [i, painel] of paineis.entries()) {
    await pagina.locator(".disk").nth(i).click();
    await pagina.waitForSelector(painel);
    await sem_deslizar(`small window, after a click on source card ${i + 1}`);
    await pagina.clock.runFor(3000);
    await sem_deslizar(`small window, source card ${i + 1}, its panel asked again`);
    await pagina.locator(".disk").nth(i).focus();
    await sem_deslizar(`small window, source card ${i + 1} focused`);
  }
}
