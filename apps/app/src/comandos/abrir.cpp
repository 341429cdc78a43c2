#include "apps/app/src/comandos/abrir.hpp"

#include <gio/gio.h>
#include <sys/stat.h>

#include <filesystem>
#include <memory>

#include "apps/app/src/comandos/aplicacao.hpp"
#include "nucleo/src/texto/ascii.hpp"

namespace pelorin {
namespace {

bool letra(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool digito(char c) { return c >= '0' && c <= '9'; }

struct LiberaG {
  void operator()(gchar* p) const noexcept { g_free(p); }
};

}  // namespace

std::optional<std::string> esquema_de(std::string_view t) {
  if (t.empty() || !letra(t[0])) return std::nullopt;
  std::size_t i = 1;
  while (i < t.size() && (letra(t[i]) || digito(t[i]) || t[i] == '+' || t[i] == '-' || t[i] == '.')) ++i;
  if (i >= t.size() || t[i] != ':') return std::nullopt;
  return minusculas_ascii(std::string(t.substr(0, i)));
}

AlvoAbrir endereco_para_abrir(std::string_view caminho) {
  using Tipo = AlvoAbrir::Tipo;
  if (const auto esquema = esquema_de(caminho)) {
    if ((*esquema == "http" || *esquema == "https") && caminho.find('\0') == std::string_view::npos)
      return {Tipo::Endereco, std::string(caminho)};
    return {Tipo::Falha, std::string(TEXTO_ENDERECO_RECUSADO)};
  }
  const std::string texto(caminho);
  struct stat st;
  // A NUL byte would cut the path short and name another file: no such path exists.
  if (texto.empty() || texto.find('\0') != std::string::npos || ::stat(texto.c_str(), &st) != 0)
    return {Tipo::Nada, {}};
  std::error_code ec;
  const std::filesystem::path absoluto = std::filesystem::absolute(texto, ec);
  if (ec) return {Tipo::Falha, ec.message()};
  GError* erro = nullptr;
  std::unique_ptr<gchar, LiberaG> uri(g_filename_to_uri(absoluto.c_str(), nullptr, &erro));
  if (!uri) {
    AlvoAbrir falha{Tipo::Falha, erro ? erro->message : "cannot make a file address"};
    if (erro) g_error_free(erro);
    return falha;
  }
  return {Tipo::Endereco, std::string(uri.get())};
}

Resultado<void, std::string> abrir_com_gio(const std::string& uri) {
  GError* erro = nullptr;
  if (g_app_info_launch_default_for_uri(uri.c_str(), nullptr, &erro)) return {};
  std::string msg = erro ? erro->message : "cannot open";
  if (erro) g_error_free(erro);
  return msg;
}

}  // namespace pelorin
