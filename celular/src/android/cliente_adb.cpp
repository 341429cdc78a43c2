#include "celular/src/android/cliente_adb.hpp"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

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
ErroEs erro_comando_interrompido() {
  return ErroEs::de_texto(TipoErroEs::Outro, traduzir("adb-comando-interrompido"));
}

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

Resultado<std::vector<std::string>, ErroEs> adb_recursos_do_aparelho(const EnderecoAdb& endereco,
                                                                     std::string_view serial, DeveParar parar) {
  const ConexaoAdb c = TENTAR(ConexaoAdb::abrir(endereco.da_sonda(), std::move(parar)));
  TENTAR(adb_pedir(c, "host-serial:" + std::string(serial) + ":features"));
  const std::size_t n = TENTAR(adb_ler_tamanho(c));  // at most 0xFFFF
  std::string lista(n, '\0');
  TENTAR(c.ler_exato(lista.data(), n));
  std::vector<std::string> recursos;
  for (std::string_view resto = lista; !resto.empty();) {
    const std::size_t virgula = std::min(resto.find(','), resto.size());
    if (virgula > 0) recursos.emplace_back(resto.substr(0, virgula));
    resto.remove_prefix(std::min(virgula + 1, resto.size()));
  }
  return recursos;
}

namespace {

// The kinds of packet of the shell with exit status that a phone sends.
constexpr unsigned char SHELL_SAIDA = 1, SHELL_ERROS = 2, SHELL_ESTADO = 3;
constexpr std::size_t CABECALHO_SHELL = 5;  // kind, then the length (4 bytes, little-endian)

// The packets of the shell with exit status, taken as their bytes come (a packet may come in
// pieces, several in one read). Invariants:
//  1. the data of output and error packets is appended to the text in the order it comes; the
//     data of any other kind but the exit is skipped;
//  2. the data of every packet, skipped or kept, counts against `maior`: a packet whose
//     declared length would pass it is refused before any of its data is taken, so nothing the
//     phone claims is ever allocated;
//  3. the first byte of an exit packet is the status; once it has come, nothing more is taken.
class PacotesDoShell {
 public:
  explicit PacotesDoShell(std::size_t maior) : maior_(maior) {}

  // Takes the bytes read; fails with "adb-resposta-invalida" when a packet breaks the rules.
  Resultado<void, ErroEs> tomar(std::string_view bytes, std::string& texto) {
    while (!bytes.empty() && !estado_) {
      if (resta_ == 0) {
        const std::size_t k = std::min(bytes.size(), CABECALHO_SHELL - no_cabecalho_);
        std::memcpy(cabecalho_ + no_cabecalho_, bytes.data(), k);
        no_cabecalho_ += k;
        bytes.remove_prefix(k);
        if (no_cabecalho_ < CABECALHO_SHELL) break;
        no_cabecalho_ = 0;
        tipo_ = cabecalho_[0];
        resta_ = std::uint64_t{cabecalho_[1]} | std::uint64_t{cabecalho_[2]} << 8 |
                 std::uint64_t{cabecalho_[3]} << 16 | std::uint64_t{cabecalho_[4]} << 24;
        if (tipo_ == SHELL_ESTADO) {
          if (resta_ == 0) return erro_resposta_invalida();  // an exit without its status
        } else {
          if (resta_ > maior_ - contados_) return erro_resposta_invalida();
          contados_ += resta_;
        }
        continue;
      }
      if (tipo_ == SHELL_ESTADO) {
        estado_ = static_cast<unsigned char>(bytes.front());
        break;
      }
      const std::size_t k = static_cast<std::size_t>(std::min<std::uint64_t>(bytes.size(), resta_));
      if (tipo_ == SHELL_SAIDA || tipo_ == SHELL_ERROS) texto.append(bytes.data(), k);
      bytes.remove_prefix(k);
      resta_ -= k;
    }
    return {};
  }

  // The command's exit status, once its packet has come.
  const std::optional<unsigned char>& estado() const noexcept { return estado_; }

 private:
  std::size_t maior_;
  std::uint64_t contados_ = 0;  // data of every packet so far, as declared
  unsigned char cabecalho_[CABECALHO_SHELL] = {};
  std::size_t no_cabecalho_ = 0;  // bytes of the next header taken so far
  unsigned char tipo_ = 0;        // of the packet whose data is being taken
  std::uint64_t resta_ = 0;       // its data still to come (0: a header is next)
  std::optional<unsigned char> estado_;
};

// A status from 128 up is that of a command killed by a signal (128 plus its number).
constexpr unsigned ESTADO_DE_MORTO = 128;

}  // namespace

Resultado<SaidaDoShell, ErroEs> adb_executar_com_corte(const EnderecoAdb& endereco, std::string_view serial,
                                                      std::string_view comando, DeveParar parar) {
  const auto prazo = Monotono::now() + endereco.prazo_resposta;
  // The shell that tells the exit status, when the phone offers it. A server that cannot say
  // leaves the shell without it; a stop asked meanwhile still stops.
  bool com_estado = false;
  if (auto recursos = adb_recursos_do_aparelho(endereco, serial, parar); recursos.ok()) {
    const auto& r = recursos.valor();
    com_estado = std::find(r.begin(), r.end(), RECURSO_SHELL_V2) != r.end();
  } else if (cancelada(recursos.erro())) {
    return std::move(recursos).erro();
  }
  const ConexaoAdb c = TENTAR(adb_conectar_aparelho(endereco, serial, parar));
  TENTAR(adb_pedir(c, (com_estado ? "shell,v2,raw:" : "shell:") + std::string(comando)));
  std::string bruto;
  PacotesDoShell pacotes(endereco.maior_resposta);
  std::optional<ErroEs> corte;
  char pedaco[65536];
  while (!pacotes.estado()) {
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
    if (com_estado) {
      TENTAR(pacotes.tomar(std::string_view(pedaco, r.valor()), bruto));
    } else {
      if (r.valor() > endereco.maior_resposta - bruto.size()) return erro_resposta_invalida();
      bruto.append(pedaco, r.valor());
    }
  }
  const bool inteira = com_estado && pacotes.estado() && *pacotes.estado() < ESTADO_DE_MORTO;
  // Whether the phone is still there, once the stream has ended: a phone unplugged, or whose adb
  // daemon died, ends its streams as a finished command does. Not asked after a time-out, nor
  // once the exit status has told a whole answer.
  if (!inteira && (!corte || !tempo_esgotado(*corte))) {
    if (auto presente = adb_aparelho_conectado(endereco, serial, parar); !presente.ok()) {
      if (cancelada(presente.erro())) return std::move(presente).erro();
      corte = erro_aparelho_saiu();
    } else if (com_estado && !corte) {
      corte = erro_comando_interrompido();  // no status, or a killed command's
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
