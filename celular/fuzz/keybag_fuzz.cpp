// Fuzzing target of the keybag reader: any bytes must give a keybag or Erro::Formato without
// reading outside them; a keybag read has its salt, a bounded iteration count and a class, and
// no unwrapped key until it is unlocked. A keybag with small iteration counts is unlocked with a
// fixed password, and its keys are tried on a file-key blob made of the input's last bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <variant>

#include "celular/src/iphone/cripto/keybag.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dados, std::size_t tamanho) {
  using namespace pelorin;
  const std::string_view bytes(reinterpret_cast<const char*>(dados), tamanho);
  auto lido = ler_keybag(bytes);
  if (!lido) {
    if (!lido.erro().e<Erro::Formato>()) std::abort();
    return 0;
  }
  Keybag& k = lido.valor();
  if (k.salt.empty() || k.iteracoes == 0 || k.classes.empty() || k.iteracoes > MAXIMO_ITERACOES) std::abort();
  // The first derivation step runs only with both DPSL and DPIC: only then is DPIC bounded.
  const std::uint32_t iteracoes_dp = k.salt_dp && k.iteracoes_dp ? *k.iteracoes_dp : 0;
  if (iteracoes_dp > MAXIMO_ITERACOES_DP) std::abort();
  for (const auto& [classe, chave] : k.classes)
    if (chave.chave) std::abort();
  const std::string_view blob = bytes.substr(tamanho > 48 ? tamanho - 48 : 0);
  if (chave_do_blob(k, blob)) std::abort();  // nothing unwrapped yet
  if (k.iteracoes <= 64 && iteracoes_dp <= 64) {
    const auto aberto = k.destravar("senha");
    if (!aberto && !aberto.erro().e<Erro::SenhaErrada>()) std::abort();
    const auto chave = chave_do_blob(k, blob);
    if (!chave && !chave.erro().e<Erro::Formato>()) std::abort();
  }
  return 0;
}
