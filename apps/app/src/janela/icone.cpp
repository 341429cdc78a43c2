#include "apps/app/src/janela/icone.hpp"

#include <gtk/gtk.h>

namespace pelorin {
namespace {

// The image, or null when its bytes are not an image the loaders read through to the end.
GdkPixbuf* decodificar(const IconePng& icone) {
  GdkPixbufLoader* leitor = gdk_pixbuf_loader_new();
  GError* erro = nullptr;
  const bool escrito =
      gdk_pixbuf_loader_write(leitor, reinterpret_cast<const guchar*>(icone.png.data()), icone.png.size(), &erro);
  g_clear_error(&erro);
  // Closed in any case: a loader must be closed before it goes.
  const bool fechado = gdk_pixbuf_loader_close(leitor, &erro);
  g_clear_error(&erro);
  const bool ok = escrito && fechado;
  GdkPixbuf* imagem = ok ? gdk_pixbuf_loader_get_pixbuf(leitor) : nullptr;
  if (imagem) g_object_ref(imagem);
  g_object_unref(leitor);
  return imagem;
}

}  // namespace

std::size_t definir_icone_padrao(std::span<const IconePng> icones) {
  GList* lista = nullptr;
  for (const IconePng& icone : icones)
    if (GdkPixbuf* imagem = decodificar(icone)) lista = g_list_append(lista, imagem);
  const std::size_t n = g_list_length(lista);
  if (n > 0) gtk_window_set_default_icon_list(lista);  // takes its own references
  g_list_free_full(lista, g_object_unref);
  return n;
}

}  // namespace pelorin
