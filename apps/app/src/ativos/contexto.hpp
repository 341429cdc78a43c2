// The fixed description of the application that the window is built from: who it is, its one
// window, the page and what the page may ask of the window.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "apps/app/src/ativos/icones.hpp"
#include "apps/app/src/ativos/servir_ativo.hpp"

namespace pelorin {

struct ConfiguracaoJanela {
  std::string_view rotulo = "main";
  std::string_view titulo = "Pelorin";
  std::string_view endereco = "index.html";  // of the embedded page
  std::uint32_t largura = 1280, altura = 800;              // logical pixels
  std::uint32_t largura_minima = 1024, altura_minima = 560;
  bool moldura_do_sistema = false;  // the page draws its own title bar
  bool sombra = true;
  bool redimensionavel = true;
  bool centralizada = true;
};

struct ConfiguracaoApp {
  std::string_view produto = "Pelorin";
  std::string_view versao;
  std::string_view identificador = "com.tavrinsystem.pelorin";
  // The program's name for the desktop: the web view keeps the page's storage (language and
  // theme) under it, so it must not change between runs.
  std::string_view nome_do_programa = "pelorin";
  ConfiguracaoJanela janela;
  std::string_view politica = POLITICA_DE_SEGURANCA;
};

// The window operations the page may ask for, besides the application's own commands.
inline constexpr std::array<std::string_view, 5> PERMISSOES_DA_PAGINA = {
    "janela|minimizar", "janela|alternar_maximizar", "janela|fechar", "janela|arrastar", "dialogo|abrir"};

struct ContextoApp {
  ConfiguracaoApp configuracao;
  TabelaAtivos pagina;
  // The windows' default icon: the compiled-in PNG images, decoded by the window.
  std::span<const IconePng> icone;
};

// Built once at start-up, on a thread of its own. Never fails.
ContextoApp montar_contexto(const TabelaAtivos& pagina);

}  // namespace pelorin
