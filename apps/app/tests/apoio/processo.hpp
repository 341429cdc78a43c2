// Runs one of our programs as a child process with pipes on its standard streams.
#pragma once

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "nucleo/tests/apoio/ambiente_alterado.hpp"

namespace pelorin::teste {

class Processo {
 public:
  // Starts `programa` with `args`, the current environment changed by `ambiente` (a value
  // of none removes the variable).
  // With `fd3`, the child also gets the writing end of a pipe as its descriptor 3 (read it
  // with ler_fd3).
  Processo(const std::string& programa, const std::vector<std::string>& args,
           const std::map<std::string, std::optional<std::string>>& ambiente = {}, bool fd3 = false) {
    int entrada[2], saida[2], erros[2], extra[2] = {-1, -1};
    if (::pipe2(entrada, O_CLOEXEC) != 0 || ::pipe2(saida, O_CLOEXEC) != 0 || ::pipe2(erros, O_CLOEXEC) != 0) return;
    if (fd3 && ::pipe2(extra, O_CLOEXEC) != 0) return;
    posix_spawn_file_actions_t acoes;
    posix_spawn_file_actions_init(&acoes);
    posix_spawn_file_actions_adddup2(&acoes, entrada[0], 0);
    posix_spawn_file_actions_adddup2(&acoes, saida[1], 1);
    posix_spawn_file_actions_adddup2(&acoes, erros[1], 2);
    if (fd3) posix_spawn_file_actions_adddup2(&acoes, extra[1], 3);
    AmbienteAlterado env(ambiente);
    std::vector<char*> argv;
    std::vector<std::string> todos{programa};
    todos.insert(todos.end(), args.begin(), args.end());
    for (auto& a : todos) argv.push_back(a.data());
    argv.push_back(nullptr);
    if (posix_spawn(&pid_, programa.c_str(), &acoes, nullptr, argv.data(), env.envp()) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&acoes);
    ::close(entrada[0]);
    ::close(saida[1]);
    ::close(erros[1]);
    if (fd3) {
      ::close(extra[1]);
      fd3_ = extra[0];
    }
    entrada_ = entrada[1];
    saida_ = saida[0];
    erros_ = erros[0];
  }
  Processo(const Processo&) = delete;
  Processo& operator=(const Processo&) = delete;
  ~Processo() {
    if (pid_ > 0 && !terminou_) {
      ::kill(pid_, SIGKILL);
      int st;
      ::waitpid(pid_, &st, 0);
    }
    for (int fd : {entrada_, saida_, erros_, fd3_})
      if (fd >= 0) ::close(fd);
  }

  bool iniciou() const { return pid_ > 0; }
  pid_t pid() const { return pid_; }

  void escrever(const std::string& texto) {
    std::size_t feito = 0;
    while (feito < texto.size()) {
      const ssize_t n = ::write(entrada_, texto.data() + feito, texto.size() - feito);
      if (n <= 0) return;
      feito += static_cast<std::size_t>(n);
    }
  }
  void fechar_entrada() {
    if (entrada_ >= 0) ::close(entrada_);
    entrada_ = -1;
  }

  // The next line of standard output (without its line feed), or none at the end or after
  // `limite`.
  std::optional<std::string> linha(std::chrono::milliseconds limite = std::chrono::seconds(60)) {
    return linha_ate(std::chrono::steady_clock::now() + limite);
  }
  // The next line of standard output, or none at the end or once `fim` has passed: a loop over
  // the lines of a child that may write for ever (a job's events) ends by then.
  std::optional<std::string> linha_ate(std::chrono::steady_clock::time_point fim) {
    while (true) {
      const std::size_t nl = buffer_.find('\n');
      if (nl != std::string::npos) {
        std::string l = buffer_.substr(0, nl);
        buffer_.erase(0, nl + 1);
        return l;
      }
      const auto resta = std::chrono::duration_cast<std::chrono::milliseconds>(fim - std::chrono::steady_clock::now());
      if (resta.count() <= 0 || saida_ < 0) return std::nullopt;
      pollfd p{saida_, POLLIN, 0};
      if (::poll(&p, 1, static_cast<int>(resta.count())) <= 0) continue;
      char buf[65536];
      const ssize_t n = ::read(saida_, buf, sizeof buf);
      if (n <= 0) {
        ::close(saida_);
        saida_ = -1;
        continue;
      }
      buffer_.append(buf, static_cast<std::size_t>(n));
    }
  }

  // Everything the child writes to its standard error stream from now until it closes it, or
  // what came until `limite` passed (a child that hangs keeps it open).
  std::string erros_ate_o_fim(std::chrono::milliseconds limite = std::chrono::seconds(30)) {
    std::string r;
    char buf[4096];
    for (const auto fim = std::chrono::steady_clock::now() + limite;;) {
      const auto resta = std::chrono::duration_cast<std::chrono::milliseconds>(fim - std::chrono::steady_clock::now());
      pollfd p{erros_, POLLIN, 0};
      const int pronto = resta.count() <= 0 ? 0 : ::poll(&p, 1, static_cast<int>(resta.count()));
      if (pronto < 0 && errno == EINTR) continue;
      if (pronto <= 0) {
        r += "\n(standard error still open after " + std::to_string(limite.count()) + " ms)";
        return r;
      }
      const ssize_t n = ::read(erros_, buf, sizeof buf);
      if (n <= 0) return r;
      r.append(buf, static_cast<std::size_t>(n));
    }
  }
  // Reads what standard error holds now, without waiting.
  std::string erros_agora() {
    std::string r;
    char buf[4096];
    pollfd p{erros_, POLLIN, 0};
    while (::poll(&p, 1, 0) > 0 && (p.revents & POLLIN)) {
      const ssize_t n = ::read(erros_, buf, sizeof buf);
      if (n <= 0) break;
      r.append(buf, static_cast<std::size_t>(n));
    }
    return r;
  }
  int fd_erros() const { return erros_; }

  // What the child wrote to its descriptor 3 up to the first line feed, waiting at most
  // `limite`.
  std::optional<std::string> ler_fd3(std::chrono::milliseconds limite) {
    std::string r;
    const auto fim = std::chrono::steady_clock::now() + limite;
    while (std::chrono::steady_clock::now() < fim) {
      pollfd p{fd3_, POLLIN, 0};
      if (::poll(&p, 1, 100) <= 0) continue;
      char c;
      if (::read(fd3_, &c, 1) != 1) return std::nullopt;
      if (c == '\n') return r;
      r += c;
    }
    return std::nullopt;
  }

  // Reads standard error until `texto` is in `lidos` from position `desde` on (true) or
  // `limite` passes. Everything read is kept in `lidos`.
  bool esperar_nos_erros(const std::string& texto, std::chrono::milliseconds limite, std::string& lidos,
                         std::size_t desde = 0) {
    const auto fim = std::chrono::steady_clock::now() + limite;
    const auto achou = [&] { return lidos.find(texto, desde) != std::string::npos; };
    while (std::chrono::steady_clock::now() < fim) {
      if (achou()) return true;
      pollfd p{erros_, POLLIN, 0};
      if (::poll(&p, 1, 100) <= 0) continue;
      char buf[4096];
      const ssize_t n = ::read(erros_, buf, sizeof buf);
      if (n <= 0) return achou();
      lidos.append(buf, static_cast<std::size_t>(n));
    }
    return achou();
  }

  // The exit code, waiting at most `limite` (looking once at least); none when it did not end
  // (or ended by a signal).
  std::optional<int> esperar(std::chrono::milliseconds limite = std::chrono::seconds(60)) {
    const auto fim = std::chrono::steady_clock::now() + limite;
    for (;; ::usleep(20000)) {
      int st = 0;
      const pid_t r = ::waitpid(pid_, &st, WNOHANG);
      if (r == pid_) {
        terminou_ = true;
        if (WIFEXITED(st)) return WEXITSTATUS(st);
        return std::nullopt;
      }
      if (std::chrono::steady_clock::now() >= fim) return std::nullopt;
    }
  }

  void sinal(int s) { ::kill(pid_, s); }

 private:
  pid_t pid_ = -1;
  bool terminou_ = false;
  int entrada_ = -1, saida_ = -1, erros_ = -1, fd3_ = -1;
  std::string buffer_;
};

}  // namespace pelorin::teste
