#include "celular/src/analise/leitores.hpp"

#include <variant>

#include "celular/src/android/analisar_android.hpp"
#include "celular/src/pasta/varrer_pasta.hpp"
#include "nucleo/src/idioma/traduzir.hpp"

namespace pelorin {
namespace {

using Aberta = Resultado<FonteAberta, ErroComCodigo>;

Aberta de(Resultado<FonteAberta, Erro> lido) {
  if (!lido) return erro_com_codigo(std::move(lido).erro());
  return std::move(lido).valor();
}

struct Leitor {
  const ContextoLeitura& c;

  Aberta operator()(const Escolha::Pasta& p) const { return de(varrer_pasta(p.pasta, c.cancelado, c.andamento)); }
  Aberta operator()(const Escolha::Iphone&) const { return ErroComCodigo{"outro", texto_sem_iphone()}; }
  // The server first (started when none answers; its failure text becomes Erro::Adb), then
  // the phone.
  Aberta operator()(const Escolha::Android& a) const {
    auto endereco = garantir_servidor_adb(c.adb);
    if (!endereco) return erro_com_codigo(Erro::Adb{std::move(endereco).erro()});
    return de(analisar_android(endereco.valor(), a.serial, c.cancelado, c.andamento));
  }
};

}  // namespace

std::string texto_sem_iphone() { return traduzir("app-sem-iphone"); }

Resultado<FonteAberta, ErroComCodigo> abrir_fonte(const Escolha& escolha, const ContextoLeitura& contexto) {
  return std::visit(Leitor{contexto}, escolha.v);
}

}  // namespace pelorin
