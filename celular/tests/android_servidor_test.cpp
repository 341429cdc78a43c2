// The adb server's start and its device list: the parsing of the list, `adb start-server`
// through stand-in programs and through Debian's real adb on a private port, and the list
// of the fake phone as the real server gives it.
#include <gtest/gtest.h>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>

#include <fstream>
#include <thread>

#include "celular/src/android/ferramentas/achar_adb.hpp"
#include "celular/src/android/servidor_adb.hpp"
#include "celular/tests/apoio/celular_conectado.hpp"
#include "celular/tests/apoio/servidor_roteirizado.hpp"
#include "nucleo/src/idioma/idioma.hpp"
#include "nucleo/src/idioma/traduzir.hpp"
#include "nucleo/tests/apoio/idioma_guardado.hpp"
#include "nucleo/tests/apoio/instalado.hpp"
#include "nucleo/tests/apoio/pasta_temporaria.hpp"
#include "nucleo/tests/apoio/variavel_guardada.hpp"

namespace {

using namespace pelorin;
using namespace std::chrono_literals;
namespace fs = std::filesystem;

TEST(ListaDispositivos, Linhas) {
  using D = Dispositivo;
  struct Caso {
    const char* nome;
    std::string texto;
    std::vector<D> esperado;
  };
  const Caso casos[] = {
      {"completa", "R58M123\tdevice usb:1-1 product:a52qnsxx model:SM_A525F device:a52q transport_id:2\n",
       {{"R58M123", "device", "SM A525F", "a52qnsxx"}}},
      {"sem modelo", "emulator-5554 offline\n", {{"emulator-5554", "offline", {}, {}}}},
      {"palavra unica e brancas", "sozinho\n\n   \n\t\n", {}},
      {"vazia", "", {}},
      {"prefixos vazios", "a device model: product:\n", {{"a", "device", "", ""}}},
      {"o ultimo vence", "a device model:A product:p model:B\n", {{"a", "device", "B", "p"}}},
      {"CRLF", "a device model:X\r\nb unauthorized\r\n", {{"a", "device", "X", {}}, {"b", "unauthorized", {}, {}}}},
      {"sem LF final", "a device\nb offline", {{"a", "device", {}, {}}, {"b", "offline", {}, {}}}},
      {"brancos unicode", "a\xC2\xA0" "device\xE3\x80\x80model:M\n", {{"a", "device", "M", {}}}},
      {"sem permissao",
       "0123456789ABCDEF\tno permissions (user in plugdev group; are your udev rules wrong?); see "
       "[http://developer.android.com/tools/device.html] usb:1-1 transport_id:1\n",
       {{"0123456789ABCDEF", "no permissions", {}, {}}}},
      {"modelo curto demais", "a device model product:x\n", {{"a", "device", {}, "x"}}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    EXPECT_EQ(ler_lista_dispositivos(c.texto), c.esperado);
  }
}

// A tools folder holding a stand-in `adb` (a shell script), PATH emptied meanwhile.
class InicioDoServidor : public teste::PastaTemporaria {
 protected:
  void SetUp() override {
    PastaTemporaria::SetUp();
    config_.pasta_ferramentas = pasta_ / "ferramentas";
    config_.endereco = EnderecoAdb{teste::porta_livre(), 3000ms, 5000ms};
    config_.tempo_inicio = 10s;
  }
  void adb_falso(const std::string& corpo) {
    const fs::path p = config_.pasta_ferramentas / "platform-tools" / "adb";
    fs::create_directories(p.parent_path());
    std::ofstream(p) << "#!/bin/sh\nPATH=/usr/bin:/bin\n" << corpo << "\n";
    fs::permissions(p, fs::perms::owner_all);
  }
  std::string marca() const { return (pasta_ / "rodou").string(); }

  ConfigAdb config_;
  teste::VariavelGuardada path_{"PATH", "/nao-existe"};
  pelorin::teste::IdiomaGuardado idioma_{"pt-BR"};
};

TEST_F(InicioDoServidor, SemAdbEmLugarNenhum) {
  auto r = garantir_servidor_adb(config_);
  ASSERT_FALSE(r.ok());
  EXPECT_EQ(r.erro(), traduzir("app-sem-ferramentas"));
  EXPECT_EQ(r.erro(), "As ferramentas do Google ainda não foram baixadas.");
}

TEST_F(InicioDoServidor, SaidaNaoZeroDaOErroAdbComOErroAparado) {
  adb_falso("[ \"$1\" = start-server ] || exit 9\necho ignorado\nprintf '  erro: nada feito\\r\\n' >&2\nexit 1");
  auto r = garantir_servidor_adb(config_);
  ASSERT_FALSE(r.ok());
  EXPECT_EQ(r.erro(), texto(Erro(Erro::Adb{"erro: nada feito"})));
}

// Both outputs larger than a pipe holds: read together, neither blocks the program.
TEST_F(InicioDoServidor, SaidasGrandesSaoLidasJuntas) {
  adb_falso("head -c 300000 /dev/zero | tr '\\0' o\nhead -c 300000 /dev/zero | tr '\\0' e >&2\nexit 1");
  auto r = garantir_servidor_adb(config_);
  ASSERT_FALSE(r.ok());
  EXPECT_TRUE(r.erro() == texto(Erro(Erro::Adb{std::string(300000, 'e')}))) << r.erro().substr(0, 200);
}

TEST_F(InicioDoServidor, ServidorJaEscutandoNaoRodaNada) {
  adb_falso("touch " + marca());
  teste::ServidorRoteirizado s([](teste::Par&) {});
  config_.endereco.porta = s.porta();
  auto r = garantir_servidor_adb(config_);
  ASSERT_TRUE(r.ok()) << r.erro();
  EXPECT_EQ(r.valor().porta, s.porta());
  EXPECT_FALSE(fs::exists(marca()));
}

TEST_F(InicioDoServidor, PortaDoAmbienteChegaAoAdb) {
  adb_falso("echo \"$ANDROID_ADB_SERVER_PORT\" > " + marca() + "\nexit 0");
  const teste::VariavelGuardada porta_do_ambiente("ANDROID_ADB_SERVER_PORT", "1");
  auto r = garantir_servidor_adb(config_);
  ASSERT_TRUE(r.ok()) << r.erro();  // exit 0: the address, not probed again
  std::string lida;
  std::ifstream(marca()) >> lida;
  EXPECT_EQ(lida, std::to_string(config_.endereco.porta));
}

// `adb start-server` leaves a server running that holds both pipes open (here a grandchild
// that would live 60 s, far past the bound): once the bound has passed, the child's own exit
// answers. A start that read the pipes to their end would wait for the grandchild.
TEST_F(InicioDoServidor, NetoQueSeguraOsTubosNaoTrava) {
  const fs::path neto = pasta_ / "neto";
  adb_falso("sleep 60 &\necho $! > " + neto.string() + "\nexit 0");
  config_.tempo_inicio = 500ms;
  const auto inicio = std::chrono::steady_clock::now();
  auto r = garantir_servidor_adb(config_);
  const auto levou = std::chrono::steady_clock::now() - inicio;
  pid_t pid = 0;
  std::ifstream(neto) >> pid;
  // Killed at once by its pid, while it surely still runs (a start that waited it out gives
  // its pid back to the system, and then nothing is killed).
  const bool vivo = levou < 30s && pid > 0 && ::kill(pid, 0) == 0;
  if (vivo) ::kill(pid, SIGKILL);
  EXPECT_TRUE(r.ok()) << r.erro();
  EXPECT_LT(levou, 5s);
  EXPECT_TRUE(vivo);  // the grandchild still held the pipes when the start answered
}

TEST_F(InicioDoServidor, InicioQueNaoTerminaEsgotaOTempo) {
  adb_falso("exec sleep 30");
  config_.tempo_inicio = 300ms;
  auto r = garantir_servidor_adb(config_);
  ASSERT_FALSE(r.ok());
  EXPECT_EQ(r.erro(), texto(Erro(ErroEs::do_sistema(ETIMEDOUT))));
}

TEST_F(InicioDoServidor, ProgramaQueNaoRoda) {
  const fs::path p = config_.pasta_ferramentas / "platform-tools" / "adb";
  fs::create_directories(p.parent_path());
  std::ofstream(p) << "nao executavel";
  auto r = garantir_servidor_adb(config_);
  ASSERT_FALSE(r.ok());
  EXPECT_EQ(r.erro(), texto(Erro(ErroEs::do_sistema(EACCES))));
}

// Another start won the race: this one exits 255, yet a server now answers.
TEST_F(InicioDoServidor, FalhaDepoisDeOutroInicioVeOServidor) {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  a.sin_port = htons(config_.endereco.porta);
  ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
  adb_falso("sleep 0.3\necho 'error: could not install *smartsocket* listener' >&2\nexit 255");
  std::thread escutar([&] {
    std::this_thread::sleep_for(100ms);
    ::listen(fd, 4);
  });
  auto r = garantir_servidor_adb(config_);
  escutar.join();
  ::close(fd);
  EXPECT_TRUE(r.ok()) << r.erro();
}

// Debian's adb on a private port, started by two callers at once: one start runs, both get
// the address, and the server is killed afterwards.
TEST_F(InicioDoServidor, AdbDeVerdadeComDoisAoMesmoTempo) {
  ASSERT_TRUE(teste::instalado({teste::ADB_DO_SISTEMA}));
  ::setenv("PATH", ("/usr/bin:" + path_.antes().value_or("")).c_str(), 1);
  const fs::path casa = pasta_ / "casa";
  fs::create_directories(casa);
  const teste::VariavelGuardada casa_guardada("HOME", casa.string());
  if (const char* d = std::getenv("PELORIN_PORTAS_ADB")) {
    fs::create_directories(d);
    std::ofstream(fs::path(d) / std::to_string(config_.endereco.porta)) << casa.string() << "\n";
  }
  Resultado<EnderecoAdb, std::string> r1 = std::string("?"), r2 = std::string("?");
  std::thread a([&] { r1 = garantir_servidor_adb(config_); });
  std::thread b([&] { r2 = garantir_servidor_adb(config_); });
  a.join();
  b.join();
  EXPECT_TRUE(r1.ok()) << r1.erro();
  EXPECT_TRUE(r2.ok()) << r2.erro();
  EXPECT_TRUE(adb_servidor_ativo(config_.endereco));
  auto lista = tarefa_dispositivos(config_);
  EXPECT_TRUE(lista.ok()) << lista.erro();
  (void)teste::rodar_programa({teste::ADB_DO_SISTEMA, "-P", std::to_string(config_.endereco.porta), "kill-server"});
  for (int i = 0; i < 100 && adb_servidor_ativo(config_.endereco); ++i) std::this_thread::sleep_for(50ms);
  EXPECT_FALSE(adb_servidor_ativo(config_.endereco));
  if (const char* d = std::getenv("PELORIN_PORTAS_ADB")) fs::remove(fs::path(d) / std::to_string(config_.endereco.porta));
}

TEST_F(InicioDoServidor, ListaPeloServidorRoteirizado) {
  struct Caso {
    std::string resposta;
    Resultado<std::vector<Dispositivo>, std::string> esperado;
  };
  const Caso casos[] = {
      {"OKAY0000", std::vector<Dispositivo>{}},
      {"OKAY0020emulator-5554 off", std::string("unexpected end of file")},  // cut short
      {"OKAY000femulator-5554 x\n", std::vector<Dispositivo>{{"emulator-5554", "x", {}, {}}}},
      {"FAIL0004nada", std::string("nada")},
      {"OKAYzzzz", traduzir("adb-resposta-invalida")},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.resposta);
    std::string pedido;
    teste::ServidorRoteirizado s([&](teste::Par& p) {
      pedido = p.pedido().value_or("");
      p.escrever(c.resposta);
    });
    config_.endereco.porta = s.porta();
    auto r = tarefa_dispositivos(config_);
    EXPECT_EQ(pedido, "host:devices-l");
    if (c.esperado.ok()) {
      ASSERT_TRUE(r.ok()) << r.erro();
      EXPECT_EQ(r.valor(), c.esperado.valor());
    } else {
      ASSERT_FALSE(r.ok());
      EXPECT_EQ(r.erro(), c.esperado.erro());
    }
  }
}

TEST_F(InicioDoServidor, ListaDoCelularFalsoPeloServidorReal) {
  ASSERT_TRUE(teste::instalado({teste::ADB_DO_SISTEMA}));
  teste::CelularFalso::Config c;
  c.raiz = pasta_;
  teste::CelularConectado conectado(c);
  ASSERT_TRUE(conectado.ok()) << conectado.erros();
  config_.endereco = conectado.endereco();
  auto r = tarefa_dispositivos(config_);
  ASSERT_TRUE(r.ok()) << r.erro();
  EXPECT_EQ(r.valor(), (std::vector<Dispositivo>{{conectado.serial(), "device", "Celular Falso", "falso_prod"}}));
}

}  // namespace
