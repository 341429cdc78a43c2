/*
 * Runs the system's adb as a child process and keeps one server of it alive on a private port.
 * Commands go through adb(), which puts the port and the private environment in front of
 * rodar_programa; that one spawns the program, gathers its output and waits for its end. The
 * constructor must therefore set casa_ and porta_ before its first adb() call, and the destructor
 * uses both again to stop the server and clear up. conectar and esperar_sumir learn a phone's
 * state by polling the text of the devices list.
 */
#include "celular/tests/apoio/servidor_adb_teste.hpp"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <thread>

#include "celular/src/android/cliente_adb.hpp"
#include "nucleo/tests/apoio/ambiente_alterado.hpp"

namespace pelorin::teste {
namespace fs = std::filesystem;
using namespace std::chrono_literals;

SaidaPrograma rodar_programa(const std::vector<std::string>& argv,
                             const std::map<std::string, std::optional<std::string>>& ambiente,
                             std::chrono::seconds limite) {
  SaidaPrograma s;
  int tubo[2];
  if (::pipe2(tubo, O_CLOEXEC) != 0) return s;
  posix_spawn_file_actions_t acoes;
  posix_spawn_file_actions_init(&acoes);
  posix_spawn_file_actions_addopen(&acoes, 0, "/dev/null", O_RDONLY, 0);
  // Both pipe ends close by themselves at exec, but the copies made by dup2 do not carry that
  // flag, so only descriptors 1 and 2 reach the program.
  posix_spawn_file_actions_adddup2(&acoes, tubo[1], 1);
  posix_spawn_file_actions_adddup2(&acoes, tubo[1], 2);
  AmbienteAlterado env(ambiente);
  std::vector<char*> args;
  // posix_spawn takes pointers to non-const characters, so they point into this copy, which must
  // stay unchanged until the spawn.
  std::vector<std::string> copia = argv;
  for (auto& a : copia) args.push_back(a.data());
  args.push_back(nullptr);
  pid_t pid = -1;
  const int rc = posix_spawn(&pid, args[0], &acoes, nullptr, args.data(), env.envp());
  // The parent's write end has to be closed before reading starts: read reports the end only when
  // no process holds a write end, so keeping it would make every run last until the deadline.
  posix_spawn_file_actions_destroy(&acoes);
  ::close(tubo[1]);
  if (rc != 0) {
    ::close(tubo[0]);
    return s;
  }
  const auto prazo = std::chrono::steady_clock::now() + limite;
  char b[4096];
  for (;;) {
    const auto resta = std::chrono::duration_cast<std::chrono::milliseconds>(prazo - std::chrono::steady_clock::now());
    if (resta.count() <= 0) {
      ::kill(pid, SIGKILL);
      break;
    }
    pollfd p{tubo[0], POLLIN, 0};
    // A timeout or an interrupted poll goes back to the top, where the time left is worked out
    // again and decides whether to kill.
    if (::poll(&p, 1, static_cast<int>(resta.count())) <= 0) continue;
    const ssize_t r = ::read(tubo[0], b, sizeof b);
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) break;
    s.saida.append(b, static_cast<std::size_t>(r));
  }
  ::close(tubo[0]);
  int st = 0;
  // Collects the ended child so that no zombie stays; a signal that interrupts the wait only
  // repeats it.
  while (::waitpid(pid, &st, 0) < 0 && errno == EINTR) {
  }
  s.codigo = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  return s;
}

std::uint16_t porta_livre() {
  // When the system offers the shared adb port (its range of free ports may hold it), that
  // socket stays bound while a second port is asked for, so the answer is never 5037.
  int compartilhada = -1;
  std::uint16_t porta = 0;
  for (int tentativa = 0; tentativa < 2; ++tentativa) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t t = sizeof a;
    // Zero stands for a failed round. It differs from the shared port, so the loop ends there and
    // the caller gets 0.
    porta = 0;
    if (fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &t) == 0)
      porta = ntohs(a.sin_port);
    if (porta != PORTA_ADB_PADRAO) {
      if (fd >= 0) ::close(fd);
      break;
    }
    compartilhada = fd;
  }
  if (compartilhada >= 0) ::close(compartilhada);
  return porta;
}

namespace {

// Makes a real connection and drops it at once; a refused one means that nothing listens.
bool porta_aberta(std::uint16_t porta) {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  a.sin_port = htons(porta);
  const bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
  ::close(fd);
  return ok;
}

std::optional<fs::path> pasta_das_portas() {
  const char* p = std::getenv("PELORIN_PORTAS_ADB");
  if (!p || !*p) return std::nullopt;
  return fs::path(p);
}

}  // namespace

// An early return leaves ok_ false and porta_ at 0, which tells the destructor that no server was
// ever asked for. The start is tried up to five times, each with a new port, because another
// process can take a port between porta_livre and the server's own bind.
ServidorAdbTeste::ServidorAdbTeste() {
  if (::access(ADB_DO_SISTEMA, X_OK) != 0) return;
  std::string modelo = (fs::temp_directory_path() / "pelorin-adb-XXXXXX").string();
  // mkdtemp replaces the X's inside the string itself, so modelo holds the real folder name
  // afterwards.
  if (!::mkdtemp(modelo.data())) return;
  casa_ = modelo;
  for (int tentativa = 0; tentativa < 5 && !ok_; ++tentativa) {
    porta_ = porta_livre();
    if (auto pasta = pasta_das_portas()) {
      std::error_code ec;
      fs::create_directories(*pasta, ec);
      // The note is written before the server starts, so a test that crashes right after the start
      // has already left it.
      std::ofstream(*pasta / std::to_string(porta_)) << casa_.string() << "\n";
    }
    const SaidaPrograma r = adb({"start-server"});
    ok_ = r.codigo == 0 && porta_aberta(porta_);
  }
}

ServidorAdbTeste::~ServidorAdbTeste() {
  if (porta_ != 0) {
    (void)adb({"kill-server"});
    // Waits at most 100 times 50 ms, about 5 s, before the note and the home folder are removed.
    for (int i = 0; i < 100 && porta_aberta(porta_); ++i) std::this_thread::sleep_for(50ms);
    if (auto pasta = pasta_das_portas()) {
      std::error_code ec;
      fs::remove(*pasta / std::to_string(porta_), ec);
    }
  }
  std::error_code ec;
  if (!casa_.empty()) fs::remove_all(casa_, ec);
}

// An empty optional removes the variable. The removed ones could otherwise lead adb to the user's
// own keys and folders, or pick a device for the command.
std::map<std::string, std::optional<std::string>> ServidorAdbTeste::ambiente() const {
  return {{"HOME", casa_.string()},
          {"ANDROID_ADB_SERVER_PORT", std::to_string(porta_)},
          {"ANDROID_SDK_HOME", std::nullopt},
          {"ANDROID_USER_HOME", std::nullopt},
          {"ADB_VENDOR_KEYS", std::nullopt},
          {"ANDROID_SERIAL", std::nullopt}};
}

// With port 40123, adb({"devices"}) runs "/usr/bin/adb -P 40123 devices", under the default limit
// of rodar_programa.
SaidaPrograma ServidorAdbTeste::adb(const std::vector<std::string>& args) const {
  std::vector<std::string> argv{ADB_DO_SISTEMA, "-P", std::to_string(porta_)};
  argv.insert(argv.end(), args.begin(), args.end());
  return rodar_programa(argv, ambiente());
}

std::string ServidorAdbTeste::dispositivos() const { return adb({"devices"}).saida; }

// The result of connect is ignored, since only the list shows that the phone is ready. `limite`
// counts from after that command and is checked between listings, so a slow listing can overrun
// it.
bool ServidorAdbTeste::conectar(std::uint16_t porta_celular, std::chrono::seconds limite) {
  const std::string serial = "127.0.0.1:" + std::to_string(porta_celular);
  (void)adb({"connect", serial});
  const auto prazo = std::chrono::steady_clock::now() + limite;
  while (std::chrono::steady_clock::now() < prazo) {
    // The tab ties the state to the whole serial: a search for port 555 does not match a line for
    // 5555, and "offline" does not count.
    if (dispositivos().find(serial + "\tdevice") != std::string::npos) return true;
    std::this_thread::sleep_for(50ms);
  }
  return false;
}

// A serial still listed in another state, such as "offline", counts as gone.
bool ServidorAdbTeste::esperar_sumir(const std::string& serial, std::chrono::seconds limite) {
  const auto prazo = std::chrono::steady_clock::now() + limite;
  while (std::chrono::steady_clock::now() < prazo) {
    if (dispositivos().find(serial + "\tdevice") == std::string::npos) return true;
    std::this_thread::sleep_for(50ms);
  }
  return false;
}

}  // namespace pelorin::teste
