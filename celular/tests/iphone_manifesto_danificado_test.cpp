// A manifest with a damaged page of its table Files, plain (read where it lies or with its
// write-ahead log) and encrypted with the right password: the backup opens with every file whose
// row SQLite can read, the analysis warns naming Manifest.db, and only a manifest of which no
// row can be read fails, with a reading error that names it. A page holding a copy of the page
// beside it lists each file once.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <sstream>
#include <string>

#include "celular/src/iphone/backup/backup_iphone.hpp"
#include "celular/src/iphone/extrair/analisar_iphone.hpp"
#include "celular/tests/apoio/backups_hostis.hpp"
#include "celular/tests/apoio/bancos_de_iphone.hpp"
#include "celular/tests/apoio/impressao.hpp"
#include "celular/tests/apoio/leitura_de_backup.hpp"
#include "nucleo/tests/apoio/idioma_guardado.hpp"
#include "nucleo/tests/apoio/pasta_temporaria.hpp"

namespace {

namespace fs = std::filesystem;
using namespace pelorin;
using teste::BackupDeTeste;

const std::string DANO = "Manifest.db: database disk image is malformed";
Aviso aviso(const std::string& detalhe) {
  return {"manifesto",
          "Não consegui ler toda a lista de arquivos do backup; os arquivos cuja entrada não consegui ler ficaram de fora: " +
              detalhe};
}
const Aviso AVISO = aviso(DANO);

std::set<std::string> caminhos(const BackupIphone& b) {
  std::set<std::string> r;
  for (const ArquivoManifesto& a : b.arquivos()) r.emplace(a.caminho);
  return r;
}

class ManifestoDanificado : public teste::LeituraDeBackup {};

TEST_F(ManifestoDanificado, CifradoComASenhaCertaGuardaAsLinhasLegiveis) {
  std::set<std::string> legiveis;
  std::istringstream lista(teste::ler_arquivo(teste::fixtures_iphone() / "cifrado_manifesto_danificado.legiveis"));
  for (std::string linha; std::getline(lista, linha);) legiveis.insert(linha);
  ASSERT_GT(legiveis.size(), 0u);
  ASSERT_LT(legiveis.size(), 300u);
  auto aberto = abrir("cifrado_manifesto_danificado", teste::SENHA_DE_TESTE);
  ASSERT_TRUE(aberto.ok()) << texto(aberto.erro());
  BackupIphone& b = *aberto.valor();
  EXPECT_EQ(caminhos(b), legiveis);
  EXPECT_EQ(b.falha_do_manifesto().detalhe(), DANO);
  const Analise a = analisar_iphone(b);
  EXPECT_EQ(a.avisos, std::vector<Aviso>{AVISO});
  ASSERT_EQ(a.arquivos.size(), legiveis.size());
  // What was listed is read and decrypted as ever.
  teste::EscritorMemoria e;
  ASSERT_TRUE(b.copiar(a.arquivos.front(), e).ok());
  EXPECT_EQ(e.bytes, "foto 1");
}

class ManifestoSimplesDanificado : public teste::PastaTemporaria {
 protected:
  teste::IdiomaGuardado idioma_{"pt-BR"};
};

// Read where it lies, and from a copy with its write-ahead log (whose row is read too): every
// file but those listed on the damaged page.
TEST_F(ManifestoSimplesDanificado, SemLogEComLogGuardamAsLinhasLegiveis) {
  for (const bool com_log : {false, true}) {
    SCOPED_TRACE(com_log ? "with a log" : "without a log");
    BackupDeTeste b;
    b.arquivo(teste::DOMINIO_FOTOS, teste::FOTO_1, "um", 1600000000);
    teste::fotos_marcadas(b, 300);
    const fs::path pasta = pasta_ / (com_log ? "com_log" : "sem_log");
    if (com_log) teste::escrever_com_linha_no_log(b, pasta, teste::DOMINIO_FOTOS, teste::FOTO_2, "dois");
    else b.escrever(pasta);
    const teste::PaginaZerada dano = teste::danificar_manifesto(pasta, 150);
    ASSERT_GT(dano.perdidas, 0);
    const auto antes = teste::foto_da_arvore(pasta);
    const Analise a = teste::analisar_pasta(pasta);
    EXPECT_EQ(a.avisos, std::vector<Aviso>{AVISO});
    std::set<std::string> nomes, esperados = {"IMG_0001.JPG"};
    for (const Arquivo& f : a.arquivos) nomes.insert(f.nome);
    if (com_log) esperados.insert("IMG_0002.JPG");
    for (int i = 1; i <= 300; ++i)
      if (i < dano.primeira || i >= dano.primeira + dano.perdidas)
        esperados.insert("IMG_" + teste::marca_da_linha(i) + std::string(60, '_') + ".JPG");
    EXPECT_EQ(nomes, esperados);
    EXPECT_EQ(teste::foto_da_arvore(pasta), antes);
  }
}

// A manifest of which no row can be read (the only page of Files damaged) is no backup to
// analyse: a reading error that names Manifest.db.
TEST_F(ManifestoSimplesDanificado, NenhumaLinhaLegivelEhUmErroDeLeitura) {
  BackupDeTeste b;
  b.arquivo(teste::DOMINIO_FOTOS, teste::FOTO_1, "um", 1600000000);
  const fs::path pasta = pasta_ / "nada";
  b.escrever(pasta);
  teste::gravar_arquivo(pasta / "Manifest.db", teste::zerar_pagina(teste::ler_arquivo(pasta / "Manifest.db"), 2));
  auto registro = std::make_shared<RegistroTemporarios>();
  const auto aberto = abrir_backup(pasta.string(), std::nullopt, [](std::string_view) {}, registro);
  ASSERT_FALSE(aberto.ok());
  EXPECT_EQ(texto(aberto.erro()), "Não consegui ler um banco de dados do celular: " + DANO);
  EXPECT_TRUE(registro->registrados().empty());
}

// A page of Files holding a copy of the page before or after it in the table (a misdirected
// write, which SQLite reads without an error): every file listed once but those of the
// overwritten page, and the warning.
TEST_F(ManifestoSimplesDanificado, PaginaComCopiaDaVizinhaListaCadaArquivoUmaVez) {
  for (const teste::Vizinha vizinha : {teste::Vizinha::Anterior, teste::Vizinha::Seguinte}) {
    const bool anterior = vizinha == teste::Vizinha::Anterior;
    SCOPED_TRACE(anterior ? "the page before" : "the page after");
    BackupDeTeste b;
    b.arquivo(teste::DOMINIO_FOTOS, teste::FOTO_1, "um", 1600000000);
    teste::fotos_marcadas(b, 300);
    const fs::path pasta = pasta_ / (anterior ? "anterior" : "seguinte");
    b.escrever(pasta);
    const teste::PaginaCopiada dano =
        teste::copiar_vizinha_sobre_a_pagina_da_linha(teste::ler_arquivo(pasta / "Manifest.db"), 150, vizinha);
    ASSERT_GT(dano.perdidas, 0);
    teste::gravar_arquivo(pasta / "Manifest.db", dano.banco);
    const Analise a = teste::analisar_pasta(pasta);
    EXPECT_EQ(a.avisos, std::vector<Aviso>{aviso("Manifest.db: rows out of order (a damaged page)")});
    std::multiset<std::string> nomes, esperados = {"IMG_0001.JPG"};
    for (const Arquivo& f : a.arquivos) nomes.insert(f.nome);
    for (int i = 1; i <= 300; ++i)
      if (i < dano.primeira || i >= dano.primeira + dano.perdidas)
        esperados.insert("IMG_" + teste::marca_da_linha(i) + std::string(60, '_') + ".JPG");
    EXPECT_EQ(nomes, esperados);
  }
}

}  // namespace
