// The program's entry point: deletes what an earlier run left in the temporary folder, chooses
// the interface language, builds the application context on a thread of its own, runs the
// window until it is closed, and ends the process without waiting for a job still at work
// (the end has waited for the jobs its bounded time, and given up on those still running).
#include <pthread.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>

#include "apps/app/src/ativos/contexto.hpp"
#include "apps/app/src/inicio/idioma_inicial.hpp"
#include "apps/app/src/inicio/limite_de_arquivos.hpp"
#include "apps/app/src/janela/janela.hpp"
#include "celular/src/comum/temporarios.hpp"

namespace {

// The context is built on a thread with a large stack reserve, not on the main thread.
constexpr std::size_t PILHA_DO_CONTEXTO = 8 * 1024 * 1024;

struct Construcao {
  std::optional<pelorin::ContextoApp> contexto;
};

void* construir(void* dados) {
  auto* c = static_cast<Construcao*>(dados);
  try {
    c->contexto = pelorin::montar_contexto(pelorin::tabela_embutida());
  } catch (...) {
  }
  return nullptr;
}

// Ends the process now, static objects left as they are: a job given up on stops where it is
// (a save was stopped before, or its copy in progress deleted, and it wrote no report).
[[noreturn]] void terminar(int codigo) {
  std::fflush(nullptr);
  std::_Exit(codigo);
}

}  // namespace

int main() {  // command-line arguments are ignored
  pelorin::elevar_limite_de_arquivos();
  pelorin::escolher_idioma_inicial();
  // What a crash or a killed run left in the temporary folder (decrypted copies of a backup's
  // databases) goes now; a second instance's folders stay.
  pelorin::varrer_pastas_abandonadas();

  Construcao construcao;
  pthread_attr_t atributos;
  pthread_attr_init(&atributos);
  pthread_attr_setstacksize(&atributos, PILHA_DO_CONTEXTO);
  pthread_t fio;
  const int rc = pthread_create(&fio, &atributos, construir, &construcao);
  pthread_attr_destroy(&atributos);
  if (rc != 0) {
    std::fprintf(stderr, "%s (os error %d)\n", std::strerror(rc), rc);
    terminar(101);
  }
  pthread_join(fio, nullptr);
  if (!construcao.contexto) {
    std::fprintf(stderr, "the application context could not be created\n");
    terminar(101);
  }
  terminar(pelorin::rodar_janela(*construcao.contexto));
}
