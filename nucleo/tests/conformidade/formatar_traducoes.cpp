// Writes, as JSON on the standard output, every message of every engine resource formatted
// with every argument set of a table, so that conferir_fluent.mjs can format the same with
// @fluent/bundle and compare them message by message.
//
//   formatar_traducoes <argumentos.json> [<código>=<arquivo.ftl> ...]
//
// The nine embedded resources are formatted through traduzir (current language set to each
// code in turn); each extra resource file, through a bundle of its own for that code.
// Output: {"recursos":[{"codigo","arquivo" (null for embedded),"texto" (the embedded text, or
// null),"mensagens":[{"id","textos":[one per argument set]}]}]}

#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "nucleo/src/idioma/fluent_pacote.hpp"
#include "nucleo/src/idioma/idioma.hpp"
#include "nucleo/src/idioma/textos_ftl.hpp"
#include "nucleo/src/idioma/traducoes.hpp"
#include "nucleo/src/idioma/traduzir.hpp"
#include "nucleo/src/json/escritor_json.hpp"

namespace {

using pelorin::Argumentos;
using pelorin::EscritorJson;

bool ler_arquivo(const std::string& caminho, std::string& conteudo) {
  std::ifstream f(caminho, std::ios::binary);
  if (!f) return false;
  conteudo.assign(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
  return true;
}

// Numbers become numbers (they choose plural forms), strings stay texts.
std::vector<Argumentos> conjuntos_de(const nlohmann::json& tabela) {
  std::vector<Argumentos> conjuntos;
  for (const auto& conjunto : tabela.at("conjuntos")) {
    Argumentos a;
    for (const auto& [nome, valor] : conjunto.items()) {
      if (valor.is_number()) a.definir(nome, valor.get<double>());
      else a.definir(nome, valor.get<std::string>());
    }
    conjuntos.push_back(std::move(a));
  }
  return conjuntos;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "uso: %s <argumentos.json> [<código>=<arquivo.ftl> ...]\n", argv[0]);
    return 2;
  }
  std::string texto_tabela;
  if (!ler_arquivo(argv[1], texto_tabela)) {
    std::fprintf(stderr, "não consegui ler %s\n", argv[1]);
    return 2;
  }
  const auto tabela = nlohmann::json::parse(texto_tabela, nullptr, false);
  if (tabela.is_discarded()) {
    std::fprintf(stderr, "%s não é JSON válido\n", argv[1]);
    return 2;
  }
  const std::vector<Argumentos> conjuntos = conjuntos_de(tabela);

  EscritorJson j;
  j.abrir_objeto().chave("recursos").abrir_lista();

  for (const auto& [codigo, texto] : pelorin::TEXTOS_FTL) {
    pelorin::mudar_idioma(codigo);
    const auto* pacote = pelorin::traducoes().pacote(codigo);
    j.abrir_objeto().campo("codigo", codigo).chave("arquivo").nulo().campo("texto", texto);
    j.chave("mensagens").abrir_lista();
    for (const auto& m : pacote->mensagens()) {
      j.abrir_objeto().campo("id", m.id).chave("textos").abrir_lista();
      for (const Argumentos& a : conjuntos) j.texto(pelorin::traduzir(m.id, a));
      j.fechar_lista().fechar_objeto();
    }
    j.fechar_lista().fechar_objeto();
  }

  for (int i = 2; i < argc; ++i) {
    const std::string par = argv[i];
    const std::size_t igual = par.find('=');
    if (igual == std::string::npos) {
      std::fprintf(stderr, "esperava <código>=<arquivo.ftl>, veio %s\n", argv[i]);
      return 2;
    }
    const std::string codigo = par.substr(0, igual);
    const std::string caminho = par.substr(igual + 1);
    std::string texto;
    if (!ler_arquivo(caminho, texto)) {
      std::fprintf(stderr, "não consegui ler %s\n", caminho.c_str());
      return 2;
    }
    auto pacote = pelorin::fluent::PacoteFluent::montar(codigo, texto);
    if (!pacote.ok()) {
      std::fprintf(stderr, "%s\n", pacote.erro().c_str());
      return 1;
    }
    j.abrir_objeto().campo("codigo", codigo).campo("arquivo", caminho).chave("texto").nulo();
    j.chave("mensagens").abrir_lista();
    for (const auto& m : pacote.valor()->mensagens()) {
      j.abrir_objeto().campo("id", m.id).chave("textos").abrir_lista();
      for (const Argumentos& a : conjuntos) {
        j.texto(m.texto_simples() ? m.texto() : pacote.valor()->formatar(m.valor, &a));
      }
      j.fechar_lista().fechar_objeto();
    }
    j.fechar_lista().fechar_objeto();
  }

  j.fechar_lista().fechar_objeto();
  std::cout << j.saida() << '\n';
  return std::cout.good() ? 0 : 1;
}
