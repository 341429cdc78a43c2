/*
 * Writes the save's report as one HTML string, from the record of the save and the analysis it
 * came from. relatorio_html goes from top to bottom, escaping names, translated texts and messages
 * through acrescentar_html; counts and sizes come from decimal and formatar_tamanho. It only reads
 * its arguments, so the record should already hold its end time, files and problems when it is
 * called.
 */
#include "celular/src/salvar/relatorio_html.hpp"

#include <charconv>

#include "celular/src/salvar/texto_html.hpp"
#include "nucleo/src/idioma/idioma.hpp"
#include "nucleo/src/idioma/traduzir.hpp"
#include "nucleo/src/versao/versao.hpp"

namespace pelorin {
namespace {

// "start" instead of "left" lets the table follow the page's dir, so its cells align right in a
// right-to-left language.
constexpr std::string_view ESTILO_DO_RELATORIO =
    "body{font:15px/1.5 system-ui,'Segoe UI',sans-serif;max-width:820px;margin:32px auto;padding:0 16px;color:#18181b}"
    "table{border-collapse:collapse;width:100%}"
    "td,th{border-bottom:1px solid #e4e4e7;padding:8px;text-align:start}"
    ".ok{color:#15803d}"
    "small{color:#71717a}";

// The largest 64-bit value has 20 digits, so 24 bytes always suffice. to_chars writes no
// terminating zero, hence the string is built from the pointer range.
std::string decimal(std::uint64_t n) {
  char buf[24];
  return std::string(buf, std::to_chars(buf, buf + sizeof buf, n).ptr);
}

}  // namespace

std::string formatar_tamanho(std::uint64_t bytes) {
  if (bytes <= 1023) return decimal(bytes) + " B";
  double valor = static_cast<double>(bytes) / 1024.0;
  static constexpr std::string_view UNIDADES[] = {"KB", "MB", "GB", "TB"};
  std::size_t u = 0;
  // Stops at the last unit, so huge sizes stay in TB with more digits. 1048576 bytes start as
  // 1024.0 KB, take one turn and become 1.0 MB; 1536 bytes take none and give 1.5 KB.
  while (valor >= 1024.0 && u + 1 < std::size(UNIDADES)) {
    valor /= 1024.0;
    ++u;
  }
  char buf[64];
  const auto r = std::to_chars(buf, buf + sizeof buf, valor, std::chars_format::fixed, 1);
  std::string numero(buf, r.ptr);
  const char marca = marca_decimal(idioma_atual());
  // to_chars always writes "." whatever the locale, so the language's own mark is put in
  // afterwards.
  for (char& c : numero)
    if (c == '.') c = marca;
  return numero + " " + std::string(UNIDADES[u]);
}

std::string relatorio_html(const RegistroSalvamento& s, const Analise& analise) {
  const std::string_view idioma = idioma_atual();
  std::string p;
  p += "<!doctype html><html lang=\"";
  p += idioma;
  p += "\" dir=\"";
  p += direcao_do_texto(idioma);
  p += "\"><head><meta charset=\"utf-8\"><title>";
  acrescentar_html(p, traduzir("rel-titulo", {{"aparelho", s.aparelho}}));
  p += "</title><style>";
  p += ESTILO_DO_RELATORIO;
  p += "</style></head><body><h1>";
  acrescentar_html(p, traduzir("rel-h1"));
  p += "</h1><p><b>";
  acrescentar_html(p, s.aparelho);
  p += "</b> ";
  // Both the source and its detail are optional; without either, only the device name is shown.
  if (analise.fonte && analise.fonte->detalhe) acrescentar_html(p, *analise.fonte->detalhe);
  p += "<br><small>";
  acrescentar_html(p, traduzir("rel-periodo", {{"inicio", s.inicio}, {"fim", s.fim}, {"versao", VERSAO}}));
  p += "</small></p><table><tr><th>";
  acrescentar_html(p, traduzir("rel-col-categoria"));
  p += "</th><th>";
  acrescentar_html(p, traduzir("rel-col-itens"));
  p += "</th><th>";
  acrescentar_html(p, traduzir("rel-col-arquivos"));
  p += "</th><th>";
  acrescentar_html(p, traduzir("rel-col-tamanho"));
  p += "</th></tr>";
  // The map is ordered by the enum, which fixes the order of the rows; a category without an entry
  // gets no row.
  for (const auto& [categoria, t] : s.por_categoria) {
    p += "<tr><td>";
    acrescentar_html(p, nome(categoria));
    p += "</td><td>" + decimal(t.itens) + "</td><td>" + decimal(t.arquivos) + "</td><td>";
    p += formatar_tamanho(t.bytes);
    p += "</td></tr>";
  }
  p += "</table><p class=\"ok\">";
  std::string conferidos = traduzir("rel-conferidos", {{"n", s.arquivos.size()}});
  std::uint64_t na_origem = 0;
  for (const ArquivoSalvo& a : s.arquivos) na_origem += a.conferido_na_origem ? 1 : 0;
  // The second sentence appears only if at least one file matched the source's own SHA-256: with
  // 10 files of which 3 matched, the line carries n = 10 and then n = 3.
  if (na_origem > 0) conferidos += " " + traduzir("rel-conferidos-origem", {{"n", na_origem}});
  acrescentar_html(p, conferidos);
  p += "</p>";
  if (!s.problemas.empty()) {
    p += "<h2>";
    acrescentar_html(p, traduzir("rel-problemas"));
    p += "</h2><ul>";
    for (const Problema& pr : s.problemas) {
      p += "<li><b>";
      acrescentar_html(p, pr.item);
      p += "</b>: ";
      acrescentar_html(p, pr.motivo);
      p += "</li>";
    }
    p += "</ul>";
  } else {
    p += "<p class=\"ok\">";
    acrescentar_html(p, traduzir("rel-sem-problemas"));
    p += "</p>";
  }
  // Unlike the problems, which get a sentence of their own when there are none, an empty list of
  // warnings leaves out the whole section.
  if (!analise.avisos.empty()) {
    p += "<h2>";
    acrescentar_html(p, traduzir("rel-avisos"));
    p += "</h2><ul>";
    for (const Aviso& a : analise.avisos) {
      p += "<li>";
      acrescentar_html(p, a.texto);
      p += "</li>";
    }
    p += "</ul>";
  }
  p += "<p><small>";
  acrescentar_html(p, traduzir("rel-json"));
  p += "</small></p></body></html>\n";
  return p;
}

}  // namespace pelorin
