#include "apps/app/src/driver/driver.hpp"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <condition_variable>
#include <cstdlib>
#include <initializer_list>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

#include "apps/app/src/comandos/despachar.hpp"
#include "nucleo/src/json/escritor_json.hpp"
#include "nucleo/src/texto/utf8.hpp"

namespace pelorin {
namespace {

// The output stream, one whole line at a time, flushed at once so a reader sees each line
// as it happens. Once closed, lines are dropped: a job the program's end gave up on may
// answer after the stream is gone.
class Saida {
 public:
  explicit Saida(std::ostream& o) : o_(o) {}
  void linha(const std::string& l) { linha({l}); }
  // One line made of several pieces, written one after the other (a large answer is never
  // copied into a line of its own).
  void linha(std::initializer_list<std::string_view> partes) {
    std::lock_guard t(m_);
    if (fechada_) return;
    for (std::string_view p : partes) o_.write(p.data(), static_cast<std::streamsize>(p.size()));
    o_ << '\n';
    o_.flush();
  }
  void fechar() {
    std::lock_guard t(m_);
    fechada_ = true;
  }

 private:
  std::mutex m_;
  std::ostream& o_;
  bool fechada_ = false;
};

class CanalDriver : public CanalEventos {
 public:
  explicit CanalDriver(std::shared_ptr<Saida> s) : saida_(std::move(s)) {}
  void emitir(std::string_view evento, std::string json) override {
    EscritorJson j;
    j.abrir_objeto().campo("evento", evento).chave("dados").bruto(json).fechar_objeto();
    saida_->linha(std::move(j).saida());
  }

 private:
  std::shared_ptr<Saida> saida_;
};

// Counts the calls not yet answered.
class Pendentes {
 public:
  void mais() {
    std::lock_guard t(m_);
    ++n_;
  }
  void menos() {
    std::lock_guard t(m_);
    --n_;
    cv_.notify_all();
  }
  void esperar() {
    std::unique_lock t(m_);
    cv_.wait(t, [this] { return n_ == 0; });
  }

 private:
  std::mutex m_;
  std::condition_variable cv_;
  std::size_t n_ = 0;
};

// {"cmd":name,"ok":value} or {"cmd":name,"erro":value}, written around the answer's JSON.
void escrever_resposta(Saida& saida, const std::optional<std::string>& nome, const Resposta& r) {
  EscritorJson j;
  j.abrir_objeto().chave("cmd");
  if (nome) j.texto(*nome);
  else j.nulo();
  j.chave(r.ok ? "ok" : "erro");
  saida.linha({j.saida(), r.json, "}"});
}

}  // namespace

int rodar_driver(std::istream& entrada, std::ostream& saida_padrao, AbrirEndereco abrir,
                 const std::function<void(Aplicacao*)>& ao_montar) {
  // A tied input stream flushes its output stream before every read, from this thread and
  // outside the output's lock, while jobs write answers from theirs.
  entrada.tie(nullptr);
  auto saida = std::make_shared<Saida>(saida_padrao);
  auto pendentes = std::make_shared<Pendentes>();
  {
    Aplicacao app(std::make_shared<CanalDriver>(saida), std::move(abrir));
    if (ao_montar) ao_montar(&app);
    std::string linha;
    while (std::getline(entrada, linha)) {
      if (e_branco(linha)) continue;
      auto lido = ler_json(linha);
      if (!lido.ok()) {
        escrever_resposta(*saida, std::nullopt, rejeitar("invalid driver line: " + lido.erro()));
        continue;
      }
      const nlohmann::json& v = lido.valor().valor;
      if (!v.is_object() || !v.contains("cmd") || !v["cmd"].is_string()) {
        escrever_resposta(*saida, std::nullopt,
                          rejeitar("invalid driver line: expected {\"cmd\": name, \"args\": {...}}"));
        continue;
      }
      const std::string nome = v["cmd"].get<std::string>();
      pendentes->mais();
      responder_comando(app, PedidoComando{nome, lido.valor(), "/args", [saida, pendentes, nome](Resposta r) {
                                       escrever_resposta(*saida, nome, r);
                                       pendentes->menos();
                                     }});
    }
    // The end of the input is the program's end, as closing the window is. Every job that
    // ended in time has written its answer; one given up on writes nothing more.
    if (encerrar(app)) pendentes->esperar();
    saida->fechar();
    if (ao_montar) ao_montar(nullptr);
  }  // the Aplicacao joins its jobs' threads here, or leaves a job given up on to itself
  return 0;
}

namespace {

// The write end of the pipe through which the signal handler hands a request to end over to
// the thread that ends the program (a handler may do almost nothing itself).
int g_sinal_escrita = -1;

void ao_receber_sinal(int sinal) {
  const int salvo = errno;
  const unsigned char s = static_cast<unsigned char>(sinal);
  [[maybe_unused]] const ssize_t n = ::write(g_sinal_escrita, &s, 1);
  errno = salvo;
}

// The running application, for the thread that ends the program on a signal.
struct Publicada {
  std::mutex m;
  Aplicacao* app = nullptr;
};

}  // namespace

void rodar_driver_do_processo(std::istream& entrada, std::ostream& saida) {
  auto publicada = std::make_shared<Publicada>();
  int tubo[2];
  if (::pipe2(tubo, O_CLOEXEC) == 0) {
    g_sinal_escrita = tubo[1];
    // A handler, not a blocked mask: children (the adb server) start with the default
    // actions, as exec resets handlers but keeps a mask.
    struct sigaction acao {};
    acao.sa_handler = ao_receber_sinal;
    sigemptyset(&acao.sa_mask);
    acao.sa_flags = SA_RESTART;
    for (int sinal : {SIGTERM, SIGINT, SIGHUP}) ::sigaction(sinal, &acao, nullptr);
    std::thread([leitura = tubo[0], publicada] {
      unsigned char s = 0;
      while (::read(leitura, &s, 1) < 0 && errno == EINTR) {
      }
      {
        std::lock_guard t(publicada->m);
        if (publicada->app) encerrar(*publicada->app);
      }
      std::_Exit(0);
    }).detach();
  }
  rodar_driver(entrada, saida, abrir_com_gio, [publicada](Aplicacao* app) {
    std::lock_guard t(publicada->m);
    publicada->app = app;
  });
  // As the window does: a job given up on is not waited for, nor are the program's static
  // objects destroyed under it. Every line written has been flushed.
  std::_Exit(0);
}

}  // namespace pelorin
