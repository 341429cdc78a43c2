// Stand-in page: embedded when the real page has not been built. It speaks to the program the
// way the page does at its first display: it sends its language and asks for the version.
const ponte = window.__PELORIN__;
if (ponte) {
  ponte.invoke("definir_idioma", { codigo: navigator.language || "" });
  ponte.invoke("sobre", {}).then((r) => {
    const p = document.createElement("p");
    p.textContent = "Versão " + r.versao;
    document.querySelector("main").append(p);
  });
  document.getElementById("fechar").addEventListener("click", () => ponte.invoke("janela|fechar", {}));
}
