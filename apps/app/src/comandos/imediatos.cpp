// The immediate commands that need nothing of the analysis: sobre, abrir, definir_idioma,
// cancelar, fechar.
#include <glib.h>

#include <cstdlib>
#include <filesystem>

#include "apps/app/src/comandos/abrir.hpp"
#include "apps/app/src/comandos/comandos.hpp"
#include "apps/app/src/comandos/registros_json.hpp"
#include "nucleo/src/idioma/idioma.hpp"
#include "nucleo/src/texto/utf8.hpp"
#include "nucleo/src/versao/versao.hpp"

namespace pelorin {

// The suggested destination, "Pelorin" inside the user's documents folder: $USERPROFILE's
// "Documents" when that variable is set; else the documents folder of the user's desktop
// (XDG_DOCUMENTS_DIR of user-dirs.dirs, as GLib reads it: ~/Documentos on a Portuguese
// desktop); else $HOME's "Documents"; "Pelorin" alone without any. Nothing is created or
// tested on disk.
void comando_sobre(Aplicacao&, const LeitorArgumentos&, const RespostaUnica& r) {
  namespace fs = std::filesystem;
  fs::path pasta("Pelorin");
  if (const char* perfil = std::getenv("USERPROFILE")) {
    pasta = fs::path(perfil) / "Documents" / "Pelorin";
  } else if (const char* documentos = g_get_user_special_dir(G_USER_DIRECTORY_DOCUMENTS)) {
    pasta = fs::path(documentos) / "Pelorin";
  } else if (const char* casa = std::getenv("HOME")) {
    pasta = fs::path(casa) / "Documents" / "Pelorin";
  }
  r(resolver(json_resposta_sobre(VERSAO, utf8_com_substituicao(pasta.native()))));
}

// Opens a folder, a file or a web address with the desktop's default handler, without
// waiting for it; null once opening started, or when the path does not exist.
void comando_abrir(Aplicacao& app, const LeitorArgumentos& args, const RespostaUnica& r) {
  auto caminho = args.texto("caminho");
  if (!caminho.ok()) return r(rejeitar(caminho.erro().texto));
  const AlvoAbrir alvo = endereco_para_abrir(caminho.valor());
  switch (alvo.tipo) {
    case AlvoAbrir::Tipo::Nada: return r(resolver("null"));
    case AlvoAbrir::Tipo::Falha: return r(rejeitar(alvo.texto));
    case AlvoAbrir::Tipo::Endereco: break;
  }
  auto aberto = app.abrir_endereco(alvo.texto);
  if (!aberto.ok()) return r(rejeitar(aberto.erro()));
  r(resolver("null"));
}

// Stores the page's language; answers the code stored (one of the nine).
void comando_definir_idioma(Aplicacao&, const LeitorArgumentos& args, const RespostaUnica& r) {
  auto codigo = args.texto("codigo");
  if (!codigo.ok()) return r(rejeitar(codigo.erro().texto));
  r(resolver(json_texto(mudar_idioma(codigo.valor()))));
}

// Raises the stop flag of every job at work or waiting in line now (an analysis, a save, a
// thumbnail); each stops at its next look at it. A command that comes after gets a flag of
// its own: the cancel still reaches the jobs it was meant for.
void comando_cancelar(Aplicacao& app, const LeitorArgumentos&, const RespostaUnica& r) {
  app.estado.cancelamentos->cancelar();
  r(resolver("null"));
}

// Empties the slot at once and closes the source it held: its thumbnails stop (a save of it
// goes on to its end). The source is destroyed (temporary files deleted, its connection
// closed) here when nothing else holds it, else by the last job that reads it once that job
// has stopped: this never waits on a read. A lock with its broken mark changes nothing; the
// answer is null either way.
void comando_fechar(Aplicacao& app, const LeitorArgumentos&, const RespostaUnica& r) {
  (void)app.estado.aberta->trocar(nullptr);
  r(resolver("null"));
}

}  // namespace pelorin
