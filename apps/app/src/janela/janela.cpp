#include "apps/app/src/janela/janela.hpp"

#include <glib-unix.h>
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "apps/app/src/comandos/despachar.hpp"
#include "apps/app/src/inicio/ajustar_janela.hpp"
#include "apps/app/src/inicio/idioma_inicial.hpp"
#include "apps/app/src/janela/icone.hpp"
#include "apps/app/src/janela/ponte_js.hpp"
#include "nucleo/src/json/escritor_json.hpp"
#include "nucleo/src/texto/utf8.hpp"

namespace pelorin {
namespace {

// The page's own origin: a scheme of ours, served from the embedded files.
constexpr const char* ESQUEMA = "pelorin";
constexpr const char* PREFIXO_DA_PAGINA = "pelorin://app/";
constexpr const char* ENDERECO_INICIAL = "pelorin://app/index.html";

// The state of the one window. Created on the main thread before the event loop runs and
// never destroyed (the process ends with it). Invariants:
//  1. `vista` is touched only on the main thread, and is null once the window is gone;
//  2. every page call gets exactly one reply, on the main thread.
struct Janela {
  const ContextoApp& contexto;
  GtkWidget* janela = nullptr;
  WebKitWebView* vista = nullptr;
  std::unique_ptr<Aplicacao> app;
  // Test support: the names (only the names) of the commands the page sends go to standard
  // error, so a test can see that the page has started talking to the program; and one line
  // once the page shows something, so a test looks at the screen only then.
  bool registrar_comandos = false;
  bool pagina_desenhada = false;
  // Test support: what the page showed the last time it was read (none read yet: -1).
  int passo_mostrado = -1, miniaturas_mostradas = -1;
};

// Set, on the main thread, as the event loop is told to end: nothing reaches the page any
// more. Once the loop has ended, its context is free for any thread to take, so a job's call
// could otherwise run GTK on the job's own thread.
std::atomic<bool> laco_encerrado{false};

void encerrar_o_laco() {
  laco_encerrado.store(true);
  gtk_main_quit();
}

// Runs `f` on the main thread: at once when called there, else at the loop's next turn, in
// the order the calls were made; never once the loop is ending. Nothing `f` throws leaves it.
void no_laco_principal(std::function<void()> f) {
  if (laco_encerrado.load()) return;
  auto* tarefa = new std::function<void()>(std::move(f));
  g_main_context_invoke_full(
      nullptr, G_PRIORITY_DEFAULT,
      [](gpointer d) -> gboolean {
        if (laco_encerrado.load()) return G_SOURCE_REMOVE;
        try {
          (*static_cast<std::function<void()>*>(d))();
        } catch (...) {
        }
        return G_SOURCE_REMOVE;
      },
      tarefa, [](gpointer d) { delete static_cast<std::function<void()>*>(d); });
}

bool pagina_propria(WebKitWebView* vista) {
  const char* uri = vista ? webkit_web_view_get_uri(vista) : nullptr;
  return uri && g_str_has_prefix(uri, PREFIXO_DA_PAGINA);
}

// Events go to the page by running a script in it, on the main thread.
class CanalJanela : public CanalEventos {
 public:
  explicit CanalJanela(Janela* j) : j_(j) {}
  void emitir(std::string_view evento, std::string json) override {
    std::string script = "window.__PELORIN_EVENTO__&&window.__PELORIN_EVENTO__(" + json_texto(evento) + "," + json + ")";
    no_laco_principal([j = j_, script = std::move(script)] {
      if (!pagina_propria(j->vista)) return;
      webkit_web_view_evaluate_javascript(j->vista, script.c_str(), -1, nullptr, nullptr, nullptr, nullptr, nullptr);
    });
  }

 private:
  Janela* j_;
};

// ---- The embedded page -------------------------------------------------------------------

void responder_nao_encontrado(WebKitURISchemeRequest* pedido) {
  g_autoptr(GError) erro = g_error_new_literal(G_IO_ERROR, G_IO_ERROR_NOT_FOUND, "not found");
  webkit_uri_scheme_request_finish_error(pedido, erro);
}

void servir_pedido(WebKitURISchemeRequest* pedido, gpointer dados) {
  const auto* j = static_cast<const Janela*>(dados);
  const char* uri = webkit_uri_scheme_request_get_uri(pedido);
  if (!uri || !g_str_has_prefix(uri, PREFIXO_DA_PAGINA)) return responder_nao_encontrado(pedido);
  const char* bruto = webkit_uri_scheme_request_get_path(pedido);
  g_autofree gchar* decodificado = bruto ? g_uri_unescape_string(bruto, nullptr) : nullptr;
  const std::string caminho = decodificado ? decodificado : (bruto ? bruto : "");

  std::optional<RespostaAtivo> r = servir_ativo(j->contexto.pagina, caminho);
  if (!r) return responder_nao_encontrado(pedido);
  auto* corpo = new std::string(std::move(r->corpo));
  g_autoptr(GBytes) bytes = g_bytes_new_with_free_func(corpo->data(), corpo->size(),
                                                       [](gpointer p) { delete static_cast<std::string*>(p); }, corpo);
  g_autoptr(GInputStream) fluxo = g_memory_input_stream_new_from_bytes(bytes);
  g_autoptr(WebKitURISchemeResponse) resposta =
      webkit_uri_scheme_response_new(fluxo, static_cast<gint64>(g_bytes_get_size(bytes)));
  webkit_uri_scheme_response_set_content_type(resposta, r->tipo.c_str());
  SoupMessageHeaders* cabecalhos = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
  if (r->politica) soup_message_headers_append(cabecalhos, "Content-Security-Policy", r->politica->c_str());
  webkit_uri_scheme_response_set_http_headers(resposta, cabecalhos);  // takes the headers
  webkit_uri_scheme_request_finish_with_response(pedido, resposta);
}

// Only the page's own origin is shown: other addresses (a link, a dropped file), new windows
// and pop-ups are refused.
gboolean decidir(WebKitWebView*, WebKitPolicyDecision* decisao, WebKitPolicyDecisionType tipo, gpointer) {
  if (tipo == WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION) {
    webkit_policy_decision_ignore(decisao);
    return TRUE;
  }
  if (tipo != WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION) return FALSE;
  WebKitNavigationAction* acao =
      webkit_navigation_policy_decision_get_navigation_action(WEBKIT_NAVIGATION_POLICY_DECISION(decisao));
  const char* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(acao));
  if (uri && (g_str_has_prefix(uri, PREFIXO_DA_PAGINA) || std::strcmp(uri, "about:blank") == 0))
    webkit_policy_decision_use(decisao);
  else
    webkit_policy_decision_ignore(decisao);
  return TRUE;
}

GtkWidget* nova_janela_recusada(WebKitWebView*, WebKitNavigationAction*, gpointer) { return nullptr; }

// ---- Calls of the page -------------------------------------------------------------------

// The reply to one call: "1" + JSON of the result or "0" + JSON of the rejection value.
struct Retorno {
  WebKitScriptMessageReply* resposta;
  JSCContext* contexto;
};

Responder responder_pela_ponte(WebKitScriptMessageReply* resposta, JSCValue* valor) {
  auto retorno = std::make_shared<Retorno>(
      Retorno{webkit_script_message_reply_ref(resposta), JSC_CONTEXT(g_object_ref(jsc_value_get_context(valor)))});
  return [retorno](Resposta r) {
    no_laco_principal([retorno, r = std::move(r)] {
      const std::string texto = (r.ok ? "1" : "0") + r.json;
      g_autoptr(JSCValue) v = jsc_value_new_string(retorno->contexto, texto.c_str());
      webkit_script_message_reply_return_value(retorno->resposta, v);
      webkit_script_message_reply_unref(retorno->resposta);
      g_object_unref(retorno->contexto);
    });
  };
}

void mover_janela(Janela* j) {
  GdkWindow* gdk = gtk_widget_get_window(j->janela);
  if (!gdk) return;
  GdkDevice* ponteiro = gdk_seat_get_pointer(gdk_display_get_default_seat(gdk_window_get_display(gdk)));
  if (!ponteiro) return;
  gint x = 0, y = 0;
  GdkModifierType botoes{};
  gdk_window_get_device_position(gdk_screen_get_root_window(gdk_window_get_screen(gdk)), ponteiro, &x, &y, &botoes);
  // A press already released (a quick click) starts nothing.
  if (!(botoes & GDK_BUTTON1_MASK)) return;
  gtk_window_begin_move_drag(GTK_WINDOW(j->janela), 1, x, y, GDK_CURRENT_TIME);
}

// The folder dialog: folders only, one choice, the page's title. Answers the chosen folder
// or null when the dialog was closed.
void escolher_pasta(Janela* j, const JsonLido& lido, const Responder& responder) {
  std::string titulo;
  const nlohmann::json::json_pointer p("/args/options/title");
  if (lido.valor.contains(p) && lido.valor.at(p).is_string()) titulo = lido.valor.at(p).get<std::string>();
  GtkFileChooserNative* dialogo = gtk_file_chooser_native_new(
      titulo.c_str(), GTK_WINDOW(j->janela), GTK_FILE_CHOOSER_ACTION_SELECT_FOLDER, nullptr, nullptr);
  gtk_file_chooser_set_select_multiple(GTK_FILE_CHOOSER(dialogo), FALSE);
  gtk_native_dialog_set_modal(GTK_NATIVE_DIALOG(dialogo), TRUE);
  auto* guardado = new Responder(responder);
  g_signal_connect_data(
      dialogo, "response",
      G_CALLBACK(+[](GtkNativeDialog* d, gint resposta, gpointer dados) {
        const Responder& responder = *static_cast<Responder*>(dados);
        std::string json = "null";
        if (resposta == GTK_RESPONSE_ACCEPT) {
          g_autofree gchar* pasta = gtk_file_chooser_get_filename(GTK_FILE_CHOOSER(d));
          if (pasta) json = json_texto(utf8_com_substituicao(pasta));
        }
        responder(resolver(json));
        g_object_unref(d);
      }),
      guardado, [](gpointer dados, GClosure*) { delete static_cast<Responder*>(dados); }, G_CONNECT_DEFAULT);
  gtk_native_dialog_show(GTK_NATIVE_DIALOG(dialogo));
}

// The window's own operations.
void operacao_da_janela(Janela* j, std::string_view nome, const JsonLido& lido, const Responder& responder) {
  GtkWindow* janela = GTK_WINDOW(j->janela);
  if (nome == "dialogo|abrir") return escolher_pasta(j, lido, responder);
  if (nome == "janela|minimizar") {
    gtk_window_iconify(janela);
  } else if (nome == "janela|alternar_maximizar") {
    if (gtk_window_is_maximized(janela)) gtk_window_unmaximize(janela);
    else gtk_window_maximize(janela);
  } else if (nome == "janela|arrastar") {
    mover_janela(j);
  } else if (nome == "janela|fechar") {
    responder(resolver("null"));
    return no_laco_principal([j] {
      if (j->janela) gtk_window_close(GTK_WINDOW(j->janela));
    });
  }
  responder(resolver("null"));
}

// Test support: one line per page call with the command's name; for definir_idioma also the
// language code the page asked for (as a JSON text), nothing of any other command's arguments.
void registrar_comando(const std::string& nome, const nlohmann::json& mensagem) {
  std::string linha = "pelorin: comando " + utf8_com_substituicao(nome);
  if (nome == "definir_idioma") {
    const nlohmann::json::json_pointer p("/args/codigo");
    if (mensagem.contains(p) && mensagem.at(p).is_string())
      linha += " " + json_texto(utf8_com_substituicao(mensagem.at(p).get<std::string>()));
  }
  std::fprintf(stderr, "%s\n", linha.c_str());
}

gboolean ao_receber(WebKitUserContentManager*, JSCValue* valor, WebKitScriptMessageReply* resposta, gpointer dados) {
  auto* j = static_cast<Janela*>(dados);
  Responder responder = responder_pela_ponte(resposta, valor);
  try {
    if (!pagina_propria(j->vista)) {
      responder(rejeitar("commands are answered only for the application's own page"));
      return TRUE;
    }
    if (!jsc_value_is_string(valor)) {
      responder(rejeitar("invalid message"));
      return TRUE;
    }
    g_autofree gchar* texto = jsc_value_to_string(valor);
    auto lido = ler_json(texto ? texto : "");
    if (!lido.ok()) return responder(rejeitar("invalid message: " + lido.erro())), TRUE;
    const nlohmann::json& v = lido.valor().valor;
    if (!v.is_object() || !v.contains("cmd") || !v["cmd"].is_string()) return responder(rejeitar("invalid message")), TRUE;
    const std::string nome = v["cmd"].get<std::string>();
    if (j->registrar_comandos) registrar_comando(nome, v);

    if (std::find(PERMISSOES_DA_PAGINA.begin(), PERMISSOES_DA_PAGINA.end(), nome) != PERMISSOES_DA_PAGINA.end())
      operacao_da_janela(j, nome, lido.valor(), responder);
    else
      responder_comando(*j->app, PedidoComando{nome, lido.valor(), "/args", responder});
  } catch (const std::exception& e) {
    responder(rejeitar(std::string("internal error: ") + e.what()));
  } catch (...) {
    responder(rejeitar("internal error"));
  }
  return TRUE;
}

// Test support: whether a snapshot of the view holds more than one colour (a page drawn, not
// the empty background of a page still starting).
bool tem_conteudo(cairo_surface_t* imagem) {
  if (!imagem || cairo_surface_get_type(imagem) != CAIRO_SURFACE_TYPE_IMAGE) return false;
  cairo_surface_flush(imagem);
  const unsigned char* dados = cairo_image_surface_get_data(imagem);
  const int largura = cairo_image_surface_get_width(imagem), altura = cairo_image_surface_get_height(imagem);
  const int passo = cairo_image_surface_get_stride(imagem);
  if (!dados || largura <= 0 || altura <= 0) return false;
  const auto primeiro = *reinterpret_cast<const std::uint32_t*>(dados);
  for (int y = 0; y < altura; ++y) {
    const auto* linha = reinterpret_cast<const std::uint32_t*>(dados + static_cast<std::ptrdiff_t>(y) * passo);
    for (int x = 0; x < largura; ++x)
      if (linha[x] != primeiro) return true;
  }
  return false;
}

// Test support: what the page shows, read from its document: the step its rail marks as the
// current one (1 to 4; 0 for none) and how many preview tiles show their picture.
constexpr const char* O_QUE_A_PAGINA_MOSTRA_JS = R"JS((() => {
  const passos = Array.from(document.querySelectorAll(".steps > li"));
  return [passos.findIndex((p) => p.getAttribute("aria-current") === "step") + 1,
          document.querySelectorAll(".mini-foto.com-imagem").length];
})())JS";

// Test support: reads what the page shows every 200 ms, one reading at a time, and writes each
// change on standard error ("pelorin: passo 2", "pelorin: miniaturas com imagem 3"): a test
// waits for the page to be where it means to look, then for the screen to show it, which on
// a busy machine comes seconds later.
void vigiar_a_pagina(Janela* j) {
  if (!j->vista) return;
  webkit_web_view_evaluate_javascript(
      j->vista, O_QUE_A_PAGINA_MOSTRA_JS, -1, nullptr, nullptr, nullptr,
      +[](GObject* vista, GAsyncResult* resultado, gpointer dados) {
        auto* j = static_cast<Janela*>(dados);
        g_autoptr(GError) erro = nullptr;
        g_autoptr(JSCValue) valor = webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(vista), resultado, &erro);
        if (valor && jsc_value_is_array(valor)) {
          g_autoptr(JSCValue) passo = jsc_value_object_get_property_at_index(valor, 0);
          g_autoptr(JSCValue) miniaturas = jsc_value_object_get_property_at_index(valor, 1);
          const int p = jsc_value_to_int32(passo), m = jsc_value_to_int32(miniaturas);
          if (p != j->passo_mostrado) std::fprintf(stderr, "pelorin: passo %d\n", j->passo_mostrado = p);
          if (m != j->miniaturas_mostradas) std::fprintf(stderr, "pelorin: miniaturas com imagem %d\n", j->miniaturas_mostradas = m);
        }
        g_timeout_add(200, +[](gpointer dados) -> gboolean {
          vigiar_a_pagina(static_cast<Janela*>(dados));
          return G_SOURCE_REMOVE;
        }, j);
      },
      j);
}

// Test support: asks the view for a snapshot of what it shows until it holds a page, then says
// so once on standard error ("pelorin: pagina desenhada") and starts watching what it shows.
void conferir_desenho(Janela* j) {
  if (!j->vista || j->pagina_desenhada) return;
  webkit_web_view_get_snapshot(
      j->vista, WEBKIT_SNAPSHOT_REGION_VISIBLE, WEBKIT_SNAPSHOT_OPTIONS_NONE, nullptr,
      +[](GObject* vista, GAsyncResult* resultado, gpointer dados) {
        auto* j = static_cast<Janela*>(dados);
        g_autoptr(GError) erro = nullptr;
        cairo_surface_t* imagem = webkit_web_view_get_snapshot_finish(WEBKIT_WEB_VIEW(vista), resultado, &erro);
        const bool desenhada = tem_conteudo(imagem);
        if (imagem) cairo_surface_destroy(imagem);
        if (desenhada && !j->pagina_desenhada) {
          j->pagina_desenhada = true;
          std::fprintf(stderr, "pelorin: pagina desenhada\n");
          vigiar_a_pagina(j);
          return;
        }
        g_timeout_add(200, +[](gpointer dados) -> gboolean {
          conferir_desenho(static_cast<Janela*>(dados));
          return G_SOURCE_REMOVE;
        }, j);
      },
      j);
}

// ---- The set-up step -----------------------------------------------------------------------

class OperacoesGtk : public OperacoesJanela {
 public:
  explicit OperacoesGtk(GtkWindow* j) : j_(j) {}
  std::optional<Tamanho> area_de_trabalho() override {
    GdkWindow* gdk = gtk_widget_get_window(GTK_WIDGET(j_));
    if (!gdk) return std::nullopt;
    GdkMonitor* monitor = gdk_display_get_monitor_at_window(gdk_window_get_display(gdk), gdk);
    if (!monitor) return std::nullopt;
    gdk_monitor_get_workarea(monitor, &area_);
    escala_ = std::max(1, gdk_monitor_get_scale_factor(monitor));
    if (area_.width <= 0 || area_.height <= 0) return std::nullopt;
    return Tamanho{static_cast<std::uint32_t>(area_.width * escala_), static_cast<std::uint32_t>(area_.height * escala_)};
  }
  std::optional<Tamanho> tamanho_externo() override {
    gint l = 0, a = 0;
    gtk_window_get_size(j_, &l, &a);
    if (l <= 0 || a <= 0) return std::nullopt;
    return Tamanho{static_cast<std::uint32_t>(l * escala_), static_cast<std::uint32_t>(a * escala_)};
  }
  bool redimensionar(Tamanho t) override {
    novo_ = t;
    gtk_window_resize(j_, static_cast<gint>(t.largura) / escala_, static_cast<gint>(t.altura) / escala_);
    return true;
  }
  bool centralizar() override {
    const gint l = static_cast<gint>(novo_.largura) / escala_, a = static_cast<gint>(novo_.altura) / escala_;
    gtk_window_move(j_, area_.x + (area_.width - l) / 2, area_.y + (area_.height - a) / 2);
    return true;
  }

 private:
  GtkWindow* j_;
  GdkRectangle area_{};
  gint escala_ = 1;
  Tamanho novo_{};
};

// ---- The window ----------------------------------------------------------------------------

// The page starts in its browser language (when nothing is stored): make that the user's
// first preferred language, as the environment gives it; with none, WebKit keeps its own.
void dar_idiomas_preferidos(WebKitWebContext* contexto) {
  const std::vector<std::string> idiomas = idiomas_preferidos(ambiente_do_processo());
  if (idiomas.empty()) return;
  std::vector<const gchar*> lista;
  for (const std::string& i : idiomas) lista.push_back(i.c_str());
  lista.push_back(nullptr);
  webkit_web_context_set_preferred_languages(contexto, lista.data());
}

WebKitWebView* criar_vista(Janela* j) {
  WebKitWebContext* contexto = webkit_web_context_get_default();
  dar_idiomas_preferidos(contexto);
  webkit_web_context_register_uri_scheme(contexto, ESQUEMA, servir_pedido, j, nullptr);
  WebKitSecurityManager* seguranca = webkit_web_context_get_security_manager(contexto);
  webkit_security_manager_register_uri_scheme_as_secure(seguranca, ESQUEMA);
  webkit_security_manager_register_uri_scheme_as_cors_enabled(seguranca, ESQUEMA);

  g_autoptr(WebKitUserContentManager) conteudo = webkit_user_content_manager_new();
  g_autoptr(WebKitUserScript) ponte = webkit_user_script_new(PONTE_JS, WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                                             WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
  webkit_user_content_manager_add_script(conteudo, ponte);
  g_signal_connect(conteudo, "script-message-with-reply-received::pelorin", G_CALLBACK(ao_receber), j);
  webkit_user_content_manager_register_script_message_handler_with_reply(conteudo, "pelorin", nullptr);

  auto* vista = WEBKIT_WEB_VIEW(
      g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", contexto, "user-content-manager", conteudo, nullptr));
  // The page is drawn whole by the web process, without layers composited on other threads.
  // Where GL is drawn in software (a desktop without a graphics driver, a virtual machine), the
  // compositor on a busy machine could leave a screen's layer undrawn for good: the rail and
  // the title bar drawn, the screen's area empty while its content was there, clickable and
  // painted in a snapshot of the view. One page with a few animations needs no compositor.
  webkit_settings_set_hardware_acceleration_policy(webkit_web_view_get_settings(vista),
                                                   WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
  g_signal_connect(vista, "decide-policy", G_CALLBACK(decidir), j);
  g_signal_connect(vista, "create", G_CALLBACK(nova_janela_recusada), j);
  // Files dropped on the window are not taken: the page has no drop target.
  gtk_drag_dest_unset(GTK_WIDGET(vista));
  return vista;
}

}  // namespace

int rodar_janela(const ContextoApp& contexto) {
  const ConfiguracaoApp& cfg = contexto.configuracao;
  const ConfiguracaoJanela& cj = cfg.janela;
  g_set_prgname(std::string(cfg.nome_do_programa).c_str());
  g_set_application_name(std::string(cfg.produto).c_str());
  if (!gtk_init_check(nullptr, nullptr)) {
    const char* tela = std::getenv("DISPLAY");
    std::fprintf(stderr, "%s: cannot open the display%s%s\n", TEXTO_FALHA_AO_ABRIR, tela ? " " : "", tela ? tela : "");
    return 101;
  }

  auto* j = new Janela{contexto, nullptr, nullptr, nullptr};  // lives until the process ends
  j->registrar_comandos = std::getenv("PELORIN_REGISTRAR_COMANDOS") != nullptr;
  j->app = std::make_unique<Aplicacao>(std::make_shared<CanalJanela>(j));

  definir_icone_padrao(contexto.icone);
  j->janela = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  GtkWindow* janela = GTK_WINDOW(j->janela);
  gtk_window_set_title(janela, std::string(cj.titulo).c_str());
  gtk_window_set_default_size(janela, static_cast<gint>(cj.largura), static_cast<gint>(cj.altura));
  GdkGeometry minimo{};
  minimo.min_width = static_cast<gint>(cj.largura_minima);
  minimo.min_height = static_cast<gint>(cj.altura_minima);
  gtk_window_set_geometry_hints(janela, nullptr, &minimo, GDK_HINT_MIN_SIZE);
  gtk_window_set_resizable(janela, cj.redimensionavel);
  if (cj.centralizada) gtk_window_set_position(janela, GTK_WIN_POS_CENTER);
  if (!cj.moldura_do_sistema) {
    // An empty title bar of our own: GTK draws the window's frame itself (shadow and resize
    // edges) and shows no title bar; the page draws its own.
    GtkWidget* barra = gtk_event_box_new();
    gtk_widget_set_size_request(barra, -1, 0);
    gtk_window_set_titlebar(janela, barra);
  }
  g_signal_connect(j->janela, "destroy", G_CALLBACK(+[](GtkWidget*, gpointer dados) {
                     auto* j = static_cast<Janela*>(dados);
                     j->vista = nullptr;
                     j->janela = nullptr;
                     encerrar_o_laco();
                   }),
                   j);

  j->vista = criar_vista(j);
  if (j->registrar_comandos) {
    g_signal_connect(j->vista, "load-changed", G_CALLBACK(+[](WebKitWebView*, WebKitLoadEvent evento, gpointer dados) {
                       if (evento == WEBKIT_LOAD_FINISHED) conferir_desenho(static_cast<Janela*>(dados));
                     }),
                     j);
  }
  gtk_container_add(GTK_CONTAINER(j->janela), GTK_WIDGET(j->vista));
  webkit_web_view_load_uri(j->vista, ENDERECO_INICIAL);
  gtk_widget_show_all(j->janela);

  // The set-up step, once, when the loop runs and the window exists.
  g_idle_add(+[](gpointer dados) -> gboolean {
    auto* j = static_cast<Janela*>(dados);
    if (j->janela) {
      OperacoesGtk operacoes(GTK_WINDOW(j->janela));
      ajustar_janela(operacoes);
    }
    return G_SOURCE_REMOVE;
  }, j);

  // A request to end (the session closing, an interrupt) ends the loop like closing the
  // window, so the program ends below the same way.
  for (int sinal : {SIGTERM, SIGINT, SIGHUP})
    g_unix_signal_add(sinal, +[](gpointer) -> gboolean {
      encerrar_o_laco();
      return G_SOURCE_CONTINUE;
    }, nullptr);
  gtk_main();
  // The loop has ended for good; what a job still sends to the page is dropped. The main
  // thread keeps the loop's context from here on.
  laco_encerrado.store(true);
  g_main_context_acquire(nullptr);
  // One road whatever runs: the jobs at work are stopped and waited for, a bounded time; a
  // save removes what it had begun; then the temporary files go. A job still at work is
  // given up: the process ends under it.
  const bool a_tempo = encerrar(*j->app);
  // Test support: says so when a job did not stop in time for the end.
  if (j->registrar_comandos && !a_tempo) std::fprintf(stderr, "pelorin: fim sem esperar uma tarefa\n");
  return 0;
}

}  // namespace pelorin
