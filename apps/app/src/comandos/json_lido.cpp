#include "apps/app/src/comandos/json_lido.hpp"

#include <vector>

namespace pelorin {
namespace {

// Where the reader stands: one frame per open container. The pointers are not kept per frame
// (a deep line would cost memory growing with the square of its depth): one text holds the
// pointer of the innermost container, and each frame the length it had before that container.
struct Quadro {
  std::size_t tam_antes;
  bool objeto = false;
  std::string chave;           // the member being read (objects)
  std::size_t indice = 0;      // the element being read (lists)
  std::set<std::string> vistas;
};

// Values deeper than this are refused (their member reads as "recursion limit exceeded").
constexpr std::size_t LIMITE_DE_PROFUNDIDADE = 128;
// How many refused places are remembered; a line with more is refused in those alone.
constexpr std::size_t MAXIMO_DE_FUNDOS = 16;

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

bool JsonLido::fundo_demais(const std::string& ponteiro) const {
  for (const std::string& f : fundos)
    if (f.starts_with(ponteiro) && (f.size() == ponteiro.size() || f[ponteiro.size()] == '/')) return true;
  return false;
}

Resultado<JsonLido, std::string> ler_json(std::string_view texto) {
  JsonLido lido;
  std::vector<Quadro> pilha;
  std::string ponteiro;  // of the container at the top of the stack ("" for the root)
  using Evento = nlohmann::json::parse_event_t;

  // The pointer of the value that starts now, appended to `ponteiro`.
  auto entrar_no_proximo = [&] {
    if (pilha.empty()) return;
    const Quadro& q = pilha.back();
    if (q.objeto) ponteiro = ponteiro_de(ponteiro, q.chave);
    else ponteiro += "/" + std::to_string(q.indice);
  };
  auto valor_terminado = [&] {
    if (!pilha.empty() && !pilha.back().objeto) pilha.back().indice += 1;
  };

  // `profundidade`: the containers around the event (those the parser keeps and those it
  // drops). Nothing is reported from inside a dropped container but its starts and keys.
  auto observar = [&](int profundidade, Evento evento, nlohmann::json& lido_agora) -> bool {
    if (static_cast<std::size_t>(profundidade) > pilha.size()) return false;  // inside a dropped one
    switch (evento) {
      case Evento::object_start:
      case Evento::array_start: {
        const std::size_t antes = ponteiro.size();
        entrar_no_proximo();
        if (pilha.size() >= LIMITE_DE_PROFUNDIDADE) {
          // Too deep: dropped whole, and its place remembered for the reader of arguments.
          if (lido.fundos.size() < MAXIMO_DE_FUNDOS) lido.fundos.push_back(ponteiro);
          ponteiro.resize(antes);
          valor_terminado();
          return false;
        }
        Quadro q;
        q.tam_antes = antes;
        q.objeto = evento == Evento::object_start;
        // A member given twice whose value is a container: only the last one counts.
        for (auto it = lido.repetidos.lower_bound(ponteiro); it != lido.repetidos.end();) {
          const std::string& p = it->first;
          if (p.compare(0, ponteiro.size(), ponteiro) != 0) break;
          if (p.size() == ponteiro.size() || p[ponteiro.size()] == '/') it = lido.repetidos.erase(it);
          else ++it;
        }
        pilha.push_back(std::move(q));
        break;
      }
      case Evento::key: {
        Quadro& q = pilha.back();
        q.chave = lido_agora.get<std::string>();
        if (!q.vistas.insert(q.chave).second) lido.repetidos[ponteiro].insert(q.chave);
        break;
      }
      case Evento::object_end:
      case Evento::array_end:
        ponteiro.resize(pilha.back().tam_antes);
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
