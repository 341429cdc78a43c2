// The commands of Android phones: whether the adb tools can be used, the phones the adb
// server sees, and the download of the tools.
#include "apps/app/src/comandos/comandos.hpp"
#include "apps/app/src/comandos/registros_json.hpp"
#include "apps/app/src/comandos/resposta_de_tarefa.hpp"
#include "celular/src/android/ferramentas/achar_adb.hpp"
#include "celular/src/android/ferramentas/baixar.hpp"
#include "celular/src/erro/erro.hpp"
#include "celular/src/android/servidor_adb.hpp"
#include "nucleo/src/texto/caixa_unicode.hpp"

namespace pelorin {

// ferramentas: no arguments. Installed when a server answers on the adb port, else when `adb`
// is found for the tools folder (through PATH too). Never fails. Looked at by a job: a
// connection and the folders of PATH are no wait for the window's own thread.
void comando_ferramentas(Aplicacao& app, const LeitorArgumentos&, const RespostaUnica& r) {
  using Saida = Resultado<bool, std::string>;
  app.executor.executar<Saida>(
      [endereco = app.adb.endereco, pasta = app.adb.pasta_ferramentas]() -> Saida {
        return adb_servidor_ativo(endereco) || achar_adb(pasta).has_value();
      },
      responder_tarefa<bool>(r, [](bool instaladas) { return json_estado_ferramentas(instaladas, URL_FERRAMENTAS); }));
}

// dispositivos: no arguments; the job starts the server when needed and lists the phones.
// Rejects with the job's failure text unchanged.
void comando_dispositivos(Aplicacao& app, const LeitorArgumentos&, const RespostaUnica& r) {
  using Saida = Resultado<std::vector<Dispositivo>, std::string>;
  app.executor.executar<Saida>([config = app.adb] { return tarefa_dispositivos(config); },
                               responder_tarefa<std::vector<Dispositivo>>(r, json_dispositivos));
}

// The download job: `baixando` {feitos, total} after every piece written, no throttling;
// nothing cancels it; its temporary file is noted in `temporarios`. Succeeds with nothing, or
// fails with the Erro's text; a download that could not be made (no network, a refusing or
// stalling server) is no trouble with a file of this computer, and reads as the failed
// download's own sentence.
Resultado<void, std::string> tarefa_baixar_ferramentas(Progresso& progresso, RegistroTemporarios& temporarios,
                                                       const std::filesystem::path& pasta) {
  auto r = baixar_e_instalar_ferramentas(
      pasta,
      [&progresso](std::uint64_t feitos, std::optional<std::uint64_t> total) {
        progresso.baixando(AndamentoBaixar{feitos, total});
      },
      temporarios);
  if (r.ok()) return {};
  if (const auto* io = std::get_if<Erro::Io>(&r.erro().v); io && io->erro.tipo() == TipoErroEs::Rede)
    return primeira_maiuscula(io->erro.texto());
  return texto(r.erro());
}

// baixar_ferramentas: no arguments; null once the tools are installed, else the job's text.
void comando_baixar_ferramentas(Aplicacao& app, const LeitorArgumentos&, const RespostaUnica& r) {
  using Saida = Resultado<void, std::string>;
  app.executor.executar<Saida>(
      [progresso = app.progresso, temporarios = app.estado.temporarios, pasta = app.adb.pasta_ferramentas] {
        return tarefa_baixar_ferramentas(*progresso, *temporarios, pasta);
      },
      responder_tarefa<void>(r, [] { return std::string("null"); }));
}

}  // namespace pelorin
