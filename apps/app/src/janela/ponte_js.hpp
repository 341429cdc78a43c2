// The script the window puts into the page before any of the page's own scripts: the bridge
// window.__PELORIN__ = { invoke(cmd, args), listen(evento, cb) } and the drag regions.
#pragma once

namespace pelorin {

// Answers come back as one text: "1" + JSON of the result, or "0" + JSON of the rejection
// value, so a rejection reaches the page exactly as the command made it (a text, or the
// coded object of analisar). Events arrive through window.__PELORIN_EVENTO__(nome, dados).
inline constexpr const char* PONTE_JS = R"JS((() => {
  "use strict";
  const canal = window.webkit && window.webkit.messageHandlers && window.webkit.messageHandlers.pelorin;
  if (!canal || window.__PELORIN__) return;

  const invoke = async (cmd, args) => {
    const texto = String(await canal.postMessage(JSON.stringify({ cmd: String(cmd), args: args === undefined ? {} : args })));
    const valor = JSON.parse(texto.slice(1));
    if (texto[0] === "1") return valor;
    throw valor;
  };

  const ouvintes = new Map();
  const listen = (evento, cb) => {
    const nome = String(evento);
    if (!ouvintes.has(nome)) ouvintes.set(nome, new Set());
    const entrada = (dados) => cb(dados);
    ouvintes.get(nome).add(entrada);
    return Promise.resolve(() => { ouvintes.get(nome).delete(entrada); });
  };
  Object.defineProperty(window, "__PELORIN_EVENTO__", {
    value: (nome, dados) => {
      for (const cb of Array.from(ouvintes.get(nome) || [])) {
        try { cb(dados); } catch (e) { console.error(e); }
      }
    },
  });
  Object.defineProperty(window, "__PELORIN__", { value: Object.freeze({ invoke, listen }) });

  // A primary press directly on an element marked as a drag region (not on a child, never on
  // a control) moves the window; a double press toggles maximised.
  const CONTROLES = new Set(["A", "BUTTON", "INPUT", "SELECT", "TEXTAREA", "LABEL"]);
  window.addEventListener("mousedown", (e) => {
    const alvo = e.target;
    if (e.button !== 0 || !(alvo instanceof Element)) return;
    if (!alvo.hasAttribute("data-regiao-arrasto") || CONTROLES.has(alvo.tagName)) return;
    e.preventDefault();
    invoke(e.detail === 2 ? "janela|alternar_maximizar" : "janela|arrastar", {}).catch(() => {});
  }, true);
})();
)JS";

}  // namespace pelorin
