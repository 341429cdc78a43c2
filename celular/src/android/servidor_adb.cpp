#include "celular/src/android/servidor_adb.hpp"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <mutex>
#include <thread>

#include "celular/src/android/ferramentas/achar_adb.hpp"
#include "nucleo/src/idioma/traduzir.hpp"
#include "nucleo/src/texto/utf8.hpp"

extern char** environ;

namespace pelorin {
namespace fs = std::filesystem;

ConfigAdb config_adb_padrao() {
  ConfigAdb c;
  c.endereco.porta = porta_adb_do_ambiente();
  c.endereco.tempo_leitura = tempo_leitura_do_ambiente();
  c.pasta_ferramentas = pasta_ferramentas();
  return c;
}

namespace {

// The child's pid until it has been waited for; a child still running when its owner goes
// is killed and reaped, so no failure path leaves a zombie or a stray `adb` client.
class Filho {
 public:
  explicit Filho(pid_t pid) : pid_(pid) {}
  Filho(const Filho&) = delete;
  Filho& operator=(const Filho&) = delete;
  ~Filho() {
    if (pid_ > 0) {
      ::kill(pid_, SIGKILL);
      (void)esperar(0);
    }
  }
  // waitpid; `opcoes` 0 blocks. The status, none while it runs (WNOHANG).
  Resultado<std::optional<int>, ErroEs> esperar(int opcoes) {
    int st = 0;
    for (;;) {
      const pid_t r = ::waitpid(pid_, &st, opcoes);
      if (r == 0) return std::optional<int>();
      if (r < 0) {
        if (errno == EINTR) continue;
        return ErroEs::do_errno();
      }
      pid_ = -1;
      return std::optional<int>(WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st));
    }
  }

 private:
  pid_t pid_;
};

struct AcoesSpawn {
  posix_spawn_file_actions_t a;
  AcoesSpawn() { posix_spawn_file_actions_init(&a); }
  ~AcoesSpawn() { posix_spawn_file_actions_destroy(&a); }
};

}  // namespace

Resultado<InicioAdb, ErroEs> rodar_start_server(const fs::path& adb, std::uint16_t porta,
                                                std::chrono::milliseconds limite) {
  int saida[2], erros[2];
  if (::pipe2(saida, O_CLOEXEC) != 0) return ErroEs::do_errno();
  Descritor saida_l(saida[0]), saida_e(saida[1]);
  if (::pipe2(erros, O_CLOEXEC) != 0) return ErroEs::do_errno();
  Descritor erros_l(erros[0]), erros_e(erros[1]);

  AcoesSpawn acoes;
  posix_spawn_file_actions_addopen(&acoes.a, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&acoes.a, saida_e.get(), 1);
  posix_spawn_file_actions_adddup2(&acoes.a, erros_e.get(), 2);

  std::vector<std::string> ambiente;
  for (char** e = environ; *e; ++e)
    if (std::strncmp(*e, "ANDROID_ADB_SERVER_PORT=", 24) != 0) ambiente.emplace_back(*e);
  ambiente.push_back("ANDROID_ADB_SERVER_PORT=" + std::to_string(porta));
  std::vector<char*> envp;
  for (auto& e : ambiente) envp.push_back(e.data());
  envp.push_back(nullptr);
  std::string programa = adb.string(), argumento = "start-server";
  char* argv[] = {programa.data(), argumento.data(), nullptr};

  pid_t pid = -1;
  const int rc = ::posix_spawn(&pid, programa.c_str(), &acoes.a, nullptr, argv, envp.data());
  if (rc != 0) return ErroEs::do_sistema(rc);
  Filho filho(pid);
  // Our copies of the writing ends go now, or the reads below would never see the end.
  saida_e = Descritor();
  erros_e = Descritor();

  const auto prazo = std::chrono::steady_clock::now() + limite;
  InicioAdb inicio;
  char b[4096];
  while (saida_l || erros_l) {
    const auto resta = std::chrono::ceil<std::chrono::milliseconds>(prazo - std::chrono::steady_clock::now());
    if (resta.count() <= 0) {
      // A grandchild may hold the pipes; a child that has exited has still answered.
      auto st = TENTAR(filho.esperar(WNOHANG));
      if (!st) return ErroEs::do_sistema(ETIMEDOUT);  // the child is killed by its owner
      inicio.codigo = *st;
      return inicio;
    }
    pollfd p[2] = {{saida_l.get(), POLLIN, 0}, {erros_l.get(), POLLIN, 0}};
    const int r = ::poll(p, 2, static_cast<int>(std::min<long long>(resta.count(), 1 << 30)));
    if (r < 0) {
      if (errno == EINTR) continue;
      return ErroEs::do_errno();
    }
    for (int i = 0; i < 2; ++i) {
      if (p[i].fd < 0 || !(p[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
      Descritor& d = i == 0 ? saida_l : erros_l;
      const std::size_t n = TENTAR(d.ler(b, sizeof b));
      if (n == 0) d = Descritor();
      else if (i == 1) inicio.erros.append(b, n);
    }
  }
  // Both pipes have ended; the child may still be on its way out.
  for (;;) {
    auto st = TENTAR(filho.esperar(WNOHANG));
    if (st) {
      inicio.codigo = *st;
      return inicio;
    }
    if (std::chrono::steady_clock::now() >= prazo) return ErroEs::do_sistema(ETIMEDOUT);
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

Resultado<EnderecoAdb, std::string> garantir_servidor_adb(const ConfigAdb& config) {
  if (adb_servidor_ativo(config.endereco)) return config.endereco;
  // Two starts at once would race (one of them exits 255 while the other's server runs).
  static std::mutex um_por_vez;
  std::lock_guard trava(um_por_vez);
  if (adb_servidor_ativo(config.endereco)) return config.endereco;
  const auto adb = achar_adb(config.pasta_ferramentas);
  if (!adb) return traduzir("app-sem-ferramentas");
  auto r = rodar_start_server(*adb, config.endereco.porta, config.tempo_inicio);
  if (!r.ok()) return texto(Erro(std::move(r).erro()));
  if (r.valor().codigo != 0) {
    if (adb_servidor_ativo(config.endereco)) return config.endereco;
    return texto(Erro(Erro::Adb{std::string(aparar(utf8_com_substituicao(r.valor().erros)))}));
  }
  return config.endereco;
}

Resultado<std::vector<Dispositivo>, std::string> tarefa_dispositivos(const ConfigAdb& config) {
  const EnderecoAdb endereco = TENTAR(garantir_servidor_adb(config));
  auto lista = [&]() -> Resultado<std::string, ErroEs> {
    const ConexaoAdb c = TENTAR(ConexaoAdb::abrir(endereco));
    TENTAR(adb_pedir(c, "host:devices-l"));
    const std::size_t n = TENTAR(adb_ler_tamanho(c));
    std::string bytes(n, '\0');
    TENTAR(c.ler_exato(bytes.data(), n));
    return utf8_com_substituicao(bytes);
  }();
  if (!lista.ok()) return lista.erro().texto();
  return ler_lista_dispositivos(lista.valor());
}

namespace {

std::vector<std::string_view> palavras(std::string_view linha) {
  std::vector<std::string_view> ps;
  std::size_t pos = 0, inicio = std::string_view::npos;
  while (pos < linha.size()) {
    const std::size_t antes = pos;
    if (e_espaco_unicode(ler_codigo(linha, pos))) {
      if (inicio != std::string_view::npos) ps.push_back(linha.substr(inicio, antes - inicio));
      inicio = std::string_view::npos;
    } else if (inicio == std::string_view::npos) {
      inicio = antes;
    }
  }
  if (inicio != std::string_view::npos) ps.push_back(linha.substr(inicio));
  return ps;
}

}  // namespace

std::vector<Dispositivo> ler_lista_dispositivos(std::string_view texto) {
  std::vector<Dispositivo> lista;
  while (!texto.empty()) {
    const std::size_t fim = texto.find('\n');
    std::string_view linha = texto.substr(0, fim);
    texto = fim == std::string_view::npos ? std::string_view() : texto.substr(fim + 1);
    if (linha.ends_with('\r')) linha.remove_suffix(1);
    const auto ps = palavras(linha);
    if (ps.size() < 2) continue;
    Dispositivo d{std::string(ps[0]), std::string(ps[1]), {}, {}};
    std::size_t i = 2;
    if (ps[1] == "no" && ps.size() > 2 && ps[2].starts_with("permissions")) {
      d.estado = "no permissions";
      i = 3;
    }
    for (; i < ps.size(); ++i) {
      const std::string_view p = ps[i];
      if (p.starts_with("model:")) {
        std::string m(p.substr(6));
        for (char& c : m)
          if (c == '_') c = ' ';
        d.modelo = std::move(m);
      } else if (p.starts_with("product:")) {
        d.produto = std::string(p.substr(8));
      }
    }
    lista.push_back(std::move(d));
  }
  return lista;
}

}  // namespace pelorin
