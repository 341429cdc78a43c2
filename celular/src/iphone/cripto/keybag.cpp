#include "celular/src/iphone/cripto/keybag.hpp"

#include "celular/src/iphone/cripto/primitivas.hpp"

namespace pelorin {
namespace {

std::uint32_t ler_be32(std::string_view b) noexcept {
  std::uint32_t v = 0;
  for (unsigned char c : b) v = (v << 8) | c;  // a longer value keeps its last four bytes
  return v;
}

// A class entry being read: its class only once CLAS was met.
struct EntradaAberta {
  std::optional<std::uint32_t> classe;
  ChaveDeClasse chave;
};

void fechar(std::optional<EntradaAberta>& aberta, Keybag& k) {
  if (aberta && aberta->classe) k.classes[*aberta->classe] = std::move(aberta->chave);
  aberta.reset();
}

// Wipes a derived key when it goes out of scope, whatever the way out.
struct Apagar {
  std::span<std::uint8_t> b;
  ~Apagar() { apagar_segredo(b.data(), b.size()); }
};

}  // namespace

Resultado<Keybag, Erro> ler_keybag(std::string_view dados) {
  Keybag k;
  bool viu_uuid = false;
  std::optional<EntradaAberta> aberta;
  std::uint64_t pos = 0;
  const std::uint64_t fim = dados.size();
  while (fim - pos >= 8) {
    const std::string_view tag = dados.substr(pos, 4);
    const std::uint64_t tamanho = ler_be32(dados.substr(pos + 4, 4));
    if (tamanho > fim - pos - 8) return Erro::Formato{"keybag cortado"};
    const std::string_view valor = dados.substr(pos + 8, tamanho);
    pos += 8 + tamanho;

    if (tag == "SALT") k.salt = std::string(valor);
    else if (tag == "ITER") k.iteracoes = ler_be32(valor);
    else if (tag == "DPSL") k.salt_dp = std::string(valor);
    else if (tag == "DPIC") k.iteracoes_dp = ler_be32(valor);
    else if (tag == "UUID") {
      if (!viu_uuid) {
        viu_uuid = true;  // the keybag's own
      } else {
        fechar(aberta, k);
        aberta.emplace();
      }
    } else if (aberta) {
      if (tag == "CLAS") aberta->classe = ler_be32(valor);
      else if (tag == "WRAP") aberta->chave.wrap = ler_be32(valor);
      else if (tag == "WPKY") aberta->chave.embrulhada = std::string(valor);
    }
  }
  fechar(aberta, k);
  if (k.salt.empty() || k.iteracoes == 0 || k.classes.empty()) return Erro::Formato{"keybag sem as chaves do backup"};
  const bool usa_dp = k.salt_dp && k.iteracoes_dp;
  if (k.iteracoes > MAXIMO_ITERACOES || (usa_dp && *k.iteracoes_dp > MAXIMO_ITERACOES_DP))
    return Erro::Formato{"keybag com iterações demais"};
  return k;
}

Resultado<void, Erro> Keybag::destravar(std::string_view senha) {
  std::array<std::uint8_t, 32> primeira{};
  Apagar apaga_primeira{primeira};
  std::string_view base = senha;
  if (salt_dp && iteracoes_dp) {
    pbkdf2_sha256(senha, *salt_dp, *iteracoes_dp, primeira);
    base = std::string_view(reinterpret_cast<const char*>(primeira.data()), primeira.size());
  }
  Chave kek;
  pbkdf2_sha1(base, salt, iteracoes, kek.bytes);

  bool alguma = false;
  for (auto& [classe, c] : classes) {
    if ((c.wrap & 2) == 0 || c.embrulhada.size() != 40) continue;
    auto aberta = desembrulhar_chave(kek, c.embrulhada);
    if (!aberta) return Erro::SenhaErrada{};
    c.chave = *aberta;
    alguma = true;
  }
  if (!alguma) return Erro::SenhaErrada{};
  return {};
}

Resultado<Chave, Erro> desembrulhar_chave_arquivo(const Keybag& keybag, std::uint32_t classe,
                                                  std::string_view embrulhada) {
  const auto achada = keybag.classes.find(classe);
  if (achada == keybag.classes.end() || !achada->second.chave)
    return Erro::Formato{"chave da classe " + std::to_string(classe) + " ausente"};
  auto chave = desembrulhar_chave(*achada->second.chave, embrulhada);
  if (!chave) return Erro::Formato{"chave de arquivo que não abre"};
  return *chave;
}

Resultado<Chave, Erro> chave_do_blob(const Keybag& keybag, std::string_view blob) {
  if (blob.size() <= 43) return Erro::Formato{"chave curta demais"};
  std::uint32_t classe = 0;
  for (int i = 3; i >= 0; --i) classe = (classe << 8) | static_cast<unsigned char>(blob[i]);
  return desembrulhar_chave_arquivo(keybag, classe, blob.substr(4));
}

Erro erro_sem_manifestkey() { return Erro::Formato{"backup sem ManifestKey"}; }

}  // namespace pelorin
