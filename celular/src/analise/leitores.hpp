// The readers behind the analysis job, one per kind of source, behind one call: the job hands
// over the chosen source and gets back the open source or the page's error object.
#pragma once

#include <atomic>
#include <memory>
#include <string>

#include "celular/src/analise/erro_com_codigo.hpp"
#include "celular/src/android/servidor_adb.hpp"
#include "celular/src/comum/escolha.hpp"
#include "celular/src/comum/fonte.hpp"
#include "celular/src/comum/temporarios.hpp"
#include "celular/src/progresso/progresso.hpp"

namespace pelorin {

// What every reader may use of the job that runs it. Readers never touch the shared state.
struct ContextoLeitura {
  const AoLer& andamento;                // progress texts (the job throttles them)
  const std::atomic<bool>& cancelado;    // read where each reader says
  std::shared_ptr<RegistroTemporarios> temporarios;  // for the temporary copies a reader makes
  ConfigAdb adb = config_adb_padrao();               // where the Android road finds the adb server
};

// Opens the chosen source with its reader and answers the FonteAberta it built, or the
// ErroComCodigo of the failure that ended it (in the language current then). Consumes
// nothing but what the reader keeps; never touches the shared state.
Resultado<FonteAberta, ErroComCodigo> abrir_fonte(const Escolha& escolha, const ContextoLeitura& contexto);

}  // namespace pelorin
