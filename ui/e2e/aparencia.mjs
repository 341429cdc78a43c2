// Looks that no walk shows by itself: the theme before the script runs, the close button,
// the Arabic rail and fonts.
import assert from "node:assert/strict";

const fundo = (pagina) => pagina.evaluate(() => getComputedStyle(document.body).backgroundColor);

export const aparencia = {
  async "before the script runs, a dark system shows the dark tokens"(pagina, _contexto, ctx) {
    await pagina.route("**/*.js", (rota) => rota.fulfill({ status: 200, contentType: "text/javascript", body: "" }));
    await pagina.goto(ctx.endereco + "/");
    assert.equal(await fundo(pagina), "rgb(10, 10, 15)");
    await pagina.emulateMedia({ colorScheme: "light" });
    assert.equal(await fundo(pagina), "rgb(248, 248, 250)");
  },

  async "before the script runs, each system preference gives exactly one theme's tokens"(pagina, _contexto, ctx) {
    await pagina.route("**/*.js", (rota) => rota.fulfill({ status: 200, contentType: "text/javascript", body: "" }));
    await pagina.goto(ctx.endereco + "/");
    // Every custom property the style sheet declares on the root, as the root computes it.
    const tokens = (classe) =>
      pagina.evaluate((classe) => {
        document.documentElement.className = classe;
        const nomes = new Set();
        for (const folha of document.styleSheets) {
          const percorrer = (regras) => {
            for (const regra of regras) {
              if (regra.cssRules) percorrer(regra.cssRules);
              if (regra.selectorText?.includes(":root") && regra.style) {
                for (const p of regra.style) if (p.startsWith("--")) nomes.add(p);
              }
            }
          };
          percorrer(folha.cssRules);
        }
        const estilo = getComputedStyle(document.documentElement);
        const valores = { "color-scheme": estilo.colorScheme };
        for (const n of [...nomes].sort()) valores[n] = estilo.getPropertyValue(n).trim().replace(/\s+/g, " ");
        return valores;
      }, classe);
    for (const [sistema, classe] of [["dark", "dark"], ["light", "light"]]) {
      await pagina.emulateMedia({ colorScheme: sistema });
      const sem_classe = await tokens("");
      assert.ok(Object.keys(sem_classe).length > 25);
      assert.deepEqual(sem_classe, await tokens(classe));
    }
    // And the class wins over the system: the two themes differ in every colour.
    await pagina.emulateMedia({ colorScheme: "dark" });
    const claro = await tokens("light");
    const escuro = await tokens("dark");
    assert.notEqual(claro["--bg"], escuro["--bg"]);
    assert.equal(claro["color-scheme"], "light");
    assert.equal(escuro["--bg"], "10 10 15");
  },

  async "the close button turns white on red in both themes; the Arabic page mirrors"(pagina, _contexto, ctx) {
    await pagina.goto(ctx.endereco + "/");
    await pagina.waitForSelector(".screen.active");
    for (const tema of ["dark", "light"]) {
      if (tema === "light") await pagina.locator(".tb-btn").click();
      await pagina.waitForFunction((t) => document.documentElement.classList.contains(t), tema);
      await pagina.locator(".winctl .close").hover();
      const cores = await pagina.locator(".winctl .close").evaluate((el) => [getComputedStyle(el).backgroundColor, getComputedStyle(el).color]);
      assert.deepEqual(cores, ["rgb(196, 43, 28)", "rgb(255, 255, 255)"]);
      await pagina.mouse.move(600, 400);
    }
    await pagina.selectOption(".tb-lang select", "ar");
    await pagina.waitForFunction(() => document.documentElement.dir === "rtl");
    const medidas = await pagina.evaluate(() => {
      const rail = document.querySelector(".rail").getBoundingClientRect();
      const seta = getComputedStyle(document.querySelector(".foot .btn-primary .flip")).transform;
      const familia = getComputedStyle(document.body).fontFamily;
      const marca = getComputedStyle(document.querySelector(".wordmark"));
      const titulo = getComputedStyle(document.querySelector(".h1")).letterSpacing;
      return { direita: Math.round(rail.right), seta, familia, marca: [marca.fontFamily, marca.letterSpacing], titulo };
    });
    assert.equal(medidas.direita, 1280);
    assert.equal(medidas.seta, "matrix(-1, 0, 0, 1, 0, 0)");
    assert.ok(medidas.familia.startsWith('"IBM Plex Sans Arabic"'));
    assert.ok(medidas.marca[0].startsWith("Montserrat"));
    assert.equal(medidas.marca[1], "2.3px");
    assert.ok(medidas.titulo === "0px" || medidas.titulo === "normal");
    await pagina.waitForFunction(() => document.fonts.check('16px "IBM Plex Sans Arabic"', "من"));
  },
};
