// The adb client against a scripted stand-in server: request framing, status replies,
// length fields, the phone's features, the shell's output (with and without the command's
// exit status) and the time-outs.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <functional>
#include <future>
#include <mutex>
#include <thread>

#include "celular/src/android/cliente_adb.hpp"
#include "celular/src/android/servidor_adb.hpp"
#include "celular/tests/apoio/escuta_local.hpp"
#include "celular/tests/apoio/idioma_fixo.hpp"
#include "celular/tests/apoio/servidor_adb_teste.hpp"
#include "celular/tests/apoio/servidor_roteirizado.hpp"
#include "nucleo/src/idioma/traduzir.hpp"
#include "nucleo/tests/apoio/variavel_guardada.hpp"

namespace {

using namespace pelorin;
using teste::Par;
using teste::ServidorRoteirizado;
using namespace std::chrono_literals;

EnderecoAdb endereco(std::uint16_t porta, std::chrono::milliseconds leitura = 5000ms) {
  return EnderecoAdb{porta, 3000ms, leitura};
}

class ClienteAdb : public teste::EmPtBr {};

// adb's own rule for ANDROID_ADB_SERVER_PORT: decimal digits naming a port, else 5037.
TEST(PortaAdb, DoAmbiente) {
  const teste::VariavelGuardada guardada("ANDROID_ADB_SERVER_PORT");
  ::unsetenv("ANDROID_ADB_SERVER_PORT");
  EXPECT_EQ(porta_adb_do_ambiente(), 5037);
  const std::pair<const char*, std::uint16_t> casos[] = {
      {"5038", 5038},  {"1", 1},        {"65535", 65535}, {"000080", 80},  {"", 5037},
      {"0", 5037},     {"65536", 5037}, {"-1", 5037},     {"+5038", 5037}, {" 5038", 5037},
      {"5038 ", 5037}, {"50a8", 5037},  {"0x50", 5037},
      // Numbers that would wrap around to 5038.
      {"70574", 5037}, {"4294972334", 5037}, {"18446744073709556654", 5037},
  };
  for (const auto& [valor, porta] : casos) {
    SCOPED_TRACE(valor);
    ::setenv("ANDROID_ADB_SERVER_PORT", valor, 1);
    EXPECT_EQ(porta_adb_do_ambiente(), porta);
  }
}

// The read time-out the program's tests shorten: milliseconds from 1 to the 120 s it always
// is otherwise, never longer.
TEST(TempoLeituraAdb, DoAmbiente) {
  const teste::VariavelGuardada guardada("PELORIN_ADB_TEMPO_LEITURA_MS");
  ::unsetenv("PELORIN_ADB_TEMPO_LEITURA_MS");
  EXPECT_EQ(tempo_leitura_do_ambiente(), 120000ms);
  const std::pair<const char*, std::chrono::milliseconds> casos[] = {
      {"2000", 2000ms},      {"1", 1ms},          {"120000", 120000ms}, {"0", 120000ms},
      {"120001", 120000ms},  {"", 120000ms},      {"-5", 120000ms},     {"2s", 120000ms},
      {" 2000", 120000ms},   {"18446744073709553616", 120000ms},
  };
  for (const auto& [valor, tempo] : casos) {
    SCOPED_TRACE(valor);
    ::setenv("PELORIN_ADB_TEMPO_LEITURA_MS", valor, 1);
    EXPECT_EQ(tempo_leitura_do_ambiente(), tempo);
  }
}

TEST_F(ClienteAdb, PedidoDeTransporteEmUmaEscritaExata) {
  std::string visto;
  ServidorRoteirizado s([&](Par& p) {
    visto = p.ler(32).value_or("");
    p.escrever("OKAY");
  });
  auto c = adb_conectar_aparelho(endereco(s.porta()), "emulator-5554");
  ASSERT_TRUE(c.ok()) << c.erro().texto();
  EXPECT_EQ(visto, "001chost:transport:emulator-5554");
}

TEST_F(ClienteAdb, RespostasDeStatus) {
  struct Caso {
    const char* nome;
    std::string resposta;
    std::optional<std::string> falha;  // none: success
  };
  const std::string inesperada = traduzir("adb-resposta-inesperada");
  const std::string invalida = traduzir("adb-resposta-invalida");
  const Caso casos[] = {
      {"OKAY", "OKAY", std::nullopt},
      {"FAIL vazio", "FAIL0000", ""},
      {"FAIL com texto", "FAIL0014device 'x' not found", "device 'x' not found"},
      {"hex maiusculo", "FAIL001A" + std::string(26, 'z'), std::string(26, 'z')},
      {"mais no inicio", "FAIL+003abc", "abc"},
      {"UTF-8 invalido", "FAIL0003a\xff" "b", "a\xEF\xBF\xBD" "b"},
      {"OKAX", "OKAX", inesperada},
      {"FAI e branco", "FAI ", inesperada},
      {"tamanho 00g1", "FAIL00g1", invalida},
      {"mais no meio", "FAIL0+01", invalida},
      {"curto", "OK", "unexpected end of file"},
      {"mensagem curta", "FAIL0005ab", "unexpected end of file"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    ServidorRoteirizado s([&](Par& p) {
      p.pedido();
      p.escrever(c.resposta);
    });
    auto con = ConexaoAdb::abrir(endereco(s.porta()));
    ASSERT_TRUE(con.ok());
    auto r = adb_pedir(con.valor(), "host:version");
    if (!c.falha) {
      EXPECT_TRUE(r.ok()) << r.erro().texto();
    } else {
      ASSERT_FALSE(r.ok());
      EXPECT_EQ(r.erro().texto(), *c.falha);
      EXPECT_EQ(r.erro().tipo(), c.falha == "unexpected end of file" ? TipoErroEs::FimInesperado : TipoErroEs::Outro);
    }
  }
}

TEST_F(ClienteAdb, ServicoLongoDemaisEhRecusadoSemEnviar) {
  std::promise<std::string> recebido;
  auto visto = recebido.get_future();
  ServidorRoteirizado s([&](Par& p) { recebido.set_value(p.ate_o_fim()); });
  {
    auto con = ConexaoAdb::abrir(endereco(s.porta()));
    ASSERT_TRUE(con.ok());
    auto r = adb_pedir(con.valor(), "shell:" + std::string(0x10000, 'x'));
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.erro().codigo_do_sistema(), EMSGSIZE);
  }
  EXPECT_EQ(visto.get(), "");
  // The largest that fits is sent with the length ffff.
  std::string tamanho;
  ServidorRoteirizado s2([&](Par& p) {
    tamanho = p.ler(4).value_or("");
    p.ler(0xFFFF);
    p.escrever("OKAY");
  });
  auto con = ConexaoAdb::abrir(endereco(s2.porta()));
  ASSERT_TRUE(con.ok());
  EXPECT_TRUE(adb_pedir(con.valor(), std::string(0xFFFF, 'y')).ok());
  EXPECT_EQ(tamanho, "ffff");
}

// A shell command whose output the stand-in server prints, then closes. The connection that
// then asks whether the phone is still there is switched to it (OKAY) and asks nothing more.
Resultado<std::string, ErroEs> shell(const std::string& saida, std::string* comando = nullptr) {
  ServidorRoteirizado s([&](Par& p) {
    p.pedido();
    p.escrever("OKAY");
    const auto c = p.pedido();
    if (!c) return;
    if (comando) *comando = *c;
    p.escrever("OKAY");
    p.escrever(saida);
  });
  return adb_executar(endereco(s.porta()), "serie", "echo");
}

TEST_F(ClienteAdb, SaidaDoShell) {
  struct Caso {
    std::string saida, esperado;
  };
  const Caso casos[] = {
      {"a\r\nb\r\n", "a\nb\n"},
      {"a\rb\r", "a\rb\r"},
      {"x\xffy", "x\xEF\xBF\xBDy"},
      {"", ""},
      {std::string(200000, 'q'), std::string(200000, 'q')},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.saida.substr(0, 10));
    auto r = shell(c.saida);
    ASSERT_TRUE(r.ok()) << r.erro().texto();
    EXPECT_EQ(r.valor(), c.esperado);
  }
  std::string comando;
  ASSERT_TRUE(shell("", &comando).ok());
  EXPECT_EQ(comando, "shell:echo");
}

// One shell command's case: what the phone's stream carries, what is read, and whether the
// server is asked about the phone afterwards.
struct CasoShell {
  std::string nome;
  std::function<void(Par&)> fluxo;     // writes the stream's bytes
  std::string texto;                   // the text read
  std::optional<std::string> corte;    // the cut's text; none: whole
  std::optional<std::string> pergunta; // the server's answer when asked about the phone ("": none); none: not asked
  bool calar = false;                  // the stream goes silent after its bytes
  bool quebrada = false;               // the answer fails as invalid
};

// Runs "content query" through a stand-in whose features are `recursos` (the transport and
// `servico` answered OKAY, then the case's stream; a later transport, the question whether the
// phone is still there, answered with the case's answer), with adb_executar_com_corte and with
// adb_executar (which fails with a cut's cause), and checks the requests made.
void conferir_shell(const CasoShell& c, const std::string& recursos, const std::string& servico) {
  const std::string saiu = traduzir("adb-celular-saiu");
  for (const bool so_inteira : {false, true}) {
    SCOPED_TRACE(c.nome + (so_inteira ? ", adb_executar" : ", adb_executar_com_corte"));
    std::mutex m;
    std::vector<std::string> pedidos;
    std::atomic<bool> fim{false};
    ServidorRoteirizado s(
        [&](Par& p) {
          const auto transporte = p.pedido();
          if (!transporte) return;  // the question of the phone's features, answered by the stand-in
          std::unique_lock t(m);
          const bool pergunta = !pedidos.empty();
          pedidos.push_back(*transporte);
          t.unlock();
          if (pergunta) {
            p.escrever(c.pergunta.value_or(""));
            return (void)p.ate_o_fim();
          }
          p.escrever("OKAY");
          const auto pedido = p.pedido();
          t.lock();
          pedidos.push_back(pedido.value_or(""));
          t.unlock();
          p.escrever("OKAY");
          c.fluxo(p);
          while (c.calar && !fim) std::this_thread::sleep_for(10ms);
        },
        recursos);
    const EnderecoAdb e = endereco(s.porta(), 500ms);
    if (so_inteira) {
      auto r = adb_executar(e, "serie", "content query");
      fim = true;
      ASSERT_EQ(r.ok(), !c.corte && !c.quebrada);
      if (c.quebrada) EXPECT_EQ(r.erro().texto(), traduzir("adb-resposta-invalida"));
      else if (c.corte) EXPECT_EQ(r.erro().texto(), *c.corte);
      else EXPECT_EQ(r.valor(), c.texto);
    } else {
      auto r = adb_executar_com_corte(e, "serie", "content query");
      fim = true;
      if (c.quebrada) {
        ASSERT_FALSE(r.ok());
        EXPECT_EQ(r.erro().texto(), traduzir("adb-resposta-invalida"));
      } else {
        ASSERT_TRUE(r.ok()) << r.erro().texto();
        EXPECT_EQ(r.valor().texto, c.texto);
        ASSERT_EQ(r.valor().corte.has_value(), c.corte.has_value());
        if (c.corte) {
          EXPECT_EQ(r.valor().corte->texto(), *c.corte);
          EXPECT_EQ(aparelho_saiu(*r.valor().corte), *c.corte == saiu);
        }
      }
    }
    ASSERT_TRUE(s.esperar_encerradas(c.pergunta ? 3 : 2));  // the question of its features first
    std::vector<std::string> esperados = {"host:transport:serie", servico};
    if (c.pergunta) esperados.push_back("host:transport:serie");
    std::lock_guard t(m);
    EXPECT_EQ(pedidos, esperados);
  }
}

// The shell of a phone without shell_v2 (the stand-in's default features: none) has no end
// mark and no exit status: an output cut by the phone's going ends as a whole one does. It is
// whole only when the server still has the phone connected once the stream has ended, asked on
// a new connection; otherwise it is cut (the bytes read kept, the cause told), and adb_executar
// fails with that cause. A read that waits out the read time-out is a cut without that
// question.
TEST_F(ClienteAdb, SaidaVistaInteiraSoComOCelularAindaLigado) {
  const std::string saiu = traduzir("adb-celular-saiu");
  const std::string cortada = "Row: 0 contact_id=1, mimetype=x, data1=+55 11 9";
  const auto escrever = [&](Par& p) { p.escrever(cortada); };
  const CasoShell casos[] = {
      {"ligado", escrever, cortada, std::nullopt, "OKAY"},
      {"desligado", escrever, cortada, saiu, "FAIL000edevice offline"},
      {"sumiu", escrever, cortada, saiu, "FAIL001adevice 'serie' not found"},
      {"servidor sem resposta", escrever, cortada, saiu, ""},
      {"calado", escrever, cortada, ErroEs::do_sistema(ETIMEDOUT).texto(), std::nullopt, true},
  };
  for (const CasoShell& c : casos) conferir_shell(c, "", "shell:content query");
}

// The features the server recorded for a phone: asked on a connection of its own in one
// write, the comma-separated list read whole (empty names dropped); the server's refusal is
// its words, and a reply cut short fails.
TEST_F(ClienteAdb, RecursosDoAparelho) {
  struct Caso {
    const char* nome;
    std::string resposta;
    std::optional<std::vector<std::string>> recursos;  // none: it fails
    std::string falha = {};
  };
  const Caso casos[] = {
      {"dois", "OKAY000ccmd,shell_v2", std::vector<std::string>{"cmd", "shell_v2"}},
      {"nenhum", "OKAY0000", std::vector<std::string>{}},
      {"nomes vazios", "OKAY0007,a,,b,,", std::vector<std::string>{"a", "b"}},
      {"recusado", "FAIL0018device 'serie' not found", std::nullopt, "device 'serie' not found"},
      {"curto", "OKAY0008shell", std::nullopt, "unexpected end of file"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    std::string visto;
    ServidorRoteirizado s(
        [&](Par& p) {
          visto = p.ler(30).value_or("");
          p.escrever(c.resposta);
        },
        std::nullopt);
    auto r = adb_recursos_do_aparelho(endereco(s.porta()), "serie");
    EXPECT_EQ(visto, "001ahost-serial:serie:features");
    ASSERT_EQ(r.ok(), c.recursos.has_value());
    if (c.recursos) EXPECT_EQ(r.valor(), *c.recursos);
    else EXPECT_EQ(r.erro().texto(), c.falha);
  }
}

// A packet of the shell with exit status: its kind, its length (little-endian) and its data.
std::string pacote(unsigned char tipo, std::string_view dados) {
  return std::string(1, static_cast<char>(tipo)) + teste::le32(static_cast<std::uint32_t>(dados.size())) +
         std::string(dados);
}
std::string saida(std::string_view dados) { return pacote(1, dados); }
std::string erros(std::string_view dados) { return pacote(2, dados); }
std::string estado(unsigned char e) { return pacote(3, std::string(1, static_cast<char>(e))); }

// A phone with shell_v2: the command runs over "shell,v2,raw:" and its packets are read as
// they come, in any pieces: output and errors in the order they came, other kinds skipped,
// nothing after the exit status. Whole only with a status below 128, and then the phone is not
// asked about (a cable pulled right after cannot make a whole answer look cut, nor a cut one
// whole). A status of 128 or more (a command killed), or none before the stream ends, is a cut:
// the phone still there, "adb-comando-interrompido", which does not take it for gone; not there,
// "adb-celular-saiu". A read that waits out the read time-out is a cut without the question; an
// exit packet without its byte breaks the protocol.
TEST_F(ClienteAdb, ShellComEstadoDeSaida) {
  const std::string saiu = traduzir("adb-celular-saiu");
  const std::string interrompido = traduzir("adb-comando-interrompido");
  const std::string cortada = "Row: 0 contact_id=1, mimetype=x, data1=+55 11 9";
  const std::string inteira = saida("Row: 0 a=1\r\n") + erros("aviso\n") + saida("Row: 1 a=2\n") + estado(0);
  const std::string lida = "Row: 0 a=1\naviso\nRow: 1 a=2\n";
  const std::string fora = "FAIL000edevice offline";
  const auto escrever = [](std::string bytes) { return [bytes](Par& p) { p.escrever(bytes); }; };
  const auto aos_bytes = [](std::string bytes) {
    return [bytes](Par& p) {
      for (const char b : bytes) {
        if (!p.escrever(std::string(1, b))) return;
        std::this_thread::sleep_for(1ms);
      }
    };
  };
  const auto nao = std::nullopt;
  const CasoShell casos[] = {
      {"inteira", escrever(inteira), lida, nao, nao},
      {"inteira aos bytes", aos_bytes(inteira), lida, nao, nao},
      {"estado 1 sem nada impresso", escrever(estado(1)), "", nao, nao},
      {"comando desconhecido", escrever(erros("/system/bin/sh: x: inaccessible or not found\n") + estado(127)),
       "/system/bin/sh: x: inaccessible or not found\n", nao, nao},
      {"tipos que o celular nao manda",
       escrever(pacote(0, "in") + pacote(4, "") + pacote(5, "wxyz") + pacote(9, "??") + saida("ok") + estado(0)), "ok",
       nao, nao},
      {"bytes depois do estado", escrever(saida("ok") + estado(0) + saida("mais") + "lixo"), "ok", nao, nao},
      {"UTF-8 entre pacotes", escrever(saida("P\xC3") + saida("\xA3o") + estado(0)), "P\xC3\xA3o", nao, nao},
      {"morto com o celular ligado", escrever(saida(cortada) + estado(137)), cortada, interrompido, "OKAY"},
      {"morto aos bytes", aos_bytes(saida(cortada) + estado(137)), cortada, interrompido, "OKAY"},
      {"morto e o celular saiu", escrever(saida(cortada) + estado(137)), cortada, saiu, fora},
      {"estado 128", escrever(saida(cortada) + estado(128)), cortada, interrompido, "OKAY"},
      {"estado 255", escrever(saida(cortada) + estado(255)), cortada, interrompido, "OKAY"},
      {"sem estado, celular ligado", escrever(saida(cortada)), cortada, interrompido, "OKAY"},
      {"sem estado, celular saiu", escrever(saida(cortada)), cortada, saiu, fora},
      {"sem estado, servidor sem resposta", escrever(saida(cortada)), cortada, saiu, ""},
      {"pacote pela metade", escrever(saida(cortada) + pacote(1, "abcdef").substr(0, 8)), cortada + "abc",
       interrompido, "OKAY"},
      {"cabecalho do estado pela metade", escrever(saida(cortada) + estado(0).substr(0, 3)), cortada, interrompido,
       "OKAY"},
      {"estado sem o seu byte", escrever(saida(cortada) + estado(0).substr(0, 5)), cortada, interrompido, "OKAY"},
      {"calado", escrever(saida(cortada)), cortada, ErroEs::do_sistema(ETIMEDOUT).texto(), nao, true},
      {"estado vazio", escrever(saida("x") + pacote(3, "") + estado(0)), "", nao, nao, false, true},
  };
  for (const CasoShell& c : casos) conferir_shell(c, "cmd,shell_v2", "shell,v2,raw:content query");
}

// A server that cannot tell the phone's features (it refuses the question, breaks its reply,
// answers nothing within the short bound of the questions about the phone, or names no
// shell_v2) leaves the shell without exit status, as for a phone of before: the command still
// runs. A stop asked while the question waits stops the command before it is sent.
TEST_F(ClienteAdb, RecursosDesconhecidosDeixamOShellSemEstado) {
  struct Caso {
    const char* nome;
    std::string resposta;  // "": none, the question waits
    bool parar = false;
  };
  const Caso casos[] = {
      {"recusada", "FAIL0007unknown"}, {"quebrada", "OKAYzzzz"}, {"sem shell_v2", "OKAY0009cmd,ls_v2"},
      {"sem resposta", ""},            {"parada", "", true},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    std::mutex m;
    std::vector<std::string> servicos;
    ServidorRoteirizado s(
        [&](Par& p) {
          const auto pedido = p.pedido();
          if (!pedido) return;
          if (pedido->ends_with(":features")) {
            p.escrever(c.resposta);
            return (void)p.ate_o_fim();
          }
          p.escrever("OKAY");
          const auto servico = p.pedido();
          if (!servico) return;  // the question whether the phone is still there
          {
            std::lock_guard t(m);
            servicos.push_back(*servico);
          }
          p.escrever("OKAYsaida\n");
        },
        std::nullopt);
    EnderecoAdb e = endereco(s.porta());
    e.tempo_sonda = 300ms;
    const auto inicio = std::chrono::steady_clock::now();
    auto r = adb_executar(e, "serie", "getprop x", [&] { return c.parar; });
    EXPECT_LT(std::chrono::steady_clock::now() - inicio, 3s);
    if (c.parar) {
      ASSERT_FALSE(r.ok());
      EXPECT_TRUE(cancelada(r.erro())) << r.erro().texto();
      EXPECT_FALSE(s.esperar_conexoes(2, 500ms));  // nothing asked after the question
      continue;
    }
    ASSERT_TRUE(r.ok()) << r.erro().texto();
    EXPECT_EQ(r.valor(), "saida\n");
    std::lock_guard t(m);
    EXPECT_EQ(servicos, std::vector<std::string>{"shell:getprop x"});
  }
}

TEST_F(ClienteAdb, ShellRecusadoPeloServidor) {
  ServidorRoteirizado s([&](Par& p) {
    p.pedido();
    p.escrever("FAIL000edevice offline");
  });
  auto r = adb_executar(endereco(s.porta()), "serie", "getprop x");
  ASSERT_FALSE(r.ok());
  EXPECT_EQ(r.erro().texto(), "device offline");
}

TEST_F(ClienteAdb, Propriedades) {
  const std::pair<std::string, std::optional<std::string>> casos[] = {
      {"  \n", std::nullopt}, {"13\n", "13"}, {"", std::nullopt}, {" Pixel 7 \r\n", "Pixel 7"}};
  for (const auto& [saida, esperado] : casos) {
    SCOPED_TRACE(saida);
    std::string comando;
    ServidorRoteirizado s([&](Par& p) {
      p.pedido();
      p.escrever("OKAY");
      const auto c = p.pedido();
      if (!c) return;  // the question whether the phone is still there
      comando = *c;
      p.escrever("OKAY" + saida);
    });
    EXPECT_EQ(adb_ler_propriedade(endereco(s.porta()), "serie", "ro.build.version.release"), esperado);
    EXPECT_EQ(comando, "shell:getprop ro.build.version.release");
  }
  // No server: none, no failure.
  EXPECT_EQ(adb_ler_propriedade(endereco(teste::porta_livre()), "serie", "x"), std::nullopt);
}

TEST_F(ClienteAdb, TempoDeLeituraEsgotado) {
  std::atomic<bool> fim{false};
  ServidorRoteirizado s([&](Par& p) {
    if (!p.pedido()) return;  // the question of the phone's features, answered by the stand-in
    p.escrever("OKAY");
    p.pedido();
    p.escrever("OKAY" "parcial");
    while (!fim) std::this_thread::sleep_for(10ms);
  });
  auto r = adb_executar(endereco(s.porta(), 200ms), "serie", "sleep 200");
  fim = true;
  ASSERT_FALSE(r.ok());
  EXPECT_EQ(r.erro().codigo_do_sistema(), ETIMEDOUT);
}

TEST_F(ClienteAdb, ServidorAusente) {
  const std::uint16_t porta = teste::porta_livre();
  EXPECT_FALSE(adb_servidor_ativo(endereco(porta)));
  auto r = adb_executar(endereco(porta), "serie", "true");
  ASSERT_FALSE(r.ok());
  EXPECT_EQ(r.erro().codigo_do_sistema(), ECONNREFUSED);
  ServidorRoteirizado s([](Par&) {});
  EXPECT_TRUE(adb_servidor_ativo(endereco(s.porta())));
}

// A listener whose queue is full drops new connection attempts: the connect time-out ends it.
TEST_F(ClienteAdb, TempoDeConexaoEsgotado) {
  const teste::EscutaLocal escuta = teste::escutar_local(0);
  ASSERT_GE(escuta.fd, 0);
  std::vector<ConexaoAdb> aceitas;  // held open, so the queue stays full
  EnderecoAdb e{escuta.porta, 300ms, 1000ms};
  std::optional<ErroEs> falha;
  for (int i = 0; i < 8 && !falha; ++i) {
    const auto inicio = std::chrono::steady_clock::now();
    auto c = ConexaoAdb::abrir(e);
    if (!c.ok()) {
      falha = c.erro();
      EXPECT_LT(std::chrono::steady_clock::now() - inicio, 5s);
    } else {
      aceitas.push_back(std::move(c).valor());
    }
  }
  ::close(escuta.fd);
  ASSERT_TRUE(falha.has_value());
  EXPECT_EQ(falha->codigo_do_sistema(), ETIMEDOUT);
}

// One shell answer is read up to the address's bound and no further: at the bound it is
// whole, one byte past it fails, and so does an output that never ends, as soon as it has
// gone past (the client closes; the stand-in server's writes then fail).
TEST_F(ClienteAdb, SaidaDoShellTemLimite) {
  struct Caso {
    const char* nome;
    std::optional<std::size_t> bytes;  // none: it never ends
    bool inteira;
  };
  const Caso casos[] = {{"no limite", 100000, true}, {"um byte a mais", 100001, false}, {"sem fim", std::nullopt, false}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    ServidorRoteirizado s([&](Par& p) {
      p.pedido();
      p.escrever("OKAY");
      p.pedido();
      p.escrever("OKAY");
      if (c.bytes) {
        p.escrever(std::string(*c.bytes, 'q'));
        return;
      }
      const std::string bloco(65536, 'q');
      while (p.escrever(bloco)) {
      }
    });
    EnderecoAdb e = endereco(s.porta());
    e.maior_resposta = 100000;
    auto r = adb_executar(e, "serie", "content query --uri content://sms");
    if (c.inteira) {
      ASSERT_TRUE(r.ok()) << r.erro().texto();
      EXPECT_EQ(r.valor().size(), *c.bytes);
    } else {
      ASSERT_FALSE(r.ok());
      EXPECT_EQ(r.erro().texto(), traduzir("adb-resposta-invalida"));
    }
  }
}

// On the shell with exit status the bound holds the data of every packet, skipped kinds too,
// each packet checked on the length it declares before any of its data is taken: a packet
// that says it holds more than is left fails at once (the phone then sends nothing more, and
// the read time-out is far away), whatever its kind, and nothing it claims is allocated.
TEST_F(ClienteAdb, ShellComEstadoTemLimite) {
  struct Caso {
    const char* nome;
    std::function<void(Par&)> fluxo;
    std::optional<std::size_t> texto;  // the bytes of the text read; none: it fails
  };
  const std::string mil(1000, 'q');
  auto muitos = [&](std::size_t n, std::size_t ultimo) {
    std::string f = pacote(5, std::string(10, 'w'));  // skipped, but counted
    for (std::size_t i = 0; i < n; ++i) f += i % 2 ? erros(mil) : saida(mil);
    return f + saida(std::string(ultimo, 'q')) + estado(0);
  };
  const Caso casos[] = {
      {"no limite", [&](Par& p) { p.escrever(muitos(99, 990)); }, 99 * 1000 + 990},
      {"um byte a mais", [&](Par& p) { p.escrever(muitos(99, 991)); }, std::nullopt},
      {"pacote que diz mais", [&](Par& p) { p.escrever(saida(mil) + "\x01" + teste::le32(99001)); }, std::nullopt},
      {"tipo desconhecido de 4 GiB", [&](Par& p) { p.escrever("\x09" + teste::le32(0xFFFFFFFF)); }, std::nullopt},
      {"sem fim",
       [&](Par& p) {
         while (p.escrever(saida(mil))) {
         }
       },
       std::nullopt},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    ServidorRoteirizado s(
        [&](Par& p) {
          if (!p.pedido()) return;
          p.escrever("OKAY");
          if (!p.pedido()) return;  // the question whether the phone is still there
          p.escrever("OKAY");
          c.fluxo(p);
          p.ate_o_fim();  // then nothing more until the client leaves
        },
        "shell_v2");
    EnderecoAdb e = endereco(s.porta(), 20000ms);
    e.maior_resposta = 100000;
    const auto inicio = std::chrono::steady_clock::now();
    auto r = adb_executar(e, "serie", "content query --uri content://sms");
    EXPECT_LT(std::chrono::steady_clock::now() - inicio, 10s);
    if (c.texto) {
      ASSERT_TRUE(r.ok()) << r.erro().texto();
      EXPECT_EQ(r.valor().size(), *c.texto);
    } else {
      ASSERT_FALSE(r.ok());
      EXPECT_EQ(r.erro().texto(), traduzir("adb-resposta-invalida"));
    }
  }
}

// The bounds the program itself reads with: an address made from the environment, as the
// analysis job makes it, carries the named ones.
TEST(LimitesAdb, OsDoPrograma) {
  EXPECT_EQ(MAIOR_RESPOSTA_ADB, std::size_t{256} * 1024 * 1024);
  EXPECT_EQ(MAIOR_LISTAGEM_ADB, std::size_t{1000000});
  const EnderecoAdb e = config_adb_padrao().endereco;
  EXPECT_EQ(e.maior_resposta, MAIOR_RESPOSTA_ADB);
  EXPECT_EQ(e.maior_listagem, MAIOR_LISTAGEM_ADB);
  EXPECT_EQ(e.tempo_leitura, 120000ms);
}

// Only a wait that ran out means the phone stopped answering; a refusal, a dropped or
// refused connection and a broken reply do not.
TEST(LimitesAdb, TempoEsgotado) {
  EXPECT_TRUE(tempo_esgotado(ErroEs::do_sistema(ETIMEDOUT)));
  for (const ErroEs& e : {ErroEs::do_sistema(ECONNRESET), ErroEs::do_sistema(ECONNREFUSED),
                          ErroEs::de_tipo(TipoErroEs::FimInesperado), ErroEs::de_texto(TipoErroEs::Outro, "timed out")})
    EXPECT_FALSE(tempo_esgotado(e)) << e.texto();
}

}  // namespace
