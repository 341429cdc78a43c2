#include "celular/src/analise/leitores.hpp"

#include <variant>

#include "celular/src/android/analisar_android.hpp"
#include "celular/src/iphone/backup/backup_iphone.hpp"
#include "celular/src/iphone/extrair/analisar_iphone.hpp"
#include "celular/src/pasta/varrer_pasta.hpp"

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
  // The backup opened (it sends "app-abrindo-backup" and "app-lendo-backup"), analysed, and
  // kept as the source's Fonte with its temporary copies. Never reads the cancel flag.
  Aberta operator()(const Escolha::Iphone& e) const {
    auto aberto = abrir_backup(e.pasta, e.senha, c.andamento, c.temporarios, lido_pela_analise);
    if (!aberto) return erro_com_codigo(std::move(aberto).erro());
    std::unique_ptr<BackupIphone> backup = std::move(aberto).valor();
    Analise analise = analisar_iphone(*backup);
    return FonteAberta{std::move(analise), std::move(backup)};
  }
  // The server first (started when none answers; its failure text becomes Erro::Adb), then
  // the phone.
  Aberta operator()(const Escolha::Android& a) const {
    auto endereco = garantir_servidor_adb(c.adb);
    if (!endereco) return erro_com_codigo(Erro::Adb{std::move(endereco).erro()});
    return de(analisar_android(endereco.valor(), a.serial, c.cancelado, c.andamento));
  }
};

}  // namespace

Resultado<FonteAberta, ErroComCodigo> abrir_fonte(const Escolha& escolha, const ContextoLeitura& contexto) {
  return std::visit(Leitor{contexto}, escolha.v);
}

}  // namespace pelorin
