#include "apps/app/src/driver/driver.hpp"

#include <condition_variable>
#include <initializer_list>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

#include "apps/app/src/comandos/despachar.hpp"
#include "nucleo/src/json/escritor_json.hpp"
#include "nucleo/src/texto/utf8.hpp"

namespace pelorin {
namespace {

// The output stream, one whole line at a time, flushed at once so a reader sees each line
// as it happens.
class Saida {
 public:
  explicit Saida(std::ostream& o) : o_(o) {}
  void linha(const std::string& l) { linha({l}); }
  // One line made of several pieces, written one after the other (a large answer is never
  // copied into a line of its own).
  void linha(std::initializer_list<std::string_view> partes) {
    std::lock_guard t(m_);
    for (std::string_view p : partes) o_.write(p.data(), static_cast<std::streamsize>(p.size()));
    o_ << '\n';
    o_.flush();
  }

 private:
  std::mutex m_;
  std::ostream& o_;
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

int rodar_driver(std::istream& entrada, std::ostream& saida_padrao, AbrirEndereco abrir) {
  // A tied input stream flushes its output stream before every read, from this thread and
  // outside the output's lock, while jobs write answers from theirs.
  entrada.tie(nullptr);
  auto saida = std::make_shared<Saida>(saida_padrao);
  auto pendentes = std::make_shared<Pendentes>();
  {
    Aplicacao app(std::make_shared<CanalDriver>(saida), std::move(abrir));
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
    pendentes->esperar();
  }  // the Aplicacao waits for its jobs' threads here
  return 0;
}

}  // namespace pelorin
