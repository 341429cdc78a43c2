// A manifest with a damaged page of its table Files, plain (read where it lies or with its
// write-ahead log) and encrypted with the right password: the backup opens with every file whose
// row SQLite can read, the analysis warns naming Manifest.db, and only a manifest of which no
// row can be read fails, with a reading error that names it. A page holding a copy of the page
// beside it lists each file once.
#include <gtest/gtest.h>

#include <algorithm>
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

// A manifest as a phone writes it (Files with its indexes) whose table's pages no longer reach
// all its rows, which SQLite reads without an error: its root, or a page between the root and
// the leaves (in pages of 512 bytes), holding a copy of one of its leaves, or its first leaf
// holding the leaf of Properties (whose rows, without flags, list no file). The analysis lists
// the files of the rows the pages give, exactly those it lists of the same manifest with the
// indexes gone from its schema, which it reads without a warning, and warns that the list of
// files is incomplete. Its root holding a leaf of folders gives no file row at all: no backup to
// analyse, a reading error that names Manifest.db, where without the indexes it opened as a
// backup of nothing.
TEST_F(ManifestoSimplesDanificado, PaginasQueNaoAlcancamTodasAsLinhas) {
  const std::string faltando = "Manifest.db: rows missing from the table's pages (a damaged page)";
  constexpr int PASTAS = 60;  // folder rows, 2 to 61
  for (const std::optional<int> pagina : {std::optional<int>(), std::optional<int>(512)}) {
    SCOPED_TRACE(pagina ? "pages of 512 bytes" : "pages of 4096 bytes");
    BackupDeTeste b;
    b.como_no_celular({{"salt", std::string(1000, 's')}, {"passwordHash", std::string(1000, 'h')}, {"version", "3.3"}}, pagina);
    b.arquivo(teste::DOMINIO_FOTOS, teste::FOTO_1, "um", 1600000000);
    for (int i = 1; i <= PASTAS; ++i) {
      const std::string caminho = "Media/DCIM/" + std::to_string(100 + i) + "APPLE" + std::string(60, '_');
      b.linha({teste::id_de(teste::DOMINIO_FOTOS, caminho), teste::DOMINIO_FOTOS, caminho, 2, teste::blob_de_teste(0, 1), std::nullopt});
    }
    teste::fotos_marcadas(b, 300);
    const fs::path pasta = pasta_ / (pagina ? "512" : "4096");
    b.escrever(pasta);
    const std::string inteiro = teste::ler_arquivo(pasta / "Manifest.db");
    const teste::ImagemDeBanco intacta(inteiro);
    // The names of the files the analysis lists, and of those whose rows SQLite finds by row id.
    const auto nomes = [](const Analise& a) {
      std::multiset<std::string> r;
      for (const Arquivo& f : a.arquivos) r.insert(f.nome);
      return r;
    };
    const auto legiveis = [&](const teste::ImagemDeBanco& d) {
      std::multiset<std::string> r;
      for (const auto& [id, l] : teste::linhas_legiveis(intacta, d, "Files", "relativePath, flags"))
        if (l[1] == "1") r.insert(l[0]->substr(l[0]->rfind('/') + 1));
      return r;
    };
    const std::multiset<std::string> todos = legiveis(intacta);
    ASSERT_EQ(todos.size(), 301u);
    EXPECT_EQ(nomes(teste::analisar_pasta(pasta)), todos);

    std::vector<teste::PaginaSobrescrita> danos;
    for (const teste::PaginaSobrescrita& p : teste::raizes_e_meios_a_sobrescrever(inteiro))
      if (p.arvore == "Files" && (p.numero == teste::arvores(inteiro).at("Files").raiz) != pagina.has_value()) danos.push_back(p);
    if (!pagina) {
      const auto estranha = teste::folha_de_outra_tabela(inteiro, "Files");
      ASSERT_TRUE(estranha.has_value());
      EXPECT_EQ(estranha->qual, "a leaf holding a leaf of Properties");
      danos.push_back(*estranha);
    }
    ASSERT_EQ(danos.size(), pagina ? 1u : 2u);
    for (const teste::PaginaSobrescrita& d : danos) {
      SCOPED_TRACE(d.qual);
      const std::string danificado = teste::copiar_pagina(inteiro, d.de, d.numero);
      teste::gravar_arquivo(pasta / "Manifest.db", teste::sem_indices(danificado, "Files"));
      const Analise sem_indices = teste::analisar_pasta(pasta);
      EXPECT_TRUE(sem_indices.avisos.empty());
      teste::gravar_arquivo(pasta / "Manifest.db", danificado);
      const Analise a = teste::analisar_pasta(pasta);
      ASSERT_EQ(a.avisos.size(), 1u);
      EXPECT_EQ(a.avisos[0].chave + ": " + a.avisos[0].texto, "manifesto: " + aviso(faltando).texto);
      EXPECT_EQ(nomes(a), nomes(sem_indices));
      EXPECT_LT(nomes(a).size(), todos.size());
      EXPECT_FALSE(nomes(a).empty());
      if (d.qual.find("holding a leaf of ") == std::string::npos) EXPECT_EQ(nomes(a), legiveis(teste::ImagemDeBanco(danificado)));
    }
    if (pagina) continue;

    // The root holding a leaf of folders alone.
    const teste::Arvore files = teste::arvores(inteiro).at("Files");
    const auto de_pastas = std::find_if(files.folhas.begin(), files.folhas.end(), [&](int f) {
      const std::vector<std::int64_t> ids = teste::ids_da_folha(inteiro, f);
      return std::all_of(ids.begin(), ids.end(), [](std::int64_t id) { return id >= 2 && id <= 1 + PASTAS; });
    });
    ASSERT_NE(de_pastas, files.folhas.end());
    const std::string so_pastas = teste::copiar_pagina(inteiro, *de_pastas, files.raiz);
    teste::gravar_arquivo(pasta / "Manifest.db", teste::sem_indices(so_pastas, "Files"));
    EXPECT_TRUE(nomes(teste::analisar_pasta(pasta)).empty());
    teste::gravar_arquivo(pasta / "Manifest.db", so_pastas);
    auto registro = std::make_shared<RegistroTemporarios>();
    const auto aberto = abrir_backup(pasta.string(), std::nullopt, [](std::string_view) {}, registro);
    ASSERT_FALSE(aberto.ok());
    EXPECT_EQ(texto(aberto.erro()), "Não consegui ler um banco de dados do celular: " + faltando);
  }
}

}  // namespace
