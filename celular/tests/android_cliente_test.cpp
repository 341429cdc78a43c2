// The adb client against a scripted stand-in server: request framing, status replies,
// length fields, the shell's output and the time-outs.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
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

// The shell service has no end mark and no exit status: an output cut by the phone's going
// ends as a whole one does. It is whole only when the server still has the phone connected
// once the stream has ended, asked on a new connection; otherwise it is cut (the bytes read
// kept, the cause told), and adb_executar fails with that cause. A read that waits out the read
// time-out is a cut without that question.
TEST_F(ClienteAdb, SaidaVistaInteiraSoComOCelularAindaLigado) {
  struct Caso {
    const char* nome;
    std::string resposta_da_pergunta;  // the server's answer to "host:transport:serie" after the output
    bool calar;                        // the output's stream goes silent after its bytes
    std::optional<std::string> corte;  // the cut's text; none: whole
  };
  const std::string saiu = traduzir("adb-celular-saiu");
  const Caso casos[] = {
      {"ligado", "OKAY", false, std::nullopt},
      {"desligado", "FAIL000edevice offline", false, saiu},
      {"sumiu", "FAIL001adevice 'serie' not found", false, saiu},
      {"servidor sem resposta", "", false, saiu},
      {"calado", "OKAY", true, ErroEs::do_sistema(ETIMEDOUT).texto()},
  };
  const std::string cortada = "Row: 0 contact_id=1, mimetype=x, data1=+55 11 9";
  for (const Caso& c : casos) {
    for (const bool so_inteira : {false, true}) {
      SCOPED_TRACE(std::string(c.nome) + (so_inteira ? ", adb_executar" : ", adb_executar_com_corte"));
      std::mutex m;
      std::vector<std::string> pedidos;
      std::atomic<bool> fim{false};
      ServidorRoteirizado s([&](Par& p) {
        const auto transporte = p.pedido();
        std::unique_lock t(m);
        const bool pergunta = !pedidos.empty();
        pedidos.push_back(transporte.value_or(""));
        t.unlock();
        if (pergunta) {
          if (!c.resposta_da_pergunta.empty()) p.escrever(c.resposta_da_pergunta);
          return (void)p.ate_o_fim();
        }
        p.escrever("OKAY");
        const auto servico = p.pedido();
        t.lock();
        pedidos.push_back(servico.value_or(""));
        t.unlock();
        p.escrever("OKAY" + cortada);
        while (c.calar && !fim) std::this_thread::sleep_for(10ms);
      });
      const EnderecoAdb e = endereco(s.porta(), 500ms);
      if (so_inteira) {
        auto r = adb_executar(e, "serie", "content query");
        fim = true;
        ASSERT_EQ(r.ok(), !c.corte);
        if (c.corte) EXPECT_EQ(r.erro().texto(), *c.corte);
        else EXPECT_EQ(r.valor(), cortada);
      } else {
        auto r = adb_executar_com_corte(e, "serie", "content query");
        fim = true;
        ASSERT_TRUE(r.ok()) << r.erro().texto();
        EXPECT_EQ(r.valor().texto, cortada);
        ASSERT_EQ(r.valor().corte.has_value(), c.corte.has_value());
        if (c.corte) {
          EXPECT_EQ(r.valor().corte->texto(), *c.corte);
          EXPECT_EQ(aparelho_saiu(*r.valor().corte), *c.corte == saiu);
        }
      }
      ASSERT_TRUE(s.esperar_encerradas(c.calar ? 1 : 2));
      // A time-out asks nothing more; the others ask whether the phone is still there.
      std::vector<std::string> esperados = {"host:transport:serie", "shell:content query"};
      if (!c.calar) esperados.push_back("host:transport:serie");
      std::lock_guard t(m);
      EXPECT_EQ(pedidos, esperados);
    }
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
    p.pedido();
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
