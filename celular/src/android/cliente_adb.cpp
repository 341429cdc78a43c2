#include "celular/src/android/cliente_adb.hpp"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "nucleo/src/idioma/traduzir.hpp"
#include "nucleo/src/texto/utf8.hpp"

namespace pelorin {
namespace {

using Monotono = std::chrono::steady_clock;

// Waits until the non-blocking connect of `fd` ends, at most until `prazo`.
Resultado<void, ErroEs> esperar_conexao(int fd, Monotono::time_point prazo) {
  for (;;) {
    const auto resta = std::chrono::ceil<std::chrono::milliseconds>(prazo - Monotono::now());
    if (resta.count() <= 0) return ErroEs::do_sistema(ETIMEDOUT);
    pollfd p{fd, POLLOUT, 0};
    const int r = ::poll(&p, 1, static_cast<int>(std::min<long long>(resta.count(), 1 << 30)));
    if (r < 0) {
      if (errno == EINTR) continue;
      return ErroEs::do_errno();
    }
    if (r == 0) continue;  // the deadline is checked again above
    int erro = 0;
    socklen_t tamanho = sizeof erro;
    if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &erro, &tamanho) != 0) return ErroEs::do_errno();
    if (erro != 0) return ErroEs::do_sistema(erro);
    return {};
  }
}

bool e_hex(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

unsigned valor_hex(char c) {
  if (c >= '0' && c <= '9') return static_cast<unsigned>(c - '0');
  if (c >= 'a' && c <= 'f') return static_cast<unsigned>(c - 'a' + 10);
  return static_cast<unsigned>(c - 'A' + 10);
}

}  // namespace

namespace {

// The environment variable `nome` as a number from 1 to `maior` (decimal digits only), or none.
std::optional<unsigned long> numero_do_ambiente(const char* nome, unsigned long maior) {
  const char* v = std::getenv(nome);
  if (!v || !*v) return std::nullopt;
  unsigned long n = 0;
  for (const char* p = v; *p; ++p) {
    if (*p < '0' || *p > '9') return std::nullopt;
    n = n * 10 + static_cast<unsigned long>(*p - '0');
    if (n > maior) return std::nullopt;
  }
  if (n == 0) return std::nullopt;
  return n;
}

}  // namespace

std::uint16_t porta_adb_do_ambiente() {
  const auto n = numero_do_ambiente("ANDROID_ADB_SERVER_PORT", 65535);
  return n ? static_cast<std::uint16_t>(*n) : PORTA_ADB_PADRAO;
}

std::chrono::milliseconds tempo_leitura_do_ambiente() {
  const auto n = numero_do_ambiente("PELORIN_ADB_TEMPO_LEITURA_MS", static_cast<unsigned long>(TEMPO_LEITURA_ADB.count()));
  return n ? std::chrono::milliseconds(*n) : TEMPO_LEITURA_ADB;
}

Resultado<ConexaoAdb, ErroEs> ConexaoAdb::abrir(const EnderecoAdb& endereco, DeveParar parar) {
  const auto prazo = Monotono::now() + endereco.tempo_conexao;
  Descritor fd(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
  if (!fd) return ErroEs::do_errno();
  sockaddr_in alvo{};
  alvo.sin_family = AF_INET;
  alvo.sin_port = htons(endereco.porta);
  alvo.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::connect(fd.get(), reinterpret_cast<const sockaddr*>(&alvo), sizeof alvo) != 0) {
    if (errno != EINPROGRESS && errno != EINTR) return ErroEs::do_errno();
    TENTAR(esperar_conexao(fd.get(), prazo));
  }
  // Blocking again: reads are bounded by SO_RCVTIMEO from here on.
  const int flags = ::fcntl(fd.get(), F_GETFL);
  if (flags < 0 || ::fcntl(fd.get(), F_SETFL, flags & ~O_NONBLOCK) != 0) return ErroEs::do_errno();
  const auto ms = endereco.tempo_leitura.count();
  timeval limite{static_cast<time_t>(ms / 1000), static_cast<suseconds_t>((ms % 1000) * 1000)};
  if (::setsockopt(fd.get(), SOL_SOCKET, SO_RCVTIMEO, &limite, sizeof limite) != 0) return ErroEs::do_errno();
  const int sim = 1;
  if (::setsockopt(fd.get(), IPPROTO_TCP, TCP_NODELAY, &sim, sizeof sim) != 0) return ErroEs::do_errno();
  return ConexaoAdb(std::move(fd), endereco.tempo_leitura, std::move(parar));
}

Resultado<void, ErroEs> ConexaoAdb::enviar(std::string_view bytes) const {
  TENTAR(fd_.enviar_tudo(bytes));
  return {};
}

Resultado<void, ErroEs> ConexaoAdb::esperar_dados(std::optional<Instante> ate) const {
  const Instante sem_resposta = Monotono::now() + tempo_leitura_;
  for (;;) {
    if (parar_ && parar_()) return ErroEs::do_sistema(ECANCELED);
    const Instante agora = Monotono::now();
    if (ate && agora >= *ate) return ErroEs::do_sistema(ETIME);
    if (agora >= sem_resposta) return ErroEs::do_sistema(ETIMEDOUT);
    Instante fim = std::min(sem_resposta, ate.value_or(sem_resposta));
    if (parar_) fim = std::min(fim, agora + FATIA_DA_ESPERA_ADB);
    const auto espera = std::chrono::ceil<std::chrono::milliseconds>(fim - agora);
    pollfd p{fd_.get(), POLLIN, 0};
    const int r = ::poll(&p, 1, static_cast<int>(std::min<long long>(espera.count(), 1 << 30)));
    if (r < 0 && errno != EINTR) return ErroEs::do_errno();
    if (r > 0) return {};  // a byte, the end or an error: the read tells which
  }
}

Resultado<std::size_t, ErroEs> ConexaoAdb::ler(void* destino, std::size_t n, std::optional<Instante> ate) const {
  if (parar_ || ate) TENTAR(esperar_dados(ate));
  auto r = fd_.ler(destino, n);
  if (r) return r.valor();
  // SO_RCVTIMEO ran out: the system's time-out, as the caller should read it.
  if (r.erro().codigo == EAGAIN || r.erro().codigo == EWOULDBLOCK) return ErroEs::do_sistema(ETIMEDOUT);
  return ErroEs(r.erro());
}

Resultado<void, ErroEs> ConexaoAdb::ler_exato(void* destino, std::size_t n) const {
  auto* p = static_cast<char*>(destino);
  while (n > 0) {
    const std::size_t r = TENTAR(ler(p, n));
    if (r == 0) return ErroEs::de_tipo(TipoErroEs::FimInesperado);
    p += r;
    n -= r;
  }
  return {};
}

bool adb_servidor_ativo(const EnderecoAdb& endereco) { return ConexaoAdb::abrir(endereco).ok(); }

bool tempo_esgotado(const ErroEs& erro) noexcept { return erro.codigo_do_sistema() == ETIMEDOUT; }
bool cancelada(const ErroEs& erro) noexcept { return erro.codigo_do_sistema() == ECANCELED; }
bool aparelho_saiu(const ErroEs& erro) noexcept {
  return erro.codigo_do_sistema() == 0 && erro.tipo() == TipoErroEs::AparelhoSaiu;
}

ErroEs erro_resposta_inesperada() { return ErroEs::de_texto(TipoErroEs::Outro, traduzir("adb-resposta-inesperada")); }
ErroEs erro_resposta_invalida() { return ErroEs::de_texto(TipoErroEs::Outro, traduzir("adb-resposta-invalida")); }
ErroEs erro_aparelho_saiu() { return ErroEs::de_texto(TipoErroEs::AparelhoSaiu, traduzir("adb-celular-saiu")); }

Resultado<void, ErroEs> adb_pedir(const ConexaoAdb& conexao, std::string_view servico) {
  if (servico.size() > 0xFFFF) return ErroEs::do_sistema(EMSGSIZE);
  static constexpr char HEX[] = "0123456789abcdef";
  std::string pedido(4, '0');
  for (int i = 0; i < 4; ++i) pedido[static_cast<std::size_t>(3 - i)] = HEX[(servico.size() >> (4 * i)) & 0xF];
  pedido.append(servico);
  TENTAR(conexao.enviar(pedido));

  char status[4];
  TENTAR(conexao.ler_exato(status, 4));
  const std::string_view s(status, 4);
  if (s == "OKAY") return {};
  if (s != "FAIL") return erro_resposta_inesperada();
  const std::size_t n = TENTAR(adb_ler_tamanho(conexao));
  std::string mensagem(n, '\0');
  TENTAR(conexao.ler_exato(mensagem.data(), n));
  return ErroEs::de_texto(TipoErroEs::Outro, utf8_com_substituicao(mensagem));
}

Resultado<std::size_t, ErroEs> adb_ler_tamanho(const ConexaoAdb& conexao) {
  char d[4];
  TENTAR(conexao.ler_exato(d, 4));
  std::size_t n = 0;
  for (int i = 0; i < 4; ++i) {
    if (i == 0 && d[0] == '+') continue;
    if (!e_hex(d[i])) return erro_resposta_invalida();
    n = n * 16 + valor_hex(d[i]);
  }
  return n;
}

Resultado<ConexaoAdb, ErroEs> adb_conectar_aparelho(const EnderecoAdb& endereco, std::string_view serial,
                                                    DeveParar parar) {
  ConexaoAdb c = TENTAR(ConexaoAdb::abrir(endereco, std::move(parar)));
  TENTAR(adb_pedir(c, "host:transport:" + std::string(serial)));
  return c;
}

std::string sem_cr_antes_de_lf(std::string_view texto) {
  std::string s;
  s.reserve(texto.size());
  for (std::size_t i = 0; i < texto.size(); ++i) {
    if (texto[i] == '\r' && i + 1 < texto.size() && texto[i + 1] == '\n') continue;
    s.push_back(texto[i]);
  }
  return s;
}

Resultado<void, ErroEs> adb_aparelho_conectado(const EnderecoAdb& endereco, std::string_view serial,
                                               DeveParar parar) {
  TENTAR(adb_conectar_aparelho(endereco.da_sonda(), serial, std::move(parar)));
  return {};
}

Resultado<SaidaDoShell, ErroEs> adb_executar_com_corte(const EnderecoAdb& endereco, std::string_view serial,
                                                      std::string_view comando, DeveParar parar) {
  const auto prazo = Monotono::now() + endereco.prazo_resposta;
  const ConexaoAdb c = TENTAR(adb_conectar_aparelho(endereco, serial, parar));
  TENTAR(adb_pedir(c, "shell:" + std::string(comando)));
  std::string bruto;
  std::optional<ErroEs> corte;
  char pedaco[65536];
  for (;;) {
    auto r = c.ler(pedaco, sizeof pedaco, prazo);
    if (!r.ok()) {
      const int codigo = r.erro().codigo_do_sistema();
      if (codigo == ESHUTDOWN) break;
      if (codigo == ETIME) return erro_resposta_invalida();  // not whole in its time
      if (codigo == ECANCELED) return std::move(r).erro();
      corte = std::move(r).erro();
      break;
    }
    if (r.valor() == 0) break;
    if (r.valor() > endereco.maior_resposta - bruto.size()) return erro_resposta_invalida();
    bruto.append(pedaco, r.valor());
  }
  // The stream ended: whole only when the phone is still there (a phone unplugged, or whose
  // adb daemon died, ends its streams as a finished command does).
  if (!corte || !tempo_esgotado(*corte)) {
    if (auto presente = adb_aparelho_conectado(endereco, serial, parar); !presente.ok()) {
      if (cancelada(presente.erro())) return std::move(presente).erro();
      corte = erro_aparelho_saiu();
    }
  }
  SaidaDoShell saida{utf8_com_substituicao(bruto), std::move(corte)};
  std::string().swap(bruto);  // no third copy of a large output held at once
  saida.texto = sem_cr_antes_de_lf(saida.texto);
  return saida;
}

Resultado<std::string, ErroEs> adb_executar(const EnderecoAdb& endereco, std::string_view serial,
                                            std::string_view comando, DeveParar parar) {
  SaidaDoShell saida = TENTAR(adb_executar_com_corte(endereco, serial, comando, std::move(parar)));
  if (saida.corte) return std::move(*saida.corte);
  return std::move(saida.texto);
}

std::optional<std::string> adb_ler_propriedade(const EnderecoAdb& endereco, std::string_view serial,
                                               std::string_view nome) {
  auto saida = adb_executar(endereco, serial, "getprop " + std::string(nome));
  if (!saida.ok()) return std::nullopt;
  return propriedade_da_saida(saida.valor());
}

std::optional<std::string> propriedade_da_saida(std::string_view saida) {
  const std::string_view v = aparar(saida);
  if (v.empty()) return std::nullopt;
  return std::string(v);
}

}  // namespace pelorin
