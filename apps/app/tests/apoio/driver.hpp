// Talking to the headless driver run as a child process: one command line, then the lines up
// to its answer.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "apps/app/tests/apoio/processo.hpp"
#include "nucleo/src/json/escritor_json.hpp"

namespace pelorin::teste {

// {"cmd": cmd, "args": args} and a line break.
inline std::string linha_do_driver(std::string_view cmd, std::string_view args) {
  EscritorJson j;
  j.abrir_objeto().campo("cmd", cmd).chave("args").bruto(args).fechar_objeto();
  return std::move(j).saida() + "\n";
}

// The arguments of `analisar` for a folder or memory card.
inline std::string escolha_de_pasta(const std::filesystem::path& pasta) {
  EscritorJson j;
  j.abrir_objeto().chave("escolha").abrir_objeto().campo("tipo", "pasta").campo("pasta", pasta.string());
  j.fechar_objeto().fechar_objeto();
  return std::move(j).saida();
}

// The arguments of `salvar`: `categorias` is a JSON list of keys.
inline std::string pedido_de_salvar(std::string_view categorias, const std::filesystem::path& destino) {
  EscritorJson j;
  j.abrir_objeto().chave("categorias").bruto(categorias).campo("destino", destino.string()).fechar_objeto();
  return std::move(j).saida();
}

// Sends one command and reads up to its answer, for at most `limite` in all (a job that
// never ends may send events for ever); the events met on the way go to `eventos`.
inline std::string comando_no_driver(Processo& p, std::string_view cmd, std::string_view args,
                                     std::vector<std::string>* eventos = nullptr,
                                     std::chrono::milliseconds limite = std::chrono::seconds(60)) {
  p.escrever(linha_do_driver(cmd, args));
  const auto fim = std::chrono::steady_clock::now() + limite;
  while (auto l = p.linha_ate(fim)) {
    if (l->starts_with("{\"evento\":")) {
      if (eventos) eventos->push_back(*l);
      continue;
    }
    return *l;
  }
  ADD_FAILURE() << "no answer to " << cmd << " within " << std::chrono::duration<double>(limite).count() << " s";
  return "";
}

}  // namespace pelorin::teste
