// What every command reaches: the shared state, the event channel to the page, the jobs'
// threads and the services that touch the desktop. Built once at start-up (or per test).
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "apps/app/src/eventos/canal_eventos.hpp"
#include "apps/app/src/eventos/progresso_da_pagina.hpp"
#include "apps/app/src/tarefas/executor.hpp"
#include "celular/src/analise/miniatura.hpp"
#include "celular/src/android/servidor_adb.hpp"
#include "celular/src/estado/estado.hpp"
#include "celular/src/progresso/progresso.hpp"
#include "nucleo/src/erro/resultado.hpp"

namespace pelorin {

// Hands a URI (file, http or https) to the desktop's default handler without waiting for
// it; fails with the system's text when nothing could be started.
using AbrirEndereco = std::function<Resultado<void, std::string>(const std::string& uri)>;

// The production opener: GIO's default-handler launch.
Resultado<void, std::string> abrir_com_gio(const std::string& uri);

struct Aplicacao {
  explicit Aplicacao(std::shared_ptr<CanalEventos> c, AbrirEndereco abrir = abrir_com_gio)
      : canal(std::move(c)), progresso(std::make_shared<ProgressoDaPagina>(canal)), abrir_endereco(std::move(abrir)) {}
  Aplicacao(const Aplicacao&) = delete;
  Aplicacao& operator=(const Aplicacao&) = delete;

  Estado estado;
  std::shared_ptr<CanalEventos> canal;
  // The jobs report their progress here; it becomes the page's events on `canal`.
  std::shared_ptr<Progresso> progresso;
  AbrirEndereco abrir_endereco;
  // The monotonic clock of the progress senders (a manual one in tests).
  Relogio relogio = relogio_do_sistema();
  // Where the adb server is looked for and started: the port of ANDROID_ADB_SERVER_PORT (else
  // 5037) and the tools folder of the data folder (tests point it elsewhere).
  ConfigAdb adb = config_adb_padrao();
  // The memory of the thumbnails' answers, kept from one to the next (an answer sent gives it
  // back, on whatever thread it ends).
  std::shared_ptr<MemoriaDeMiniaturas> memoria_de_miniaturas = std::make_shared<MemoriaDeMiniaturas>();
  // Last, so that it is destroyed first: its destructor waits for the running jobs, which
  // use the members above (but for a job the program's end gave up on, which holds only
  // shares of them).
  Executor executor;
};

// The program's end, whatever asked for it (the window closing, a request to end, the
// driver's end of input), one road whatever runs:
//  1. the stop flag of every job is raised, and every flag made later is born raised (no
//     analysis or save starts any more), and a save at work is asked to stop;
//  2. every job at work or waiting in line (analysis, save, thumbnail, download, device
//     list...) is waited for, at most `limite` in all: a save removes the copy it had begun
//     and any file made ahead, a thumbnail stops its wait or its copy;
//  3. what a save still at work is writing is deleted (Encerramento::encerrar), then every
//     temporary file (the open source's and those of a job still at work).
// A job still running after that is given up: the caller ends the process without waiting
// for it (nor destroying, under it, what it uses). The lock of the open source is never
// waited for. Answers whether every job ended in time. Never fails.
bool encerrar(Aplicacao& app, std::chrono::milliseconds limite = LIMITE_DO_ENCERRAMENTO);

}  // namespace pelorin
