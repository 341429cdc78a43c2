#include "apps/app/src/comandos/json_lido.hpp"

#include <vector>

namespace pelorin {
namespace {

// Where the reader stands: one frame per open container.
struct Quadro {
  std::string ponteiro;
  bool objeto = false;
  std::string chave;           // the member being read (objects)
  std::size_t indice = 0;      // the element being read (lists)
  std::set<std::string> vistas;
};

}  // namespace

const std::set<std::string>& JsonLido::repetidos_em(const std::string& ponteiro) const {
  static const std::set<std::string> nenhum;
  const auto it = repetidos.find(ponteiro);
  return it == repetidos.end() ? nenhum : it->second;
}

std::string ponteiro_de(const std::string& ponteiro, std::string_view chave) {
  std::string r = ponteiro + "/";
  for (const char c : chave) {
    if (c == '~') r += "~0";
    else if (c == '/') r += "~1";
    else r += c;
  }
  return r;
}

Resultado<JsonLido, std::string> ler_json(std::string_view texto) {
  JsonLido lido;
  std::vector<Quadro> pilha;
  using Evento = nlohmann::json::parse_event_t;

  // The pointer of the value that starts now, inside the container at the top of the stack.
  auto ponteiro_do_proximo = [&]() -> std::string {
    if (pilha.empty()) return "";
    const Quadro& q = pilha.back();
    return q.objeto ? ponteiro_de(q.ponteiro, q.chave) : q.ponteiro + "/" + std::to_string(q.indice);
  };
  auto valor_terminado = [&] {
    if (!pilha.empty() && !pilha.back().objeto) pilha.back().indice += 1;
  };

  auto observar = [&](int, Evento evento, nlohmann::json& lido_agora) -> bool {
    switch (evento) {
      case Evento::object_start:
      case Evento::array_start: {
        Quadro q;
        q.ponteiro = ponteiro_do_proximo();
        q.objeto = evento == Evento::object_start;
        // A member given twice whose value is a container: only the last one counts.
        for (auto it = lido.repetidos.lower_bound(q.ponteiro); it != lido.repetidos.end();) {
          const std::string& p = it->first;
          if (p.compare(0, q.ponteiro.size(), q.ponteiro) != 0) break;
          if (p.size() == q.ponteiro.size() || p[q.ponteiro.size()] == '/') it = lido.repetidos.erase(it);
          else ++it;
        }
        pilha.push_back(std::move(q));
        break;
      }
      case Evento::key: {
        Quadro& q = pilha.back();
        q.chave = lido_agora.get<std::string>();
        if (!q.vistas.insert(q.chave).second) lido.repetidos[q.ponteiro].insert(q.chave);
        break;
      }
      case Evento::object_end:
      case Evento::array_end:
        pilha.pop_back();
        valor_terminado();
        break;
      case Evento::value:
        valor_terminado();
        break;
    }
    return true;
  };

  try {
    lido.valor = nlohmann::json::parse(texto.begin(), texto.end(), observar);
  } catch (const nlohmann::json::exception& e) {
    return std::string(e.what());
  }
  return lido;
}

}  // namespace pelorin
