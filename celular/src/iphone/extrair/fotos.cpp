#include "celular/src/iphone/extrair/fotos.hpp"

#include <unordered_map>

#include "celular/src/comum/midia.hpp"
#include "celular/src/iphone/extrair/analisar_iphone.hpp"
#include "celular/src/iphone/extrair/linhas.hpp"
#include "celular/src/iphone/extrair/mensagens.hpp"
#include "nucleo/src/idioma/traduzir.hpp"

namespace pelorin {
namespace {

struct NaBiblioteca {
  Data data;
  bool apagado = false;
};
using Biblioteca = std::unordered_map<std::string, NaBiblioteca>;

// Fails only when the library's query runs past the connection's work budget.
Resultado<void, Erro> ler_biblioteca(sqlite3* banco, FalhaDeLeitura& falha, Biblioteca& biblioteca) {
  std::string_view tabela = "ZASSET";
  std::set<std::string> colunas = colunas_da_tabela(banco, tabela);
  if (colunas.empty()) {
    tabela = "ZGENERICASSET";
    colunas = colunas_da_tabela(banco, tabela);
  }
  if (colunas.empty()) return {};
  auto consulta = LeitorDeTabela::preparar(
      banco, {tabela, "ZDIRECTORY, ZFILENAME, " + coluna_ou_null(colunas, "ZDATECREATED", tabela) + ", " +
                          coluna_ou_null(colunas, "ZTRASHEDSTATE", tabela)});
  if (!consulta) return {};
  return ler_tabela(consulta.valor(), falha, [&](Celulas& c) {
    auto pasta = c.texto(0);
    auto arquivo = c.texto(1);
    auto data = c.numero(2);
    auto lixeira = c.inteiro_opcional(3);
    if (c.pular() || !pasta || !arquivo) return;
    biblioteca["Media/" + *pasta + "/" + *arquivo] = {data ? data_apple(*data) : std::nullopt, lixeira == 1};
  });
}

}  // namespace

void extrair_fotos(BackupIphone& backup, Analise& analise) {
  Biblioteca biblioteca;
  auto aberto = backup.abrir_banco(DOMINIO_CAMERA, BIBLIOTECA_DE_FOTOS);
  if (!aberto) {
    analise.avisos.push_back(aviso_iphone("fotos", aberto.erro()));
  } else if (aberto.valor()) {
    // A library whose reading ran past its budget is one the analysis cannot read: the photos
    // are listed without it, as when it cannot be opened. One read in part dates the photos it
    // got to.
    FalhaDeLeitura falha(nome_do_arquivo(BIBLIOTECA_DE_FOTOS));
    if (auto lida = ler_biblioteca(aberto.valor()->get(), falha, biblioteca); !lida) {
      biblioteca.clear();
      analise.avisos.push_back(aviso_iphone("fotos", lida.erro()));
    } else {
      avisar_leitura_incompleta(analise, "fotos", falha);
    }
  }

  const auto da_camera = [](const ArquivoManifesto& m) {
    return m.dominio == DOMINIO_CAMERA && m.caminho.starts_with(PASTA_DA_CAMERA) && e_foto_ou_video(m.caminho);
  };
  // Counted first, so that the list is made once at its size.
  std::size_t fotos = 0;
  for (const ArquivoManifesto& m : backup.arquivos()) fotos += da_camera(m);
  analise.arquivos.reserve(analise.arquivos.size() + fotos);
  const std::string apagadas = traduzir("pasta-apagadas");
  for (const ArquivoManifesto& m : backup.arquivos()) {
    if (!da_camera(m)) continue;
    const auto achado = biblioteca.find(std::string(m.caminho));
    const NaBiblioteca* b = achado == biblioteca.end() ? nullptr : &achado->second;
    Arquivo a;
    a.data = b && b->data ? b->data : m.modificado;
    a.apagado = b && b->apagado;
    a.pasta = a.apagado ? apagadas + "/" + pasta_do_mes(a.data) : pasta_do_mes(a.data);
    a.nome = nome_do_arquivo(m.caminho);
    a.origem = m.id;
    a.tamanho = m.tamanho;
    a.categoria = Categoria::Fotos;
    analise.arquivos.push_back(std::move(a));
  }
}

}  // namespace pelorin
