// The independent checkers of whole saves (celular/tests/salvar_conferir.py): the Nu HTML
// Checker for every page and report, Python's vobject, csv, json and hashlib for the rest.
#pragma once

#include <stdio.h>
#include <sys/wait.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace pelorin::teste {

// The Nu HTML Checker that scripts/dependencias.sh installs.
inline std::filesystem::path vnu_jar() {
  return std::filesystem::path(PELORIN_RAIZ) / "ferramentas/node_modules/vnu-jar/build/dist/vnu.jar";
}

struct SaidaConferidores {
  int estado = -1;    // as pclose gives it
  std::string saida;  // standard output and error together
  bool ok() const { return WIFEXITED(estado) && WEXITSTATUS(estado) == 0; }
};

// Runs the checkers on the saves that the JSON files `esperados` describe; none when they
// could not be started.
inline std::optional<SaidaConferidores> rodar_conferidores(const std::vector<std::filesystem::path>& esperados) {
  std::string comando = "/usr/bin/python3 '" +
                        (std::filesystem::path(PELORIN_RAIZ) / "celular/tests/salvar_conferir.py").string() + "' '" +
                        vnu_jar().string() + "'";
  for (const auto& e : esperados) comando += " '" + e.string() + "'";
  comando += " 2>&1";
  FILE* p = ::popen(comando.c_str(), "re");
  if (!p) return std::nullopt;
  SaidaConferidores r;
  char buf[4096];
  while (std::size_t k = std::fread(buf, 1, sizeof buf, p)) r.saida.append(buf, k);
  r.estado = ::pclose(p);
  return r;
}

}  // namespace pelorin::teste
