/*
 * Builds the HTML of a save's conversation pages and of their index as strings in memory; nothing
 * here touches the disk. pagina_da_conversa and indice_de_conversas each assemble a body of
 * finished markup, and pagina_html wraps it in the common head, style sheet and header. Titles and
 * subtitles travel as plain text and are escaped by pagina_html, while the body goes in as it is,
 * so each body builder escapes its own pieces as it appends them. The current language is read on
 * each call and must not change halfway through a page.
 */
#include "celular/src/salvar/paginas_de_conversa.hpp"

#include <algorithm>

#include "celular/src/comum/midia.hpp"
#include "celular/src/salvar/datas_locais.hpp"
#include "celular/src/salvar/texto_html.hpp"
#include "nucleo/src/idioma/idioma.hpp"
#include "nucleo/src/idioma/traduzir.hpp"
#include "nucleo/src/texto/utf8.hpp"

namespace pelorin {

// The class names m, eu, b, a and d are the ones pagina_da_conversa writes, so both change
// together. Because of pre-wrap, line feeds and runs of blanks in a message stay visible, but so
// would blanks added to the markup inside a bubble. The dark rules must stay last: a media query
// adds no specificity, so they win only by coming later.
const std::string_view ESTILO_DAS_PAGINAS =
    "body{margin:0;font:15px/1.45 system-ui,'Segoe UI',sans-serif;background:#f4f4f7;color:#18181b}"
    "header{position:sticky;top:0;background:#fff;border-bottom:1px solid #e4e4e7;padding:14px 20px}"
    "header h1{margin:0;font-size:18px}"
    "header p{margin:2px 0 0;color:#71717a;font-size:13px}"
    "main{max-width:760px;margin:0 auto;padding:16px}"
    ".m{display:flex;margin:6px 0}"
    ".m.eu{justify-content:flex-end}"
    ".b{max-width:75%;background:#fff;border:1px solid #e4e4e7;border-radius:14px;padding:8px 12px;"
    "white-space:pre-wrap;word-wrap:break-word}"
    ".eu .b{background:#e9e3f7;border-color:#d8cdf0}"
    ".a{font-size:12px;font-weight:600;color:#7b4fb8;margin-bottom:2px}"
    ".d{font-size:11px;color:#a1a1aa;margin-top:4px;text-align:right}"
    ".b img,.b video{max-width:100%;border-radius:10px;display:block;margin:4px 0}"
    ".b audio{width:260px;max-width:100%}"
    "ul{list-style:none;padding:0}"
    "li{background:#fff;border:1px solid #e4e4e7;border-radius:10px;margin:6px 0}"
    "li a{display:flex;justify-content:space-between;padding:12px 14px;color:inherit;text-decoration:none}"
    "li small{color:#71717a}"
    "@media (prefers-color-scheme:dark){"
    "body{background:#121214;color:#f4f4f5}"
    "header,li,.b{background:#1c1c20;border-color:#2e2e33}"
    ".eu .b{background:#2f2540;border-color:#433660}"
    "}";

namespace {

enum class TipoAnexo { Imagem, Video, Audio, Outro };

// A picture or video a browser shows goes inline, every sound gets a player, anything else a
// link.
TipoAnexo tipo_do_anexo(std::string_view nome) {
  // The kind is decided by the file's name alone, never by its contents; a name with no known
  // extension becomes a link.
  const Extensao* e = extensao_conhecida(nome);
  if (!e) return TipoAnexo::Outro;
  switch (e->midia) {
    // A picture or video with an empty tipo_web gets a link, while a sound gets its player
    // whatever tipo_web says.
    case Midia::Foto: return e->tipo_web.empty() ? TipoAnexo::Outro : TipoAnexo::Imagem;
    case Midia::Video: return e->tipo_web.empty() ? TipoAnexo::Outro : TipoAnexo::Video;
    case Midia::Audio: return TipoAnexo::Audio;
    case Midia::Documento: return TipoAnexo::Outro;
  }
  return TipoAnexo::Outro;
}

// Appends the markup to `corpo`. The link goes into the attributes exactly as caminho_para_link
// returns it, while the name is plain text and has to pass through acrescentar_html.
void acrescentar_anexo(std::string& corpo, const AnexoSalvo& anexo) {
  const std::string link = caminho_para_link(anexo.caminho);
  switch (tipo_do_anexo(anexo.nome)) {
    case TipoAnexo::Imagem:
      // The picture links to its own file, so a click opens it at full size; lazy loading spares a
      // long conversation from decoding every picture at once.
      corpo += "<a href=\"" + link + "\"><img src=\"" + link + "\" alt=\"";
      acrescentar_html(corpo, anexo.nome);
      corpo += "\" loading=\"lazy\"></a>";
      break;
    case TipoAnexo::Video:
      // With preload off, opening the page does not read the media until the reader presses play.
      corpo += "<video controls preload=\"none\" src=\"" + link + "\"></video>";
      break;
    case TipoAnexo::Audio:
      corpo += "<audio controls preload=\"none\" src=\"" + link + "\"></audio>";
      break;
    case TipoAnexo::Outro:
      corpo += "\U0001F4CE <a href=\"" + link + "\">";
      acrescentar_html(corpo, anexo.nome);
      corpo += "</a>";
      break;
  }
}

}  // namespace

std::string pagina_html(std::string_view titulo, std::string_view subtitulo, std::string_view corpo) {
  const std::string_view idioma = idioma_atual();
  std::string p;
  // Only an estimate to avoid repeated growth: the 512 bytes stand for the fixed markup and the
  // titles, and a longer page simply reallocates.
  p.reserve(ESTILO_DAS_PAGINAS.size() + corpo.size() + 512);
  p += "<!doctype html><html lang=\"";
  p += idioma;
  p += "\" dir=\"";
  p += direcao_do_texto(idioma);
  p += "\"><head><meta charset=\"utf-8\"><meta name=\"viewport\" content=\"width=device-width,initial-scale=1\"><title>";
  acrescentar_html(p, titulo);
  p += "</title><style>";
  p += ESTILO_DAS_PAGINAS;
  p += "</style></head><body><header><h1>";
  acrescentar_html(p, titulo);
  p += "</h1><p>";
  acrescentar_html(p, subtitulo);
  p += "</p></header><main>";
  p += corpo;
  p += "</main></body></html>\n";
  return p;
}

// A title that is not blank is returned untouched, so blanks around it stay: " Ana " is not
// trimmed.
std::string titulo_salvo(std::string_view titulo) {
  if (e_branco(titulo)) return traduzir("conversa-sem-titulo");
  return std::string(titulo);
}

// Messages appear in the order of the vector; nothing is sorted here. Within a bubble the order is
// author, attachments, text, date, and a missing author or empty text leaves no element behind.
std::string pagina_da_conversa(const Conversa& conversa, std::string_view aparelho,
                               const AnexosSalvos& anexos_salvos) {
  std::string corpo;
  for (const Mensagem& m : conversa.mensagens) {
    corpo += m.eu ? "<div class=\"m eu\"><div class=\"b\">" : "<div class=\"m\"><div class=\"b\">";
    if (m.autor) {
      corpo += "<div class=\"a\">";
      acrescentar_html(corpo, *m.autor);
      corpo += "</div>";
    }
    for (const std::uint64_t pos : m.anexos) {
      // The map holds only the attachments that were copied. With m.anexos {4, 9} and only 4 in
      // the map, 4 gets its picture, player or link and 9 gets the note, in that order.
      if (const auto it = anexos_salvos.find(pos); it != anexos_salvos.end()) {
        acrescentar_anexo(corpo, it->second);
      } else {
        corpo += "<em>";
        acrescentar_html(corpo, traduzir("html-anexo-nao-salvo"));
        corpo += "</em>";
      }
    }
    if (!m.texto.empty()) acrescentar_html(corpo, m.texto);
    corpo += "<div class=\"d\">";
    corpo += formatar_data_hora(m.data);
    // Closes the date, the bubble and the row, the last two opened at the top of the loop.
    corpo += "</div></div></div>\n";
  }
  const std::string subtitulo = traduzir(
      "html-sub-conversa", {{"n", conversa.mensagens.size()}, {"aparelho", std::string(aparelho)}});
  return pagina_html(titulo_salvo(conversa.titulo), subtitulo, corpo);
}

// Gives an empty date when the list is empty or no message has a date; undated messages are
// skipped, not counted as oldest.
Data data_da_ultima_mensagem(const std::vector<Mensagem>& mensagens) {
  Data ultima;
  for (const Mensagem& m : mensagens)
    if (m.data && (!ultima || *m.data > *ultima)) ultima = m.data;
  return ultima;
}

void ordenar_indice_conversas(std::vector<EntradaIndice>& entradas) {
  // Two undated entries compare as equal both ways, which keeps this a valid ordering for the sort
  // and leaves them in their given order. Dates {none, 3, none, 7} become {7, 3, none, none}.
  std::stable_sort(entradas.begin(), entradas.end(), [](const EntradaIndice& a, const EntradaIndice& b) {
    if (a.ultima && b.ultima) return *a.ultima > *b.ultima;
    return a.ultima.has_value() && !b.ultima.has_value();
  });
}

// The entries are taken by value, so sorting them leaves the caller's vector alone.
std::string indice_de_conversas(Categoria categoria, std::string_view aparelho,
                                std::vector<EntradaIndice> entradas) {
  if (entradas.size() >= 2) ordenar_indice_conversas(entradas);
  std::string titulo = nome(categoria);
  titulo += " \u00B7 ";
  titulo += aparelho;
  std::string corpo = "<ul>";
  for (const EntradaIndice& e : entradas) {
    corpo += "<li><a href=\"" + caminho_para_link(e.caminho) + "\"><span>";
    // The title is shown as given: titulo_salvo is not applied here, so an entry for an untitled
    // conversation must already hold the replacement title.
    acrescentar_html(corpo, e.titulo);
    corpo += "</span><small>";
    acrescentar_html(corpo, traduzir("html-mensagens", {{"n", e.mensagens}}));
    corpo += " \u00B7 ";
    corpo += formatar_data_hora(e.ultima);
    corpo += "</small></a></li>";
  }
  corpo += "</ul>";
  const std::string subtitulo = traduzir("html-conversas", {{"n", entradas.size()}});
  return pagina_html(titulo, subtitulo, corpo);
}

}  // namespace pelorin
