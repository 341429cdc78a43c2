#include "apps/app/src/janela/icone.hpp"

#include <gtk/gtk.h>

namespace pelorin {
namespace {

// The image, or null when its bytes are not an image the loaders read through to the end.
GdkPixbuf* decodificar(const IconePng& icone) {
  g_autoptr(GdkPixbufLoader) leitor = gdk_pixbuf_loader_new();
  g_autoptr(GError) erro_escrita = nullptr;
  g_autoptr(GError) erro_fecho = nullptr;
  const bool escrito = gdk_pixbuf_loader_write(leitor, reinterpret_cast<const guchar*>(icone.png.data()),
                                               icone.png.size(), &erro_escrita);
  // Closed in any case: a loader must be closed before it goes.
  const bool fechado = gdk_pixbuf_loader_close(leitor, &erro_fecho);
  GdkPixbuf* imagem = escrito && fechado ? gdk_pixbuf_loader_get_pixbuf(leitor) : nullptr;
  return imagem ? GDK_PIXBUF(g_object_ref(imagem)) : nullptr;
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
