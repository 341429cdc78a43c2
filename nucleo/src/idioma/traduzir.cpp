#include "nucleo/src/idioma/traduzir.hpp"

// Placeholder until the Fluent bundles are in: every lookup gives its key.
namespace pelorin {
std::string traduzir(std::string_view chave) { return std::string(chave); }
std::string traduzir(std::string_view chave, const Argumentos&) { return std::string(chave); }
}  // namespace pelorin
