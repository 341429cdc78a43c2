/*
 * Checks three things: how an analysis is summed up in rows, how errors become a code and a
 * message, and how the analysis job treats the slot holding the open source. The first two groups
 * feed hand-built values to plain functions. The job's tests scan a real temporary folder, usually
 * after putting a marked source in the slot, then look at the answer, at whether the marked source
 * was destroyed and at how many items the slot now holds. Success replaces the earlier source,
 * even with an empty analysis; a failed or cancelled job leaves it in place.
 */
#include "celular/src/analise/tarefa_analisar.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "celular/tests/apoio/progresso_gravado.hpp"
#include "celular/tests/apoio/idioma_fixo.hpp"
#include "nucleo/src/idioma/traduzir.hpp"
#include "celular/tests/apoio/servidor_adb_teste.hpp"
#include "nucleo/tests/apoio/idioma_guardado.hpp"
#include "nucleo/tests/apoio/pasta_temporaria.hpp"

namespace {

namespace fs = std::filesystem;
using pelorin::Analise;
using pelorin::Arquivo;
using pelorin::Categoria;
using pelorin::Erro;
using pelorin::ErroComCodigo;
using pelorin::ErroEs;
using pelorin::Escolha;
using pelorin::LinhaResumo;
using pelorin::nome;
using pelorin::resumir_analise;
using pelorin::tarefa_analisar;
using pelorin::traduzir;

// The two flags are positional, deleted first and attachment second, so a live attachment is
// written `false, true`.
Arquivo arquivo(Categoria c, std::uint64_t tamanho, bool apagado = false, bool anexo = false) {
  Arquivo a;
  a.categoria = c;
  a.tamanho = tamanho;
  a.apagado = apagado;
  a.anexo = anexo;
  return a;
}

class Resumo : public pelorin::teste::EmPtBr {};

TEST_F(Resumo, FotosEConversaComAnexos) {
  Analise a;
  a.arquivos = {arquivo(Categoria::Fotos, 1), arquivo(Categoria::Fotos, 2, true),
                arquivo(Categoria::Mensagens, 10, false, true), arquivo(Categoria::Fotos, 3),
                arquivo(Categoria::Mensagens, 20, false, true)};
  a.conversas.push_back({"Ana", {}, Categoria::Mensagens});
  // The numbers in a row are items, files, bytes and deleted files. The photos give 1 + 2 + 3 = 6
  // bytes with one deleted. For messages the item is the conversation, so one conversation with
  // attachments of 10 and 20 bytes gives 1, 2, 30, 0.
  const std::vector<LinhaResumo> esperado = {
      {Categoria::Fotos, nome(Categoria::Fotos), 3, 3, 6, 1},
      {Categoria::Mensagens, nome(Categoria::Mensagens), 1, 2, 30, 0},
  };
  EXPECT_EQ(resumir_analise(a), esperado);
}

TEST_F(Resumo, ContatosSemChamadasSoAnexosEOrdemFixa) {
  Analise a;
  a.arquivos = {arquivo(Categoria::Arquivos, 5), arquivo(Categoria::Whatsapp, 7, true, true)};
  a.contatos.resize(4);
  a.conversas.push_back({"", {}, Categoria::Mensagens});
  // Rows follow a fixed category order, not the input's: the plain file was added first and comes
  // last. A category gets a row when it has either items or files, hence a conversation with no
  // files and a WhatsApp attachment with no conversation.
  const std::vector<LinhaResumo> esperado = {
      {Categoria::Mensagens, nome(Categoria::Mensagens), 1, 0, 0, 0},
      {Categoria::Whatsapp, nome(Categoria::Whatsapp), 0, 1, 7, 1},  // only an attachment
      {Categoria::Contatos, nome(Categoria::Contatos), 4, 0, 0, 0},
      {Categoria::Arquivos, nome(Categoria::Arquivos), 1, 1, 5, 0},
  };
  EXPECT_EQ(resumir_analise(a), esperado);
  a.chamadas.resize(2);
  // The two calls add a fifth row; with none, the category was left out rather than shown with
  // zeros.
  EXPECT_EQ(resumir_analise(a).size(), 5u);
  EXPECT_TRUE(resumir_analise(Analise{}).empty());
}

class ErroParaPagina : public pelorin::teste::EmPtBr {};

TEST_F(ErroParaPagina, CodigoPorVariante) {
  // Variants without a code of their own share "outro", so for those only the message tells what
  // happened.
  const std::pair<Erro, const char*> casos[] = {
      {ErroEs::de_texto(pelorin::TipoErroEs::NaoEncontrado, "x"), "outro"},
      {Erro::NaoEBackup{"d"}, "outro"},
      {Erro::BackupIncompleto{}, "incompleto"},
      {Erro::PedeSenha{}, "pede_senha"},
      {Erro::SenhaErrada{}, "senha_errada"},
      {Erro::Formato{"f"}, "outro"},
      {Erro::Banco{"b"}, "outro"},
      {Erro::Adb{"a"}, "adb"},
      {Erro::Cancelado{}, "cancelado"},
  };
  for (const auto& [erro, codigo] : casos) {
    SCOPED_TRACE(codigo);
    const ErroComCodigo e = pelorin::erro_com_codigo(erro);
    EXPECT_EQ(e.codigo, codigo);
    EXPECT_EQ(e.mensagem, pelorin::texto(erro));
  }
}

TEST_F(ErroParaPagina, TresFormasDeTexto) {
  // A broken lock has one fixed English text, while an `Erro` is shown in the current language. An
  // `ErroEs` shows the system's text with its number, the text it was given unchanged, or a fixed
  // phrase when it has only a kind.
  EXPECT_EQ(pelorin::erro_para_texto(pelorin::TravaQuebrada{}), "poisoned lock: another task failed inside");
  EXPECT_EQ(pelorin::erro_para_texto(Erro(Erro::Cancelado{})), traduzir("erro-cancelado"));
  EXPECT_EQ(pelorin::erro_para_texto(ErroEs::do_sistema(2)), "No such file or directory (os error 2)");
  EXPECT_EQ(pelorin::erro_para_texto(ErroEs::de_texto(pelorin::TipoErroEs::Outro, "adb: recusado")), "adb: recusado");
  EXPECT_EQ(pelorin::erro_para_texto(ErroEs::de_tipo(pelorin::TipoErroEs::NaoEncontrado)), "entity not found");
}

// A source that records its own destruction.
class FonteMarcada : public pelorin::Fonte {
 public:
  explicit FonteMarcada(bool* destruida) : destruida_(destruida) {}
  ~FonteMarcada() override { *destruida_ = true; }
  // Writes nothing and reports zero bytes; the tests here never copy from this source.
  pelorin::Resultado<std::uint64_t, ErroEs> copiar(const Arquivo&, pelorin::Escritor&) override { return 0; }

 private:
  bool* destruida_;
};

class TarefaAnalisar : public pelorin::teste::PastaTemporaria {
 protected:
  void criar(const std::string& rel, const std::string& bytes = "x") {
    // An ofstream does not create missing folders: without this step the file would silently not
    // exist.
    fs::create_directories((pasta_ / rel).parent_path());
    std::ofstream(pasta_ / rel, std::ios::binary) << bytes;
  }
  // No adb server on this port and no tools folder: nothing is started.
  pelorin::ConfigAdb adb_{pelorin::EnderecoAdb{pelorin::teste::porta_livre()}, pasta_ / "sem-ferramentas"};
  // The environment is built anew on each call, so what a test changes beforehand in `adb_` or the
  // cancel flag reaches the job.
  auto analisar(Escolha e) {
    // The progress sink lives in the fixture: an aliasing handle that owns nothing.
    const pelorin::AmbienteAnalise ambiente{std::shared_ptr<pelorin::Progresso>(std::shared_ptr<void>(), &progresso_),
                                            estado_.aberta, cancelado_, estado_.temporarios,
                                            relogio_.relogio(), adb_};
    return tarefa_analisar(ambiente, std::move(e));
  }
  // Puts an open source with one item and a marked Fonte into the slot.
  void abrir_anterior() {
    pelorin::FonteAberta f;
    f.analise.arquivos.push_back(arquivo(Categoria::Arquivos, 1));
    f.fonte = std::make_unique<FonteMarcada>(&anterior_destruida_);
    ASSERT_TRUE(pelorin::guardar_fonte_aberta(*estado_.aberta, std::move(f)).ok());
  }
  std::size_t itens_abertos() {
    // An empty slot counts as 0. Tests that break the lock look at the destruction flag instead of
    // calling this.
    const auto f = estado_.aberta->compartilhar().valor();
    return f ? f->analise().arquivos.size() : 0;
  }
  void quebrar_trava() {
    estado_.aberta->quebrar();
    ASSERT_TRUE(estado_.aberta->quebrada());
  }

  // Some tests compare literal Portuguese messages, so the language must be set before they run.
  pelorin::teste::IdiomaGuardado idioma_{"pt-BR"};
  pelorin::Estado estado_;
  // Members are initialised in declaration order, and this one calls into `estado_`, so it must
  // stay below it.
  std::shared_ptr<std::atomic<bool>> cancelado_ = estado_.cancelamentos->nova();
  pelorin::teste::ProgressoGravado progresso_;
  pelorin::teste::RelogioManual relogio_;
  bool anterior_destruida_ = false;
};

TEST_F(TarefaAnalisar, PastaGuardaAFonteEResponde) {
  criar("DCIM/a.jpg", "aaa");
  criar("DCIM/b.jpg", "bb");
  criar("Docs/c.pdf", "c");
  abrir_anterior();
  auto r = analisar(Escolha::Pasta{pasta_.string()});
  ASSERT_TRUE(r.ok()) << r.erro().mensagem;
  const auto& resp = r.valor();
  ASSERT_TRUE(resp.fonte.has_value());
  EXPECT_EQ(resp.fonte->tipo, pelorin::TipoFonte::Pasta);
  EXPECT_EQ(resp.fonte->origem, pasta_.string());
  // Two photos of 3 and 2 bytes make 5; the PDF is a single byte.
  const std::vector<LinhaResumo> esperado = {
      {Categoria::Fotos, nome(Categoria::Fotos), 2, 2, 5, 0},
      {Categoria::Arquivos, nome(Categoria::Arquivos), 1, 1, 1, 0},
  };
  EXPECT_EQ(resp.resumo, esperado);
  EXPECT_TRUE(resp.avisos.empty());
  EXPECT_TRUE(anterior_destruida_);  // replaced, and destroyed
  EXPECT_EQ(itens_abertos(), 3u);
  EXPECT_FALSE(*cancelado_);
}

TEST_F(TarefaAnalisar, PastaSemNadaReconhecidoAbreAnaliseVazia) {
  // A file the scan does not recognise is neither an error nor a warning: the job succeeds with no
  // rows.
  criar("setup.exe");
  abrir_anterior();
  auto r = analisar(Escolha::Pasta{pasta_.string()});
  ASSERT_TRUE(r.ok());
  EXPECT_TRUE(r.valor().resumo.empty());
  EXPECT_TRUE(r.valor().avisos.empty());
  EXPECT_EQ(r.valor().fonte->tipo, pelorin::TipoFonte::Pasta);
  EXPECT_TRUE(anterior_destruida_);
  const auto f = estado_.aberta->compartilhar().valor();
  ASSERT_TRUE(f);
  EXPECT_TRUE(f->analise().arquivos.empty());
}

TEST_F(TarefaAnalisar, FalhaDeixaAFonteAnterior) {
  abrir_anterior();
  const std::string falta = (pasta_ / "nao-existe").string();
  auto r = analisar(Escolha::Pasta{falta});
  ASSERT_FALSE(r.ok());
  EXPECT_EQ(r.erro().codigo, "outro");
  EXPECT_EQ(r.erro().mensagem,
            pelorin::texto(Erro(ErroEs::de_texto(pelorin::TipoErroEs::NaoEncontrado,
                                                 traduzir("pasta-nao-existe", {{"pasta", falta}})))));
  // The check above builds its text from the same translations as the job; this literal also pins
  // the wording.
  EXPECT_EQ(r.erro().mensagem, "Não consegui ler ou gravar um arquivo: a pasta " + falta + " não existe");
  EXPECT_FALSE(anterior_destruida_);
  EXPECT_EQ(itens_abertos(), 1u);
}

TEST_F(TarefaAnalisar, CanceladoNoArquivo200DeixaAFonteAnterior) {
  // The scan reads the cancel flag only at every 200th file, so with fewer than 200 a flag set
  // beforehand would go unnoticed.
  for (int i = 0; i < 1000; ++i) criar("f" + std::to_string(i) + ".txt");
  abrir_anterior();
  *cancelado_ = true;
  auto r = analisar(Escolha::Pasta{pasta_.string()});
  ASSERT_FALSE(r.ok());
  EXPECT_EQ(r.erro(), (ErroComCodigo{"cancelado", "Cancelado."}));
  EXPECT_FALSE(anterior_destruida_);
  EXPECT_EQ(itens_abertos(), 1u);
  EXPECT_TRUE(*cancelado_);  // the job never writes the flag
}

TEST_F(TarefaAnalisar, TravaQuebradaRespondeOutroEGuardaNada) {
  criar("a.jpg");
  abrir_anterior();
  quebrar_trava();
  // The second round shows that a failed job does not mend the lock.
  for (int vez = 0; vez < 2; ++vez) {
    auto r = analisar(Escolha::Pasta{pasta_.string()});
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.erro().codigo, "outro");
    EXPECT_EQ(r.erro().mensagem, pelorin::texto(Erro::Formato{"poisoned lock: another task failed inside"}));
  }
  EXPECT_FALSE(anterior_destruida_);
}

TEST_F(TarefaAnalisar, GuardarComTravaQuebradaDestroiANova) {
  quebrar_trava();
  bool nova_destruida = false;
  pelorin::FonteAberta nova;
  nova.fonte = std::make_unique<FonteMarcada>(&nova_destruida);
  auto r = pelorin::guardar_fonte_aberta(*estado_.aberta, std::move(nova));
  ASSERT_FALSE(r.ok());
  EXPECT_EQ(r.erro(), Erro(Erro::Formato{"poisoned lock: another task failed inside"}));
  // `nova` was moved from, so the source died because the failed store did not keep it, not
  // because a local went out of scope.
  EXPECT_TRUE(nova_destruida);
}

TEST_F(TarefaAnalisar, AndroidSemFerramentasDaAdb) {
  const pelorin::teste::IdiomaGuardado idioma;
  abrir_anterior();
  // Android: the server cannot be started, so the answer is code "adb" with that text.
  const char* path = std::getenv("PATH");
  // Copied into a string because setenv may invalidate the pointer getenv returned.
  const std::string path_antes = path ? path : "";
  ::setenv("PATH", "/nao-existe", 1);
  adb_.pasta_ferramentas = pasta_ / "sem-ferramentas";
  // Two languages in a row show that the message is translated when the job runs, not kept from an
  // earlier run.
  for (const char* idioma : {"pt-BR", "en"}) {
    SCOPED_TRACE(idioma);
    pelorin::mudar_idioma(idioma);
    auto r = analisar(Escolha::Android{"emulador-5554"});
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.erro().codigo, "adb");
    EXPECT_EQ(r.erro().mensagem, pelorin::texto(Erro(Erro::Adb{traduzir("app-sem-ferramentas")})));
  }
  ::setenv("PATH", path_antes.c_str(), 1);
  EXPECT_EQ(itens_abertos(), 1u);
  // The job fails before it reports any progress.
  EXPECT_TRUE(progresso_.eventos().empty());
}

TEST_F(TarefaAnalisar, PrimeiroLendoSaiNaHoraEOsSeguintesA150ms) {
  // One progress text is due every 200 files, so 800 files give four, at 200, 400, 600 and 800.
  for (int i = 0; i < 800; ++i) criar("p/f" + std::to_string(i) + ".txt");
  auto r = analisar(Escolha::Pasta{pasta_.string()});
  ASSERT_TRUE(r.ok());
  // The clock never moves: only the first of the four texts goes out.
  const auto eventos = progresso_.eventos();
  ASSERT_EQ(eventos.size(), 1u);
  EXPECT_EQ(eventos[0].first, "lendo");
  // The text names the folder being read, not the file reached.
  EXPECT_EQ(eventos[0].second, pelorin::teste::ProgressoGravado::Valor((pasta_ / "p").string()));
}

}  // namespace
