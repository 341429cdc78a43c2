// Whole processes for the benchmarks: one program started with pipes on its standard input
// and output, talked to line by line, and measured from its start to its end (wall time, CPU
// time of the process and its children, peak resident memory).
#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "nucleo/src/json/escritor_json.hpp"

extern char** environ;

namespace pelorin::bench {

struct Medida {
  double segundos = 0;  // from the start of the process to its end
  double cpu = 0;       // user + system time of the process (and of the children it waited for)
  long pico_kib = 0;    // peak resident memory
  int status = -1;      // as waitpid gives it
  std::uint64_t bytes_saida = 0;  // bytes the process wrote to its standard output
};

inline double mediana(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

// The measures of one contender over a benchmark's runs.
struct Serie {
  std::vector<double> segundos, cpu;
  long pico_kib = 0;  // the highest of the runs
  void somar(const Medida& m) {
    segundos.push_back(m.segundos);
    cpu.push_back(m.cpu);
    pico_kib = std::max(pico_kib, m.pico_kib);
  }
};

// The load average of the machine now ("1.20 0.80 0.50").
inline std::string carga_da_maquina() {
  std::ifstream f("/proc/loadavg");
  std::string a, b, c;
  f >> a >> b >> c;
  return a + " " + b + " " + c;
}

class ProcessoMedido {
 public:
  using Relogio = std::chrono::steady_clock;

  // Starts argv[0] (looked up in PATH) with its input and output on pipes; its error stream
  // is this program's.
  explicit ProcessoMedido(const std::vector<std::string>& argv) {
    int entrada[2], saida[2];
    if (::pipe2(entrada, O_CLOEXEC) != 0 || ::pipe2(saida, O_CLOEXEC) != 0) falhar("pipe");
    posix_spawn_file_actions_t acoes;
    posix_spawn_file_actions_init(&acoes);
    posix_spawn_file_actions_adddup2(&acoes, entrada[0], 0);
    posix_spawn_file_actions_adddup2(&acoes, saida[1], 1);
    std::vector<std::string> copia = argv;
    std::vector<char*> args;
    for (auto& a : copia) args.push_back(a.data());
    args.push_back(nullptr);
    inicio_ = Relogio::now();
    if (::posix_spawnp(&pid_, args[0], &acoes, nullptr, args.data(), environ) != 0) falhar(args[0]);
    posix_spawn_file_actions_destroy(&acoes);
    ::close(entrada[0]);
    ::close(saida[1]);
    entrada_ = entrada[1];
    saida_ = saida[0];
  }
  ProcessoMedido(const ProcessoMedido&) = delete;
  ProcessoMedido& operator=(const ProcessoMedido&) = delete;
  ~ProcessoMedido() {
    if (entrada_ >= 0) ::close(entrada_);
    if (saida_ >= 0) ::close(saida_);
  }

  void escrever(std::string_view texto) {
    while (!texto.empty()) {
      const ssize_t n = ::write(entrada_, texto.data(), texto.size());
      if (n <= 0) falhar("write");
      texto.remove_prefix(static_cast<std::size_t>(n));
    }
  }
  void fechar_entrada() {
    if (entrada_ >= 0) ::close(entrada_);
    entrada_ = -1;
  }

  // The next line of its output (without the line end); empty at the end of the output.
  // Only the first `guardar` bytes of the line are kept.
  std::string ler_linha(std::size_t guardar = 4096) {
    std::string linha;
    tamanho_linha_ = 0;
    for (;;) {
      if (pos_ == fim_) {
        const ssize_t n = ::read(saida_, buffer_.data(), buffer_.size());
        if (n <= 0) return linha;
        bytes_ += static_cast<std::uint64_t>(n);
        pos_ = 0;
        fim_ = static_cast<std::size_t>(n);
      }
      const char* ini = buffer_.data() + pos_;
      const auto* nl = static_cast<const char*>(std::memchr(ini, '\n', fim_ - pos_));
      const std::size_t ate = nl ? static_cast<std::size_t>(nl - buffer_.data()) : fim_;
      if (linha.size() < guardar) linha.append(ini, std::min(ate - pos_, guardar - linha.size()));
      tamanho_linha_ += ate - pos_;
      pos_ = nl ? ate + 1 : fim_;
      if (nl) return linha;
    }
  }

  // The whole length of the last line read (also the part not kept).
  std::size_t tamanho_da_linha() const { return tamanho_linha_; }

  // The process's minor page faults so far (all its threads), from /proc; -1 when unreadable.
  long faltas_de_pagina() const {
    std::ifstream f("/proc/" + std::to_string(pid_) + "/stat");
    std::string stat((std::istreambuf_iterator<char>(f)), {});
    const std::size_t fecha = stat.rfind(')');  // the name, in parentheses, may hold blanks
    if (fecha == std::string::npos) return -1;
    std::istringstream campos(stat.substr(fecha + 1));
    std::string campo;
    for (int i = 0; i < 8; ++i) campos >> campo;  // state ppid pgrp session tty tpgid flags minflt
    return campos ? std::atol(campo.c_str()) : -1;
  }

  // The process's private memory now (RssAnon of /proc, in KiB: its heap and stacks, without
  // the files it maps); -1 when unreadable.
  long memoria_privada_kib() const {
    std::ifstream f("/proc/" + std::to_string(pid_) + "/status");
    std::string linha;
    while (std::getline(f, linha))
      if (linha.rfind("RssAnon:", 0) == 0) return std::atol(linha.c_str() + 8);
    return -1;
  }

  // Reads what is left of the output, waits for the end and answers the measure.
  Medida esperar() {
    fechar_entrada();
    for (;;) {
      const ssize_t n = ::read(saida_, buffer_.data(), buffer_.size());
      if (n <= 0) break;
      bytes_ += static_cast<std::uint64_t>(n);
    }
    Medida m;
    rusage uso{};
    if (::wait4(pid_, &m.status, 0, &uso) != pid_) falhar("wait4");
    m.segundos = std::chrono::duration<double>(Relogio::now() - inicio_).count();
    m.cpu = static_cast<double>(uso.ru_utime.tv_sec + uso.ru_stime.tv_sec) +
            static_cast<double>(uso.ru_utime.tv_usec + uso.ru_stime.tv_usec) / 1e6;
    m.pico_kib = uso.ru_maxrss;
    m.bytes_saida = bytes_;
    return m;
  }

 private:
  [[noreturn]] static void falhar(const char* o_que) {
    std::perror(o_que);
    std::exit(1);
  }

  pid_t pid_ = -1;
  int entrada_ = -1, saida_ = -1;
  Relogio::time_point inicio_;
  std::vector<char> buffer_ = std::vector<char>(1 << 16);
  std::size_t pos_ = 0, fim_ = 0;
  std::size_t tamanho_linha_ = 0;
  std::uint64_t bytes_ = 0;
};

// The driver's next answer line ({"cmd":...}), past its event lines; empty at the end.
inline std::string resposta_do_driver(ProcessoMedido& p, std::size_t guardar = 4096) {
  for (;;) {
    std::string linha = p.ler_linha(guardar);
    if (linha.empty() || linha.rfind("{\"cmd\"", 0) == 0) return linha;
  }
}

// Asks the driver to analyse the folder `pasta` and answers its answer line (the first
// `guardar` bytes). A failed analysis ends this program, printing the first `mostrar` bytes
// of the answer.
inline std::string analisar_pasta(ProcessoMedido& p, const std::filesystem::path& pasta, std::size_t guardar = 4096,
                                  std::size_t mostrar = std::string::npos) {
  p.escrever("{\"cmd\":\"analisar\",\"args\":{\"escolha\":{\"tipo\":\"pasta\",\"pasta\":" + json_texto(pasta.string()) +
             "}}}\n");
  std::string resposta = resposta_do_driver(p, guardar);
  if (resposta.find("\"ok\"") == std::string::npos) {
    std::fprintf(stderr, "analisar falhou: %s\n", resposta.substr(0, mostrar).c_str());
    std::exit(1);
  }
  return resposta;
}

// Asks the driver to save `categorias` (a JSON array of their keys) into `destino` and answers
// its answer line (the first MiB). A save that fails or lists a problem ends this program,
// printing the first 2,000 bytes of the answer.
inline std::string salvar_pelo_driver(ProcessoMedido& p, std::string_view categorias,
                                      const std::filesystem::path& destino) {
  p.escrever("{\"cmd\":\"salvar\",\"args\":{\"categorias\":" + std::string(categorias) +
             ",\"destino\":" + json_texto(destino.string()) + "}}\n");
  std::string salvo = resposta_do_driver(p, 1 << 20);
  if (salvo.find("\"ok\"") == std::string::npos || salvo.find("\"problemas\":[]") == std::string::npos) {
    std::fprintf(stderr, "salvar falhou: %s\n", salvo.substr(0, 2000).c_str());
    std::exit(1);
  }
  return salvo;
}

}  // namespace pelorin::bench
