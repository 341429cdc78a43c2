/*
 * Pins the translated texts and the rules that choose them. Tests of traduzir depend on
 * process-wide state: mudar_idioma sets the current language and later calls of traduzir follow
 * it, so the order of the two matters. Other tests leave that state alone and name the language
 * themselves, through traduzir_na_tabela or a bundle taken from the table. The last group holds
 * the embedded resources against the .ftl files on disk and against each other, with pt-BR as the
 * reference for keys and variables.
 */
#include "nucleo/src/idioma/traduzir.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "nucleo/src/idioma/idioma.hpp"
#include "nucleo/src/idioma/textos_ftl.hpp"
#include "nucleo/src/idioma/traducoes.hpp"
#include "nucleo/tests/apoio/idioma_guardado.hpp"

namespace {

using pelorin::Argumentos;
using pelorin::traduzir;

// The current language is process-wide: every test that sets it puts it back.
class Traduzir : public ::testing::Test {
 protected:
  // GoogleTest builds a new fixture object for each test, so this member lives for exactly one
  // test and is destroyed even when an ASSERT leaves the test early.
  pelorin::teste::IdiomaGuardado idioma_;
};

TEST_F(Traduzir, TextosDoPtBr) {
  // traduzir takes no language, so it must be set before the loop; the texts below hold for pt-BR
  // only.
  pelorin::mudar_idioma("pt-BR");
  struct Caso {
    std::string chave;
    Argumentos argumentos;
    std::string esperado;
  };
  // The rows with n also show the plural rule: in pt-BR 0 and 1 take the singular ("0 mensagem"),
  // 2 and above here the plural, and 10000 is written without a thousands separator.
  const Caso casos[] = {
      {"cat-fotos", {}, "Fotos e vídeos"},
      {"cat-mensagens", {}, "Mensagens"},
      {"cat-whatsapp", {}, "WhatsApp"},
      {"cat-contatos", {}, "Contatos"},
      {"cat-chamadas", {}, "Chamadas"},
      {"cat-gravacoes", {}, "Gravações"},
      {"cat-arquivos", {}, "Arquivos"},
      {"chamada-recebida", {}, "Recebida"},
      {"chamada-feita", {}, "Feita"},
      {"chamada-perdida", {}, "Perdida"},
      {"chamada-recusada", {}, "Recusada"},
      {"celular", {}, "Celular"},
      {"celular-android", {}, "Celular Android"},
      {"sem-nome", {}, "Sem nome"},
      {"conversa-sem-titulo", {}, "Conversa"},
      {"formato-data-hora", {}, "%d/%m/%Y %H:%M"},
      {"pasta-sem-data", {}, "Sem data"},
      {"pasta-apagadas", {}, "Apagadas recentemente"},
      {"pasta-lixeira", {}, "Lixeira"},
      {"pasta-anexos", {}, "anexos"},
      {"pasta-nao-existe", {{"pasta", "C:\\x"}}, "a pasta C:\\x não existe"},
      {"arquivo-relatorio", {}, "Relatório"},
      {"arquivo-todas-conversas", {}, "Todas as conversas"},
      {"arquivo-contatos", {}, "contatos"},
      {"arquivo-chamadas", {}, "chamadas"},
      {"csv-contatos", {}, "Nome|Empresa|Telefones|E-mails"},
      {"csv-chamadas", {}, "Data|Tipo|Número|Nome|Duração (s)"},
      {"erro-io", {{"detalhe", "x"}}, "Não consegui ler ou gravar um arquivo: x"},
      {"erro-nao-e-backup", {{"detalhe", "x"}}, "Esta pasta não parece um backup de iPhone feito no PC (x)."},
      {"erro-backup-incompleto", {},
       "Este backup ficou pela metade. Faça um backup novo com o idevicebackup2 (pacote libimobiledevice-utils do Debian): "
       "com o iPhone ligado pelo cabo, rode idevicebackup2 backup --full seguido de uma pasta e tente de novo."},
      {"erro-pede-senha", {},
       "Este backup é criptografado. Digite a senha que foi escolhida ao ativar a criptografia."},
      {"erro-senha-errada", {}, "A senha não abre este backup. Confira maiúsculas e minúsculas e tente de novo."},
      {"erro-formato", {{"detalhe", "x"}}, "Encontrei um arquivo num formato que não reconheço: x"},
      {"erro-banco", {{"detalhe", "x"}}, "Não consegui ler um banco de dados do celular: x"},
      {"erro-adb", {{"detalhe", "x"}}, "Não consegui conversar com o celular pelo cabo: x"},
      {"erro-cancelado", {}, "Cancelado."},
      {"adb-resposta-invalida", {}, "resposta inválida do adb"},
      {"adb-resposta-inesperada", {}, "resposta inesperada do adb"},
      {"adb-recusou", {}, "o celular recusou o pedido"},
      {"android-nao-libera", {}, "o aparelho não libera"},
      {"ferramentas-falha-download", {{"detalhe", "x"}}, "não consegui baixar as ferramentas do Google: x"},
      {"ferramentas-sem-adb", {}, "o pacote do Google não tem o adb"},
      {"backup-manifesto-sem-tabela", {}, "Manifest.db sem a tabela Files"},
      {"backup-arquivo-sem-chave", {}, "arquivo sem chave num backup criptografado"},
      {"backup-arquivo-sumiu", {}, "arquivo não está mais no backup"},
      {"backup-blocos-incompletos", {}, "arquivo criptografado com tamanho que não fecha em blocos"},
      {"aviso-android-mensagens", {},
       "Este celular não libera as mensagens SMS pelo cabo (acontece em muitos aparelhos recentes)."},
      {"aviso-android-chamadas", {}, "Este celular não libera o histórico de chamadas pelo cabo."},
      {"aviso-android-whatsapp", {},
       "No Android, o WhatsApp guarda as conversas criptografadas. O app salva fotos, áudios, vídeos e "
       "documentos; as mensagens de texto voltam pelo backup do próprio WhatsApp."},
      {"aviso-iphone-contatos", {{"detalhe", "x"}}, "Não consegui ler os contatos: x"},
      {"aviso-iphone-mensagens", {{"detalhe", "x"}}, "Não consegui ler as mensagens: x"},
      {"aviso-iphone-whatsapp", {{"detalhe", "x"}}, "Não consegui ler as conversas do WhatsApp: x"},
      {"aviso-iphone-chamadas", {{"detalhe", "x"}}, "Não consegui ler as chamadas: x"},
      {"aviso-iphone-fotos", {{"detalhe", "x"}},
       "Não consegui ler a biblioteca de fotos (as fotos são salvas mesmo assim, pela data do arquivo): x"},
      {"aviso-iphone-contatos-incompleto", {{"detalhe", "x"}},
       "Não consegui ler todos os contatos; os que consegui ler foram mantidos: x"},
      {"aviso-iphone-mensagens-incompleto", {{"detalhe", "x"}},
       "Não consegui ler todas as mensagens; as que consegui ler foram mantidas: x"},
      {"aviso-iphone-whatsapp-incompleto", {{"detalhe", "x"}},
       "Não consegui ler todas as conversas do WhatsApp; o que consegui ler foi mantido: x"},
      {"aviso-iphone-chamadas-incompleto", {{"detalhe", "x"}},
       "Não consegui ler todas as chamadas; as que consegui ler foram mantidas: x"},
      {"aviso-iphone-fotos-incompleto", {{"detalhe", "x"}},
       "Não consegui ler a biblioteca de fotos inteira (todas as fotos são salvas mesmo assim, algumas pela data do "
       "arquivo): x"},
      {"aviso-iphone-manifesto-incompleto", {{"detalhe", "x"}},
       "Não consegui ler toda a lista de arquivos do backup; os arquivos cuja entrada não consegui ler ficaram de fora: x"},
      {"problema-nomes-repetidos", {}, "nomes demais repetidos"},
      {"problema-criar-arquivo", {{"detalhe", "x"}}, "não consegui criar o arquivo no destino: x"},
      {"problema-leitura-parou", {{"detalhe", "x"}}, "a leitura parou no meio: x"},
      {"problema-sha-gravado", {}, "o arquivo gravado não bate com o que foi lido (disco com defeito ou cheio?)"},
      {"problema-sha-origem", {},
       "o arquivo mudou no celular enquanto era copiado, ou a cópia veio diferente; vale salvar de novo"},
      {"problema-pagina-conversa", {{"detalhe", "x"}}, "não consegui criar a página da conversa: x"},
      {"problema-gravar-conversa", {{"detalhe", "x"}}, "não consegui gravar a conversa: x"},
      {"problema-indice", {{"detalhe", "x"}}, "não consegui gravar o índice: x"},
      {"problema-contatos", {{"detalhe", "x"}}, "não consegui gravar os contatos: x"},
      {"problema-chamadas", {{"detalhe", "x"}}, "não consegui gravar as chamadas: x"},
      {"html-anexo-nao-salvo", {}, "anexo não salvo"},
      {"html-sub-conversa", {{"n", 3}, {"aparelho", "Celular"}}, "3 mensagens · salvo do Celular pelo Pelorin"},
      {"html-sub-conversa", {{"n", 1}, {"aparelho", "iPhone"}}, "1 mensagem · salvo do iPhone pelo Pelorin"},
      {"html-mensagens", {{"n", 1}}, "1 mensagem"},
      {"html-mensagens", {{"n", 2}}, "2 mensagens"},
      {"html-mensagens", {{"n", 0}}, "0 mensagem"},
      {"html-conversas", {{"n", 1}}, "1 conversa"},
      {"html-conversas", {{"n", 10000}}, "10000 conversas"},
      {"rel-titulo", {{"aparelho", "iPhone de Ana"}}, "Relatório · iPhone de Ana"},
      {"rel-periodo", {{"inicio", "a"}, {"fim", "b"}, {"versao", "0.1.3"}}, "De a a b · Pelorin 0.1.3"},
      {"rel-conferidos", {{"n", 1}}, "1 arquivo gravado e conferido pelo SHA-256 depois de gravado."},
      {"rel-conferidos", {{"n", 5}}, "5 arquivos gravados e conferidos pelo SHA-256 depois de gravados."},
      {"rel-conferidos-origem", {{"n", 2}}, "2 conferidos também com o SHA-256 calculado no próprio celular."},
      {"app-sem-ferramentas", {}, "As ferramentas do Google ainda não foram baixadas."},
      {"app-nada-aberto", {}, "Nada aberto."},
      {"app-escolha-categoria", {}, "Escolha pelo menos uma categoria."},
  };
  for (const auto& c : casos) {
    // EXPECT lets the loop go on after a mismatch, so one run reports each wrong text; the trace
    // tells which key it belongs to.
    SCOPED_TRACE(c.chave);
    EXPECT_EQ(traduzir(c.chave, c.argumentos), c.esperado);
  }
}

// One running sequence: each check depends on the last mudar_idioma above it, so blocks cannot be
// reordered freely.
TEST_F(Traduzir, CasosDeBorda) {
  // The language follows mudar_idioma at every call.
  EXPECT_EQ(pelorin::mudar_idioma("fr_CA"), "fr");
  // The region is dropped, fr_CA to fr; the value returned above is the code chosen, not the one
  // asked for.
  EXPECT_EQ(traduzir("cat-fotos"), "Photos et vidéos");
  pelorin::mudar_idioma("ar");
  EXPECT_EQ(traduzir("erro-cancelado"), "تم الإلغاء.");
  pelorin::mudar_idioma("pt-BR");
  // Same key as two lines up, after a switch: a text remembered by key alone would still be Arabic
  // here.
  EXPECT_EQ(traduzir("erro-cancelado"), "Cancelado.");

  // A key that no resource has comes back as it was asked.
  EXPECT_EQ(traduzir("chave-inexistente"), "chave-inexistente");
  // Arguments change nothing for a missing key, since there is no pattern to put them in.
  EXPECT_EQ(traduzir("chave-inexistente", {{"n", 1}}), "chave-inexistente");
  EXPECT_EQ(traduzir(""), "");

  // A variable the caller does not pass is written as its reference.
  EXPECT_EQ(traduzir("pasta-nao-existe"), "a pasta {$pasta} não existe");
  // An argument under another name does not fill the gap: outra is ignored and $detalhe stays
  // visible.
  EXPECT_EQ(traduzir("erro-io", {{"outra", "x"}}), "Não consegui ler ou gravar um arquivo: {$detalhe}");
  // A selector without its variable takes the default variant.
  EXPECT_EQ(traduzir("html-mensagens"), "{$n} mensagens");
  // A count passed as text is inserted as it stands and picks no plural form.
  EXPECT_EQ(traduzir("html-mensagens", {{"n", "1"}}), "1 mensagens");

  // pt-PT counts 0 as plural while pt-BR counts it as singular, so the two must not share one
  // plural rule.
  pelorin::mudar_idioma("pt-PT");
  EXPECT_EQ(traduzir("html-mensagens", {{"n", 0}}), "0 mensagens");
  EXPECT_EQ(traduzir("html-mensagens", {{"n", 1}}), "1 mensagem");

  // No isolation marks around placeables, whatever the direction of the text.
  pelorin::mudar_idioma("ar");
  // Quotes and braces in the value check that an argument is inserted as plain text: {y} must come
  // out unchanged, not be read as a placeable.
  const std::string arabe = "ملف تالف \"x\" {y}";
  const std::string t = traduzir("erro-io", {{"detalhe", arabe}});
  EXPECT_EQ(t, "تعذّرت قراءة ملف أو كتابته: " + arabe);
  // U+2068 and U+2069 are the isolation marks Fluent can put around a placeable. The equality
  // above already excludes them; when it fails, these two checks show whether the marks are the
  // cause.
  EXPECT_EQ(t.find("\u2068"), std::string::npos);
  EXPECT_EQ(t.find("\u2069"), std::string::npos);
}

TEST_F(Traduzir, FormasDePluralPorIdioma) {
  struct Caso {
    std::string idioma;
    // A double, so that fractions can be tried; whole values must still print without decimals, 1
    // as "1".
    double n;
    std::string esperado;
  };
  // 1.5 separates the rules: pt-BR looks at the integer part, 1, and takes the singular, while
  // pt-PT and en take the plural. The decimal sign follows the language too. One million has a
  // plural category of its own in es and fr, and must still end up with the ordinary plural text.
  // ja and ar use one wording for every number.
  const Caso casos[] = {
      {"pt-BR", 0, "0 mensagem"},      {"pt-BR", 1, "1 mensagem"},       {"pt-BR", 2, "2 mensagens"},
      {"pt-BR", 1.5, "1,5 mensagem"},  {"pt-PT", 0, "0 mensagens"},      {"pt-PT", 1, "1 mensagem"},
      {"pt-PT", 1.5, "1,5 mensagens"}, {"en", 0, "0 messages"},          {"en", 1, "1 message"},
      {"en", 1.5, "1.5 messages"},     {"es", 1, "1 mensaje"},           {"es", 0, "0 mensajes"},
      {"es", 1000000, "1000000 mensajes"},
      {"fr", 0, "0 message"},          {"fr", 1, "1 message"},           {"fr", 2, "2 messages"},
      {"fr", 1000000, "1000000 messages"},
      {"de", 1, "1 Nachricht"},        {"de", 0, "0 Nachrichten"},       {"it", 1, "1 messaggio"},
      {"it", 0, "0 messaggi"},         {"ja", 1, "メッセージ 1 件"},     {"ja", 10000, "メッセージ 10000 件"},
      {"ar", 0, "عدد الرسائل: 0"},     {"ar", 2, "عدد الرسائل: 2"},
  };
  for (const auto& c : casos) {
    // std::to_string writes six decimals, so the trace reads "pt-BR 1.500000"; this is only a
    // label and has no part in the comparison.
    SCOPED_TRACE(c.idioma + " " + std::to_string(c.n));
    // Set on each pass because neighbouring rows change language.
    pelorin::mudar_idioma(c.idioma);
    EXPECT_EQ(traduzir("html-mensagens", {{"n", c.n}}), c.esperado);
  }
}

TEST_F(Traduzir, ValeEmTodasAsThreads) {
  // Many threads at once: the table and each bundle's plural rules are shared.
  std::vector<std::thread> threads;
  // One slot per thread: writes to different elements do not race, so no lock is needed. The array
  // must not be resized or shared by index.
  std::array<std::string, 8> resultados;
  for (std::size_t i = 0; i < resultados.size(); ++i) {
    // i is captured by value because the loop changes it while threads run; resultados can be
    // captured by reference because it outlives the joins below.
    threads.emplace_back([&resultados, i] {
      std::string t;
      // k % 3 runs through 0, 1 and 2, so singular and plural forms are both chosen while other
      // threads use the same rules.
      for (int k = 0; k < 200; ++k)
        for (const auto& pacote : pelorin::traducoes().pacotes()) {
          // Goes straight to the bundles, so the current language plays no part and each round
          // covers every language in the table.
          const auto* m = pacote->mensagem("html-conversas");
          Argumentos a{{"n", k % 3}};
          t += pacote->formatar(m->valor, &a);
        }
      resultados[i] = t;
    });
  }
  // Joining comes first: it makes the threads' writes visible here and ends their use of
  // resultados.
  for (auto& t : threads) t.join();
  // This proves only that the threads agree with each other; the right wording is pinned by the
  // tests above.
  for (const auto& r : resultados) EXPECT_EQ(r, resultados.front());
}

// ---- the lookup rules, on a table of test resources ----

TEST(TraduzirNaTabela, CandidatosEFormatacao) {
  // falta exists in both languages with different words, so a wrong fallback after a formatting
  // error would show as "oi" instead of "hi".
  const std::pair<std::string_view, std::string_view> textos[] = {
      {"pt-BR", "so-no-pt = só em pt-BR\nfalta = oi { $nome }\nsimples = texto { \"\" }\n"},
      {"en", "falta = hi { $nome }\nsimples = plain\n"},
  };
  auto tabela = pelorin::TabelaTraducoes::montar(textos);
  // Must come before valor(): if the test resources do not parse, the test stops here and prints
  // the reason.
  ASSERT_TRUE(tabela.ok()) << tabela.erro();
  const auto& t = tabela.valor();
  struct Caso {
    std::string codigo, chave, esperado;
  };
  const Caso casos[] = {
      {"en", "simples", "plain"},
      {"en", "so-no-pt", "só em pt-BR"},  // missing in en: pt-BR
      {"en", "falta", "hi {$nome}"},      // formats with errors: no fallback
      {"pt-BR", "simples", "texto "},
      {"ja", "simples", "texto "},        // no bundle for the code: pt-BR
      {"en", "nenhuma", "nenhuma"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.codigo + " " + c.chave);
    // nullptr means no arguments at all, which is what leaves $nome unresolved in falta.
    EXPECT_EQ(pelorin::traduzir_na_tabela(t, c.codigo, c.chave, nullptr), c.esperado);
  }
}

// ---- the nine embedded resources ----

TEST(RecursosDoMotor, EmbutidosByteAByteNaOrdemDosIdiomas) {
  // An ASSERT, because the loop uses one index for both lists and relies on their equal length.
  ASSERT_EQ(pelorin::TEXTOS_FTL.size(), pelorin::IDIOMAS.size());
  for (std::size_t i = 0; i < pelorin::IDIOMAS.size(); ++i) {
    const auto& [codigo, texto] = pelorin::TEXTOS_FTL[i];
    SCOPED_TRACE(std::string(codigo));
    EXPECT_EQ(codigo, pelorin::IDIOMAS[i]);
    // Binary mode keeps the bytes as they are; where text mode turns CRLF into LF, the comparison
    // below would fail.
    std::ifstream arquivo(std::string(PELORIN_RAIZ) + "/locales/" + std::string(codigo) + "/celular.ftl",
                          std::ios::binary);
    ASSERT_TRUE(arquivo);
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    const std::string no_disco((std::istreambuf_iterator<char>(arquivo)), std::istreambuf_iterator<char>());
    EXPECT_EQ(texto, no_disco);
    // CRLF line ends only.
    for (std::size_t p = texto.find('\n'); p != std::string_view::npos; p = texto.find('\n', p + 1))
      ASSERT_TRUE(p > 0 && texto[p - 1] == '\r') << "LF sem CR no byte " << p;
    // The loop above only judges line ends it finds, so a last line without one, or an empty text,
    // is caught here.
    EXPECT_TRUE(texto.ends_with("\r\n"));
  }
}

// What a message asks of its callers: its variables and whether it selects on a plural form.
struct Forma {
  std::vector<std::string> variaveis;
  bool seletor = false;
  bool operator==(const Forma&) const = default;
};

// Looks at the pattern's own elements and does not descend into them: a select nested inside
// another expression is not found.
bool tem_selecao(const pelorin::fluent::Padrao& padrao) {
  for (const auto& e : padrao)
    if (const auto* x = std::get_if<std::unique_ptr<pelorin::fluent::Expressao>>(&e))
      if (std::holds_alternative<pelorin::fluent::Selecao>((*x)->v)) return true;
  return false;
}

TEST(RecursosDoMotor, MesmasChavesEVariaveisEmTodos) {
  const auto& tabela = pelorin::traducoes();
  const auto* pt = tabela.pacote("pt-BR");
  ASSERT_NE(pt, nullptr);
  std::set<std::string> chaves_pt;
  for (const auto& m : pt->mensagens()) chaves_pt.insert(m.id);
  // The comparisons between languages cannot notice a key dropped from all of them at once; this
  // total can. Adding or removing a message means changing it.
  EXPECT_EQ(chaves_pt.size(), 107u);

  // Keys whose text depends on a count. A new message with plural forms has to be listed here, or
  // the check on selectors below fails.
  const std::set<std::string> plurais = {"html-sub-conversa", "html-mensagens", "html-conversas", "rel-conferidos",
                                         "aviso-pasta-ilegivel", "aviso-android-pasta-ilegivel"};
  for (const auto codigo : pelorin::IDIOMAS) {
    SCOPED_TRACE(std::string(codigo));
    const auto* pacote = tabela.pacote(codigo);
    ASSERT_NE(pacote, nullptr);
    std::set<std::string> chaves;
    for (const auto& m : pacote->mensagens()) chaves.insert(m.id);
    // Set equality works both ways: it reports keys a language lacks and keys pt-BR does not have.
    EXPECT_EQ(chaves, chaves_pt);
    // These two word their counts so that one form fits any number, and so must have no selector.
    const bool uma_forma = codigo == "ja" || codigo == "ar";
    for (const auto& m : pacote->mensagens()) {
      SCOPED_TRACE(m.id);
      const auto* original = pt->mensagem(m.id);
      // A key unknown to pt-BR was already reported by the set comparison; skipping it avoids a
      // null dereference.
      if (!original) continue;
      auto vars = pelorin::fluent::variaveis_de(m.valor);
      auto vars_pt = pelorin::fluent::variaveis_de(original->valor);
      // Word order differs between languages, so both lists are sorted and only their contents
      // count.
      std::sort(vars.begin(), vars.end());
      std::sort(vars_pt.begin(), vars_pt.end());
      EXPECT_EQ(vars, vars_pt);
      // Also fails when an unlisted message has a selector. For html-mensagens the expected value
      // is true in en and false in ja.
      EXPECT_EQ(tem_selecao(m.valor), plurais.contains(m.id) && !uma_forma);
    }
  }
}

TEST(RecursosDoMotor, FormatosDeDataESeparadorDasPlanilhas) {
  // The loop runs over this list and not over IDIOMAS, so a new language is checked only once it
  // has a row here.
  const std::pair<std::string, std::string> formatos[] = {
      {"pt-BR", "%d/%m/%Y %H:%M"}, {"pt-PT", "%d/%m/%Y %H:%M"}, {"es", "%d/%m/%Y %H:%M"},
      {"fr", "%d/%m/%Y %H:%M"},    {"it", "%d/%m/%Y %H:%M"},    {"ar", "%d/%m/%Y %H:%M"},
      {"en", "%Y-%m-%d %H:%M"},    {"de", "%d.%m.%Y %H:%M"},    {"ja", "%Y/%m/%d %H:%M"},
  };
  const auto& tabela = pelorin::traducoes();
  for (const auto& [codigo, formato] : formatos) {
    SCOPED_TRACE(codigo);
    const auto* pacote = tabela.pacote(codigo);
    // Needed because the lookup falls back to pt-BR: without it, a missing es bundle would still
    // yield the expected date format and pass.
    ASSERT_NE(pacote, nullptr);
    EXPECT_EQ(pelorin::traduzir_na_tabela(tabela, codigo, "formato-data-hora", nullptr), formato);
    // Fields are one more than the bars: "Nome|Empresa|Telefones|E-mails" has 3 bars, so 4 fields.
    // A missing key comes back as its own name, without bars, and counts as 1.
    const auto campos = [&](const char* chave) {
      const std::string t = pelorin::traduzir_na_tabela(tabela, codigo, chave, nullptr);
      return std::count(t.begin(), t.end(), '|') + 1;
    };
    // The number of columns must be the same in every language, so a translated heading must not
    // contain a bar itself.
    EXPECT_EQ(campos("csv-contatos"), 4);
    EXPECT_EQ(campos("csv-chamadas"), 5);
  }
}

}  // namespace
