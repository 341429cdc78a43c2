// Test support for the save: an in-memory source and file helpers.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "celular/src/comum/fonte.hpp"
#include "nucleo/src/idioma/traduzir.hpp"
#include "nucleo/tests/apoio/arquivo_inteiro.hpp"

namespace pelorin::teste {

// A file item with the fields the save reads.
inline Arquivo arquivo(std::string origem, std::string nome, Categoria c, std::string pasta = "", Data data = {},
                       bool anexo = false) {
  Arquivo a;
  a.origem = std::move(origem);
  a.nome = std::move(nome);
  a.categoria = c;
  a.pasta = std::move(pasta);
  a.data = data;
  a.anexo = anexo;
  return a;
}

inline Mensagem msg(std::string texto, Data data = {}, std::vector<std::uint64_t> anexos = {}, bool eu = false,
                    std::optional<std::string> autor = {}) {
  Mensagem m;
  m.texto = std::move(texto);
  m.data = data;
  m.anexos = std::move(anexos);
  m.eu = eu;
  m.autor = std::move(autor);
  return m;
}

// A working source held in memory: origem -> bytes. It can fail after N bytes of an item,
// report any SHA-256 "at the origin", and run a hook before each copy (to change the disk
// or the cancel flag while a save runs).
class FonteFalsa : public Fonte {
 public:
  std::map<std::string, std::string> conteudos;
  std::map<std::string, std::uint64_t> falha_apos;       // origem -> bytes given before failing
  std::map<std::string, std::string> sha_na_origem;      // origem -> digest the source reports
  std::function<void(const Arquivo&)> ao_copiar;
  std::size_t pedaco = 70000;  // size of the runs handed to the writer
  int copias = 0;

  Resultado<std::uint64_t, ErroEs> copiar(const Arquivo& arquivo, Escritor& destino) override {
    ++copias;
    if (ao_copiar) ao_copiar(arquivo);
    const auto it = conteudos.find(arquivo.origem);
    if (it == conteudos.end()) return ErroEs::de_tipo(TipoErroEs::NaoEncontrado);
    std::string_view resto = it->second;
    std::uint64_t limite = resto.size();
    const auto f = falha_apos.find(arquivo.origem);
    if (f != falha_apos.end()) limite = std::min<std::uint64_t>(limite, f->second);
    std::uint64_t dado = 0;
    while (dado < limite) {
      const std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(pedaco, limite - dado));
      TENTAR(destino.escrever_tudo(resto.substr(dado, n)));
      dado += n;
    }
    if (f != falha_apos.end()) return ErroEs::de_texto(TipoErroEs::Outro, "o cabo soltou");
    return dado;
  }

  std::optional<std::string> sha256_na_origem(const Arquivo& arquivo) override {
    const auto it = sha_na_origem.find(arquivo.origem);
    if (it == sha_na_origem.end()) return std::nullopt;
    return it->second;
  }
};

inline void escrever_arquivo(const std::filesystem::path& p, std::string_view conteudo) {
  std::ofstream f(p, std::ios::binary);
  f << conteudo;
}

}  // namespace pelorin::teste
