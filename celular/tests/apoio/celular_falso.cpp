/*
 * Plays the device side of adb's wire protocol over TCP, answering shell commands and sync
 * requests from a folder on disk, with the faults a test has set. One thread accepts connections
 * and gives each its own thread, which runs a Conexao until the socket ends; the Conexao holds a
 * Fluxo per open stream. Requests append bytes to the stream's saida, and bombear sends them one
 * WRTE at a time, going on only after the server's OKAY. The log, the socket list and the per-path
 * and per-command faults are shared between threads under m_.
 */
#include "celular/tests/apoio/celular_falso.hpp"

#include <arpa/inet.h>
#include <dirent.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <list>

#include "celular/tests/apoio/escuta_local.hpp"
#include "nucleo/src/hash/sha256.hpp"

namespace pelorin::teste {
namespace {

// Each code is the command's four letters read as a little-endian number: the bytes 43 4e 58 4e
// spell CNXN.
constexpr std::uint32_t A_CNXN = 0x4e584e43, A_OPEN = 0x4e45504f, A_OKAY = 0x59414b4f, A_CLSE = 0x45534c43,
                        A_WRTE = 0x45545257;
constexpr std::uint32_t VERSAO = 0x01000001;
// Upper bound for maior_, the largest payload put in one WRTE.
constexpr std::uint32_t MAIOR_PACOTE = 1024 * 1024;
// The sync protocol allows at most 64 KiB in one DATA block.
constexpr std::size_t BLOCO_SYNC = 64 * 1024;
// The service of the shell with exit status, and the kinds of its packets that a phone sends.
constexpr std::string_view SHELL_V2 = "shell,v2,raw:";
constexpr unsigned char V2_SAIDA = 1, V2_ERROS = 2, V2_ESTADO = 3;

// Reads a little-endian number. The bytes go through unsigned char so that values above 0x7F are
// not sign-extended, and the top byte is widened before its shift because an int could not hold
// it. The bytes 00 10 00 00 give 4096.
std::uint32_t u32(const char* p) {
  const auto* b = reinterpret_cast<const unsigned char*>(p);
  return b[0] | b[1] << 8 | b[2] << 16 | static_cast<std::uint32_t>(b[3]) << 24;
}
void por_u32(std::string& s, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) s.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

// recv may hand over fewer bytes than asked, so this loops until n have arrived. An orderly end
// and an error both give false; n of 0 gives true without touching the socket.
bool ler_tudo(int fd, void* destino, std::size_t n) {
  auto* p = static_cast<char*>(destino);
  while (n > 0) {
    const ssize_t r = ::recv(fd, p, n, 0);
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) return false;
    p += r;
    n -= static_cast<std::size_t>(r);
  }
  return true;
}

// Sends one adb packet: six header words (command, two arguments, length, sum of the data bytes,
// command with its bits inverted), then the data. False means the connection can no longer be
// used.
bool enviar(int fd, std::uint32_t cmd, std::uint32_t a0, std::uint32_t a1, std::string_view dados) {
  std::uint32_t soma = 0;
  for (unsigned char c : dados) soma += c;
  std::uint32_t cab[6] = {cmd, a0, a1, static_cast<std::uint32_t>(dados.size()), soma, cmd ^ 0xffffffffu};
  iovec v[2] = {{cab, sizeof cab}, {const_cast<char*>(dados.data()), dados.size()}};
  std::size_t falta = sizeof cab + dados.size();
  int inicio = 0;
  while (falta > 0) {
    msghdr m{};
    m.msg_iov = v + inicio;
    m.msg_iovlen = static_cast<std::size_t>(2 - inicio);
    // Without MSG_NOSIGNAL, writing to a connection the server has closed would raise SIGPIPE and
    // end the whole test process.
    const ssize_t r = ::sendmsg(fd, &m, MSG_NOSIGNAL);
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) return false;
    falta -= static_cast<std::size_t>(r);
    std::size_t k = static_cast<std::size_t>(r);
    // Skips what a partial send already took. With 10 data bytes and 30 of 34 sent, the 24 of the
    // header are used up, inicio becomes 1, the data advances by 6 and falta is 4.
    while (k > 0 && inicio < 2) {
      const std::size_t t = std::min(k, v[inicio].iov_len);
      v[inicio].iov_base = static_cast<char*>(v[inicio].iov_base) + t;
      v[inicio].iov_len -= t;
      k -= t;
      if (v[inicio].iov_len == 0) ++inicio;
    }
  }
  return true;
}

// One word of a POSIX shell command line: '...' kept literally, \x escaped, the rest as is.
std::string palavra_do_shell(std::string_view s) {
  // A quote inside a quoted path arrives as 'a'\''b': the quoted a, the escaped quote, then the
  // quoted b, giving a'b. Spaces do not end the word, so callers pass only the argument.
  std::string saida;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '\'') {
      const std::size_t fim = s.find('\'', i + 1);
      // An unclosed quote takes everything after it.
      if (fim == std::string_view::npos) return saida + std::string(s.substr(i + 1));
      saida += s.substr(i + 1, fim - i - 1);
      i = fim;
    } else if (s[i] == '\\' && i + 1 < s.size()) {
      saida += s[++i];
    } else {
      saida += s[i];
    }
  }
  return saida;
}

// The stream of the shell with exit status: `saida` in packets of kind `tipo` of at most
// CelularFalso::PACOTE_SHELL_V2 bytes, then the exit packet when there is a status.
std::string pacotes_v2(std::string_view saida, unsigned char tipo, std::optional<unsigned char> estado) {
  std::string s;
  // A packet is one byte of kind, four of length, then the data.
  auto pacote = [&](unsigned char id, std::string_view dados) {
    s.push_back(static_cast<char>(id));
    por_u32(s, static_cast<std::uint32_t>(dados.size()));
    s += dados;
  };
  // Empty output makes no data packet, so a silent command sends only its exit packet.
  for (std::size_t i = 0; i < saida.size(); i += CelularFalso::PACOTE_SHELL_V2)
    pacote(tipo, saida.substr(i, CelularFalso::PACOTE_SHELL_V2));
  if (estado) pacote(V2_ESTADO, std::string(1, static_cast<char>(*estado)));
  return s;
}

// One open stream of a connection.
struct Fluxo {
  // local is the id given here and remoto the server's. Packets from the server name local in
  // their second argument.
  std::uint32_t local = 0, remoto = 0;
  bool pronto = true;   // the server has acknowledged our last WRTE
  bool sync = false;
  std::string entrada;  // sync request bytes not handled yet
  std::string saida;    // bytes to send
  // Bytes of saida before pos are already sent; bombear drops them later.
  std::size_t pos = 0;
  bool recebendo = false;  // a RECV reply being sent, from one of the three below
  int arquivo = -1;        // the file
  std::optional<std::string> trocado;  // bytes given instead of the file's
  std::size_t trocado_pos = 0;
  bool recv_sem_fim = false;  // DATA without end
  bool recv_vazio = false;    // DATA of length 0 without end
  std::string gotas;    // output still to trickle, one byte at `proxima_gota`, then every `intervalo`
  std::chrono::milliseconds intervalo{0};
  std::chrono::steady_clock::time_point proxima_gota{};
  bool fechar = false;  // CLSE once everything is sent
  std::optional<bool> sumir;  // instead of CLSE, the phone vanishes (true: its connections reset)
  std::optional<std::chrono::milliseconds> sair_depois;  // after CLSE, the phone vanishes this later
  // Set when the stream takes no more sync requests: later WRTEs are still acknowledged, but their
  // data is dropped.
  bool sem_pedidos = false;
  bool lista_sem_fim = false;  // a LIST whose entries never end
  std::uint64_t proxima = 0;   // the next made-up entry of that LIST
  // Set before the CLSE goes out. The stream stays in the list until the server's own CLSE removes
  // it, but achar no longer finds it.
  bool fechado = false;
  // A stream dropped in the middle of a RECV still owns its open file.
  ~Fluxo() {
    if (arquivo >= 0) ::close(arquivo);
  }
};

// One connection with the server. A single thread runs it, so its streams need no lock; the socket
// is borrowed, and servir closes it after rodar returns.
class Conexao {
 public:
  Conexao(CelularFalso& c, int fd) : celular_(c), fd_(fd) {}

  // Reads and handles packets one after another until the socket ends or a handler returns false.
  void rodar() {
    for (;;) {
      if (!esperar_pacote()) return;
      char cab[24];
      if (!ler_tudo(fd_, cab, sizeof cab)) return;
      const std::uint32_t cmd = u32(cab), a0 = u32(cab + 4), a1 = u32(cab + 8), n = u32(cab + 12);
      // Checked before the buffer is allocated, so a wild length ends the connection instead of
      // asking for gigabytes.
      if (n > 16 * 1024 * 1024) return;
      std::string dados(n, '\0');
      if (n && !ler_tudo(fd_, dados.data(), n)) return;
      if (!tratar(cmd, a0, a1, std::move(dados))) return;
    }
  }

 private:
  // Handles one packet; false ends the connection. Packets for a stream no longer known, and
  // commands not listed here, are ignored and the connection goes on.
  bool tratar(std::uint32_t cmd, std::uint32_t a0, std::uint32_t a1, std::string dados) {
    switch (cmd) {
      case A_CNXN: {
        // a1 is the largest payload the server accepts, with 0 taken as 4096. An offer of 262144
        // is kept, while one of 4 MiB is lowered to MAIOR_PACOTE.
        maior_ = std::min(a1 ? a1 : 4096u, MAIOR_PACOTE);
        const auto& c = celular_.config();
        const std::string banner = "device::ro.product.name=" + c.produto + ";ro.product.model=" + c.modelo +
                                   ";ro.product.device=" + c.aparelho + ";features=" +
                                   (c.shell_v2 ? "shell_v2,cmd" : "");
        // The phone answers with its own CNXN at once, with no AUTH exchange, so no key is needed
        // to connect.
        return enviar(fd_, A_CNXN, std::min(a0, VERSAO), maior_, banner);
      }
      case A_OPEN: {
        // The service name comes with a closing NUL, which is cut off here; a name without one is
        // taken whole.
        std::string destino = dados.substr(0, dados.find('\0'));
        celular_.registrar("servico " + destino);
        auto f = std::make_unique<Fluxo>();
        // Ids start at 1, because adb reserves 0 for "no stream".
        f->local = ++ultimo_;
        f->remoto = a0;
        if (celular_.mudo()) {
          f->sync = destino == "sync:";  // its requests are logged, never answered
        } else if (destino == "sync:") {
          f->sync = true;
        } else if (destino.starts_with(SHELL_V2) && celular_.config().shell_v2) {
          const std::string comando = destino.substr(SHELL_V2.size());
          if (!celular_.shell_calado(comando)) {  // else opened, then silent
            std::string saida = shell(comando);
            std::optional<unsigned char> estado = estado_do_shell(comando);
            // Chosen before faltas_do_shell, which may clear the status. A stat of a missing path
            // has status 1, so its message goes out as error output.
            const unsigned char tipo = *estado == 0 ? V2_SAIDA : V2_ERROS;
            faltas_do_shell(comando, saida, estado, *f);
            responder_shell(comando, pacotes_v2(saida, tipo, estado), *f);
          }
        } else if (destino.starts_with("shell:") && celular_.shell_calado(destino.substr(6))) {
          // Opened, then silent: nothing sent, never closed.
        } else if (destino.starts_with("shell:")) {
          std::string saida = shell(destino.substr(6));
          // Left empty so that no fault can give this shell an exit status: a killed command shows
          // only as shorter output.
          std::optional<unsigned char> sem_estado;  // this shell has none
          faltas_do_shell(destino.substr(6), saida, sem_estado, *f);
          responder_shell(destino.substr(6), std::move(saida), *f);
        } else {
          // A CLSE with local id 0 is how adb refuses an OPEN.
          return enviar(fd_, A_CLSE, 0, a0, {});
        }
        // The OKAY must come before any WRTE, since it tells the server which id this stream has
        // here.
        if (!enviar(fd_, A_OKAY, f->local, f->remoto, {})) return false;
        // Taken before the move; the object stays where it is, because only its pointer goes into
        // the list.
        Fluxo& ref = *f;
        fluxos_.push_back(std::move(f));
        return bombear(ref);
      }
      case A_OKAY: {
        Fluxo* f = achar(a1);
        if (!f) return true;
        // The last WRTE has been taken, so the next piece, or the close, may go out.
        f->pronto = true;
        return bombear(*f);
      }
      case A_WRTE: {
        Fluxo* f = achar(a1);
        if (!f) return true;
        // Acknowledged before anything else, even when the data will be ignored; otherwise the
        // server could send nothing more on this stream.
        if (!enviar(fd_, A_OKAY, f->local, f->remoto, {})) return false;
        if (!f->sync || f->sem_pedidos) return true;
        f->entrada += dados;
        if (!pedidos(*f)) return false;
        return bombear(*f);
      }
      case A_CLSE: {
        // Destroys the stream with its unsent output and any open file, which is how the server
        // abandons a transfer halfway.
        fluxos_.remove_if([&](const auto& f) { return f->local == a1; });
        return true;
      }
      default:
        return true;
    }
  }

  // Waits until the server sends something, trickling meanwhile the output of the streams
  // that trickle; false when the connection is gone.
  bool esperar_pacote() {
    for (;;) {
      const auto agora = std::chrono::steady_clock::now();
      std::optional<std::chrono::steady_clock::time_point> proxima;
      for (auto& f : fluxos_) {
        if (f->gotas.empty() || f->fechado) continue;
        // A drop waits for the OKAY of the one before, so each byte travels in its own WRTE.
        if (f->proxima_gota <= agora && f->pronto && !celular_.mudo()) {
          f->saida += f->gotas.front();
          f->gotas.erase(0, 1);
          f->proxima_gota = agora + f->intervalo;
          if (!bombear(*f)) return false;
        }
        if (!f->gotas.empty() && (!proxima || f->proxima_gota < *proxima)) proxima = f->proxima_gota;
      }
      int espera = -1;
      if (proxima) {
        const auto ms = std::chrono::ceil<std::chrono::milliseconds>(*proxima - std::chrono::steady_clock::now());
        // Rounded up, so 250.3 ms waits 251. A drop that is due but held back by a missing OKAY
        // gives a time in the past; the floor of 1 ms keeps that from becoming a busy loop. With
        // nothing trickling, espera stays -1 and poll waits without limit.
        espera = static_cast<int>(std::clamp<long long>(ms.count(), 1, 1000));
      }
      pollfd p{fd_, POLLIN, 0};
      const int r = ::poll(&p, 1, espera);
      if (r < 0 && errno != EINTR) return false;
      // A hang-up also counts as something to read; ler_tudo then finds the end and rodar stops.
      if (r > 0) return true;
    }
  }

  Fluxo* achar(std::uint32_t local) {
    // Closed streams are skipped, so a late OKAY cannot set one going again.
    for (auto& f : fluxos_)
      if (f->local == local && !f->fechado) return f.get();
    return nullptr;
  }

  // Gives the text a command prints. No real shell runs: commands are recognised by their
  // beginning, and paths are looked up below raiz. A command added here needs its status in
  // estado_do_shell too.
  std::string shell(const std::string& comando) {
    const auto& c = celular_.config();
    if (comando.starts_with("getprop ")) {
      auto it = c.propriedades.find(comando.substr(8));
      // A property that is not set prints an empty line, not an error.
      return (it == c.propriedades.end() ? "" : it->second) + "\n";
    }
    if (comando == "command -v sha256sum") return c.tem_sha256sum ? "/system/bin/sha256sum\n" : "";
    if (comando.starts_with("sha256sum ") && c.tem_sha256sum) {
      const std::string caminho = palavra_do_shell(comando.substr(10));
      // The strings are joined rather than using path's operator/, which would discard raiz when
      // caminho starts with a slash.
      const int fd = ::open((c.raiz.string() + caminho).c_str(), O_RDONLY | O_CLOEXEC);
      if (fd < 0) return "sha256sum: " + caminho + ": No such file or directory\n";
      Sha256 h;
      char b[65536];
      ssize_t r;
      while ((r = ::read(fd, b, sizeof b)) > 0) h.atualizar(b, static_cast<std::size_t>(r));
      ::close(fd);
      return hex_minusculo(h.terminar()) + "  " + caminho + "\n";
    }
    if (comando.starts_with("stat -c %s ")) {
      const std::string caminho = palavra_do_shell(comando.substr(11));
      // A size set by the test wins over the real one, even when the file does not exist.
      if (const auto dito = celular_.tamanho_dito(caminho)) return std::to_string(*dito) + "\n";
      struct stat st {};
      if (::stat((c.raiz.string() + caminho).c_str(), &st) != 0)
        return "stat: " + caminho + ": No such file or directory\n";
      return std::to_string(st.st_size) + "\n";
    }
    if (comando.starts_with("content query --uri ")) {
      // The URI runs to the first space; whatever follows it does not change the answer.
      const std::string resto = comando.substr(20);
      return celular_.consulta(resto.substr(0, resto.find(' ')));
    }
    // Names only the first word. With tem_sha256sum off, sha256sum commands end up here as well,
    // and estado_do_shell gives them 127.
    return "/system/bin/sh: " + comando.substr(0, comando.find(' ')) + ": inaccessible or not found\n";
  }

  // The exit status of `comando` on the shell with exit status, as the phone's shell gives it.
  unsigned char estado_do_shell(const std::string& comando) const {
    // Follows the same branches as shell(), so that text and status agree.
    const auto& c = celular_.config();
    if (comando.starts_with("getprop ") || comando.starts_with("content query --uri ")) return 0;
    if (comando == "command -v sha256sum") return c.tem_sha256sum ? 0 : 1;
    if (comando.starts_with("sha256sum ") && c.tem_sha256sum) {
      const std::string caminho = palavra_do_shell(comando.substr(10));
      return ::access((c.raiz.string() + caminho).c_str(), R_OK) == 0 ? 0 : 1;
    }
    if (comando.starts_with("stat -c %s ")) {
      const std::string caminho = palavra_do_shell(comando.substr(11));
      struct stat st {};
      return celular_.tamanho_dito(caminho) || ::stat((c.raiz.string() + caminho).c_str(), &st) == 0 ? 0 : 1;
    }
    // 127 is the shell's status for a command it cannot find.
    return 127;
  }

  // The faults set for `comando`: its output cut where they say; its exit status none (the
  // phone leaves, or the stream ends, before it) or a killed command's; what the phone does
  // once the stream has ended.
  void faltas_do_shell(const std::string& comando, std::string& saida, std::optional<unsigned char>& estado,
                       Fluxo& f) const {
    // Only one fault applies to a command, tried in this order: cut, killed, phone leaving
    // afterwards.
    if (const auto corte = celular_.corte_do_shell(comando)) {
      // The minimum keeps resize from padding short output with NULs: a cut at 40 leaves 40 of 100
      // bytes, and a cut at 500 leaves all 100. The count is of plain output, before it is split
      // into packets.
      saida.resize(std::min(saida.size(), corte->first));
      estado.reset();
      f.sumir = corte->second;
    } else if (const auto morte = celular_.morte_do_shell(comando)) {
      saida.resize(std::min(saida.size(), morte->first));
      if (estado) estado = morte->second;
    } else if (const auto saida_apos = celular_.saida_apos_shell(comando)) {
      saida.resize(std::min(saida.size(), saida_apos->first));
      estado.reset();
      f.sair_depois = saida_apos->second;
    }
  }

  // The stream of `comando` sends `bytes` (trickled when the test says so), then ends.
  void responder_shell(const std::string& comando, std::string bytes, Fluxo& f) const {
    // With the status shell the bytes are already packets, so a packet's header is trickled too.
    if (const auto intervalo = celular_.gotejamento(comando)) {
      f.gotas = std::move(bytes);
      f.intervalo = *intervalo;
      // The first byte is due at once; esperar_pacote sends it on its next turn.
      f.proxima_gota = std::chrono::steady_clock::now();
    } else {
      f.saida = std::move(bytes);
    }
    // Set from the start, because bombear closes only when both saida and gotas are empty.
    f.fechar = true;
  }

  // Answers a sync request with FAIL, the length and the text, then ends the stream. It is added
  // after what already waits in saida, so earlier replies still arrive first.
  void falhar(Fluxo& f, const std::string& texto) {
    f.saida += "FAIL";
    por_u32(f.saida, static_cast<std::uint32_t>(texto.size()));
    f.saida += texto;
    f.fechar = true;
    f.sem_pedidos = true;
  }

  // Handles the whole sync requests waiting in f.entrada; false when the phone vanished.
  bool pedidos(Fluxo& f) {
    const std::string raiz = celular_.config().raiz.string();
    // A request is a 4-byte id, a 4-byte length and the path: STAT of /a.jpg takes 14 bytes.
    // Incomplete ones stay in entrada for the next WRTE. The loop stops while a RECV is being
    // answered, so that no other reply lands among its DATA blocks.
    while (!f.recebendo && !f.sem_pedidos && f.entrada.size() >= 8) {
      const std::uint32_t n = u32(f.entrada.data() + 4);
      if (f.entrada.size() < 8 + static_cast<std::size_t>(n)) break;
      const std::string id = f.entrada.substr(0, 4);
      const std::string caminho = f.entrada.substr(8, n);
      f.entrada.erase(0, 8 + static_cast<std::size_t>(n));
      celular_.registrar("sync " + id + " " + caminho);
      // A mute phone still logs and consumes the request.
      if (celular_.mudo()) continue;
      const std::string local = raiz + caminho;
      if (id == "STAT") {
        // Sleeps in the connection's thread, so every stream of this connection is held up.
        if (const auto atraso = celular_.atraso_do_stat(caminho)) std::this_thread::sleep_for(*atraso);
        struct stat st {};
        // lstat describes a symbolic link itself, not its target. A missing path is answered with
        // three zeros, not with FAIL.
        const bool existe = ::lstat(local.c_str(), &st) == 0;
        f.saida += "STAT";
        por_u32(f.saida, existe ? st.st_mode : 0);
        por_u32(f.saida, existe ? static_cast<std::uint32_t>(st.st_size) : 0);
        por_u32(f.saida, existe ? static_cast<std::uint32_t>(st.st_mtime) : 0);
      } else if (id == "LIST") {
        if (celular_.contar_list()) {
          // desligar shuts this connection's socket too; returning false makes rodar end.
          celular_.desligar();
          return false;
        }
        if (const long ms = celular_.atraso_ms(); ms > 0) std::this_thread::sleep_for(std::chrono::milliseconds(ms));
        if (celular_.list_calada(caminho)) {
          f.sem_pedidos = true;
          continue;
        }
        if (celular_.list_deve_falhar(caminho)) {
          falhar(f, "opendir failed: Permission denied");
          continue;
        }
        if (celular_.list_infinita(caminho)) {
          // The entries are made by encher as the server takes them.
          f.lista_sem_fim = true;
          f.sem_pedidos = true;
          continue;
        }
        // Each of the ten folders listed here lies in the same tree and lists ten more, so a walk
        // through it never reaches an end.
        if (celular_.na_arvore_sem_fim(caminho)) {
          f.saida += dent(".", 040755, 0, 0) + dent("..", 040755, 0, 0);
          for (int i = 0; i < 10; ++i) f.saida += dent("pasta" + std::to_string(i), 040755, 0, 1700000000);
          for (int i = 0; i < 100; ++i) {
            const std::string n = std::to_string(i) + ".jpg";
            // Names are padded to 200 characters: 7.jpg gets 195 letters in front.
            f.saida += dent(std::string(200 - n.size(), 'n') + n, 0100644, 1, 1700000000);
          }
          f.saida += "DONE";
          // DONE is as long as a DENT header, with zeros in place of its four numbers.
          f.saida.append(16, '\0');
          continue;
        }
        std::vector<std::string> entradas;
        // Extra entries are sent even when the folder does not exist. A folder that cannot be
        // opened adds nothing and still ends in DONE.
        for (const auto& e : celular_.extras_da_list(caminho)) entradas.push_back(dent(e.nome, e.modo, e.tamanho, 0));
        if (DIR* d = ::opendir(local.c_str())) {
          while (dirent* e = ::readdir(d)) {
            struct stat st {};
            ::lstat((local + "/" + e->d_name).c_str(), &st);
            entradas.push_back(dent(e->d_name, st.st_mode, static_cast<std::uint32_t>(st.st_size),
                                    static_cast<std::uint32_t>(st.st_mtime)));
          }
          ::closedir(d);
        }
        if (celular_.list_cortada(caminho)) {
          // Sends the first half and then closes without DONE, so 7 entries become 3 and the
          // listing has no proper end.
          entradas.resize(entradas.size() / 2);
          for (const auto& e : entradas) f.saida += e;
          f.fechar = true;
          f.sem_pedidos = true;
          continue;
        }
        for (const auto& e : entradas) f.saida += e;
        f.saida += "DONE";
        f.saida.append(16, '\0');
      } else if (id == "RECV") {
        if (celular_.recv_calado(caminho)) {
          f.sem_pedidos = true;
          continue;
        }
        if (celular_.recv_infinito(caminho)) {
          // Only marks the source; encher makes the DATA blocks when there is room for them.
          f.recv_sem_fim = f.recebendo = true;
          continue;
        }
        if (celular_.recv_vazio_infinito(caminho)) {
          f.recv_vazio = f.recebendo = true;
          continue;
        }
        if (auto bytes = celular_.recv_trocado(caminho)) {
          // Served without looking at the disk, so the path need not exist.
          f.trocado = std::move(bytes);
          f.trocado_pos = 0;
          f.recebendo = true;
          continue;
        }
        const int fd = ::open(local.c_str(), O_RDONLY | O_CLOEXEC);
        struct stat st {};
        if (fd < 0 || ::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
          // errno is read before close can change it. Folders and other things that are not
          // regular files are refused as EISDIR.
          const int e = fd < 0 ? errno : EISDIR;
          if (fd >= 0) ::close(fd);
          falhar(f, std::strerror(e));
          continue;
        }
        // The stream owns the descriptor from here on; encher closes it at the end of the file, or
        // the destructor does.
        f.arquivo = fd;
        f.recebendo = true;
      } else if (id == "QUIT") {
        // Replies still waiting go out before the CLSE.
        f.fechar = true;
        f.sem_pedidos = true;
      } else {
        falhar(f, "unsupported request " + id);
      }
    }
    return true;
  }

  // One listing entry: DENT, mode, size, date, name length, then the name without a NUL.
  static std::string dent(std::string_view nome, std::uint32_t modo, std::uint32_t tamanho, std::uint32_t mtime) {
    std::string s = "DENT";
    por_u32(s, modo);
    por_u32(s, tamanho);
    por_u32(s, mtime);
    por_u32(s, static_cast<std::uint32_t>(nome.size()));
    s += nome;
    return s;
  }

  // Fills the output from a RECV being answered (DATA blocks, then DONE) or from a listing
  // that never ends.
  void encher(Fluxo& f) {
    // Makes only enough to fill one packet beyond what is unsent, so endless replies do not grow
    // in memory.
    while (f.lista_sem_fim && f.saida.size() - f.pos < maior_)
      f.saida += dent("f" + std::to_string(f.proxima++) + ".jpg", 0100644, 1, 1700000000);
    while (f.recv_vazio && f.saida.size() - f.pos < maior_) {
      f.saida += "DATA";
      // A block with length 0 is just these 8 bytes; each is counted so a test can see how many
      // were made.
      por_u32(f.saida, 0);
      celular_.contar_vazio();
    }
    while (f.recebendo && !f.recv_vazio && f.saida.size() - f.pos < maior_) {
      char b[BLOCO_SYNC];
      ssize_t r = 0;
      if (f.recv_sem_fim) {
        std::memset(b, 'x', sizeof b);
        r = sizeof b;
        celular_.contar_sem_fim(sizeof b);
      } else if (f.trocado) {
        // Gives 0 once all the bytes are out, which leads to DONE below. Empty replacement bytes
        // therefore give DONE with no DATA.
        r = static_cast<ssize_t>(std::min(sizeof b, f.trocado->size() - f.trocado_pos));
        std::memcpy(b, f.trocado->data() + f.trocado_pos, static_cast<std::size_t>(r));
        f.trocado_pos += static_cast<std::size_t>(r);
      } else {
        do r = ::read(f.arquivo, b, sizeof b);
        while (r < 0 && errno == EINTR);
      }
      if (r > 0) {
        f.saida += "DATA";
        por_u32(f.saida, static_cast<std::uint32_t>(r));
        f.saida.append(b, static_cast<std::size_t>(r));
        continue;
      }
      if (f.arquivo >= 0) ::close(f.arquivo);
      f.arquivo = -1;
      f.trocado.reset();
      f.recebendo = false;
      f.saida += "DONE";
      f.saida.append(4, '\0');
      // Takes up the requests held back during this RECV. If one is another RECV, recebendo is set
      // again and this loop goes on with it.
      pedidos(f);
    }
  }

  // Sends the next piece of a stream if the server is ready for it, at most one WRTE per call, and
  // closes the stream when nothing is left. False means the connection must end.
  bool bombear(Fluxo& f) {
    while (f.pronto && !f.fechado && !celular_.mudo()) {
      encher(f);
      const std::size_t resta = f.saida.size() - f.pos;
      if (resta > 0) {
        const std::size_t n = std::min<std::size_t>(resta, maior_);
        if (!enviar(fd_, A_WRTE, f.local, f.remoto, std::string_view(f.saida).substr(f.pos, n))) return false;
        f.pos += n;
        if (f.pos == f.saida.size()) {
          f.saida.clear();
          // Sent bytes are dropped only after 4 MiB, as erasing the front at every packet would
          // move the whole rest each time.
          f.pos = 0;
        } else if (f.pos > (1u << 22)) {
          f.saida.erase(0, f.pos);
          f.pos = 0;
        }
        f.pronto = false;
      } else if (f.fechar && f.gotas.empty()) {
        f.fechado = true;
        if (f.sumir) {  // every byte sent has been taken by the server (pronto)
          celular_.desligar(*f.sumir);
          return false;
        }
        if (!enviar(fd_, A_CLSE, f.local, f.remoto, {})) return false;
        // Asked for after the CLSE has gone out, so the server sees the command end before the
        // phone leaves.
        if (f.sair_depois) celular_.sair_em(*f.sair_depois);
        return true;
      } else {
        break;
      }
    }
    return true;
  }

  CelularFalso& celular_;
  int fd_;
  // Used until the server's CNXN says how much it accepts.
  std::uint32_t maior_ = 4096;
  std::uint32_t ultimo_ = 0;
  std::list<std::unique_ptr<Fluxo>> fluxos_;
};

}  // namespace

CelularFalso::CelularFalso(Config config) : config_(std::move(config)) {
  const EscutaLocal escuta = escutar_local(16);
  // No thread is started when listening fails, and the destructor copes with that by checking each
  // part.
  if (escuta.fd < 0) return;
  escuta_ = escuta.fd;
  porta_ = escuta.porta;
  aceitador_ = std::thread([this] { aceitar(); });
}

// Stops in a fixed order: the delayed exit, the accepting thread, then the connections. Once
// aceitador_ is joined no new socket or thread can appear, so the lists below are complete.
CelularFalso::~CelularFalso() {
  parar_ = true;
  {
    std::lock_guard t(m_);  // a thread about to wait for its moment sees parar_, or is woken
  }
  saida_pedida_.notify_all();
  if (saida_.joinable()) saida_.join();
  if (escuta_ >= 0) ::shutdown(escuta_, SHUT_RDWR);
  if (aceitador_.joinable()) aceitador_.join();
  {
    std::lock_guard t(m_);
    for (int fd : conexoes_) ::shutdown(fd, SHUT_RDWR);
  }
  // Joined without m_, because servir needs it to finish. The listening socket is closed only
  // afterwards, since a connection may still call desligar, which uses it.
  for (auto& f : fios_) f.join();
  if (escuta_ >= 0) ::close(escuta_);
}

void CelularFalso::aceitar() {
  for (;;) {
    const int fd = ::accept4(escuta_, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) {
      // An interrupted call, or a client that gave up before being accepted, is no reason to stop.
      // Other errors end the thread, as happens once the listening socket is shut down.
      if (errno == EINTR || errno == ECONNABORTED) continue;
      return;
    }
    // Catches a connection that was already queued when the phone went away.
    if (parar_ || desligado_) {
      ::close(fd);
      continue;
    }
    const int sim = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &sim, sizeof sim);
    // The socket is listed and its thread started under one lock, so desligar and the destructor
    // see both or neither.
    std::lock_guard t(m_);
    conexoes_.push_back(fd);
    fios_.emplace_back([this, fd] { servir(fd); });
  }
}

void CelularFalso::servir(int fd) {
  Conexao(*this, fd).rodar();
  // Removed and closed under m_: otherwise desligar could shut down a descriptor number already
  // reused for something else.
  std::lock_guard t(m_);
  std::erase(conexoes_, fd);
  ::close(fd);
}

// Makes the phone vanish: no new connections, and the open ones end. Sockets are only shut down
// here, and servir closes them. It takes m_, so callers must not hold it.
void CelularFalso::desligar(bool matar) {
  desligado_ = true;
  ::shutdown(escuta_, SHUT_RDWR);
  std::lock_guard t(m_);
  for (int fd : conexoes_) {
    if (matar) {
      // Closed by its thread (woken by the end of its reading side) with no lingering: the
      // server gets a reset, not an orderly end.
      const linger sem{1, 0};
      ::setsockopt(fd, SOL_SOCKET, SO_LINGER, &sem, sizeof sem);
      ::shutdown(fd, SHUT_RD);
    } else {
      ::shutdown(fd, SHUT_RDWR);
    }
  }
}

bool CelularFalso::contar_list() {
  // A negative limit means never. With a limit of 2, the first two LISTs are answered and the
  // third switches the phone off.
  const long limite = desligar_apos_;
  const long n = ++lists_;
  return limite >= 0 && n > limite;
}

void CelularFalso::anotar(std::string linha) {
  // Matching hooks are copied under the lock and run after it is released, so a hook may call
  // methods that take m_, such as registro. The line is already logged by then, and the calling
  // thread waits for the hooks.
  std::vector<std::function<void()>> chamar;
  {
    std::lock_guard t(m_);
    for (const auto& [prefixo, f] : ganchos_)
      if (linha.starts_with(prefixo)) chamar.push_back(f);
    registro_.push_back(std::move(linha));
  }
  for (const auto& f : chamar) f();
}

void CelularFalso::ao_registrar(std::string prefixo, std::function<void()> f) {
  std::lock_guard t(m_);
  ganchos_.emplace_back(std::move(prefixo), std::move(f));
}

std::vector<std::string> CelularFalso::registro() const {
  std::lock_guard t(m_);
  return registro_;
}

std::size_t CelularFalso::contar(const std::string& prefixo) const {
  // Works on the copy given by registro, so m_ is not held while counting.
  std::size_t n = 0;
  for (const auto& l : registro())
    if (l.starts_with(prefixo)) ++n;
  return n;
}

std::vector<std::string> CelularFalso::pedidos_que_nao_leem() const {
  // Known reading requests, by how their log lines begin. The opening quote is part of the
  // sha256sum and stat entries, so an unquoted path is reported as not reading.
  static const char* const LEITURAS[] = {"servico shell:getprop ",       "servico shell:sha256sum '",
                                         "servico shell:stat -c %s '",   "servico shell:content query --uri ",
                                         "sync STAT ",                   "sync LIST ",
                                         "sync RECV "};
  std::vector<std::string> outros;
  for (std::string l : registro()) {
    // The shell with exit status runs the same commands.
    if (l.starts_with("servico " + std::string(SHELL_V2))) l = "servico shell:" + l.substr(8 + SHELL_V2.size());
    // These must match whole. The QUIT line ends in a space because its path is empty.
    bool le = l == "servico sync:" || l == "servico shell:command -v sha256sum" || l == "sync QUIT ";
    for (const char* p : LEITURAS) le = le || l.starts_with(p);
    // A content query only reads when it asks nothing else of the provider.
    if (l.starts_with("servico shell:content query") &&
        (l.find(" --bind") != std::string::npos || l.find(" --where") != std::string::npos))
      le = false;
    if (!le) outros.push_back(l);
  }
  return outros;
}

// Adds a path to one of the fault sets. It takes m_ itself, so it must not be called with the lock
// held.
void CelularFalso::marcar(std::set<std::string>& caminhos, std::string caminho) {
  std::lock_guard t(m_);
  caminhos.insert(std::move(caminho));
}

// Matches the exact path: a fault set on a folder does not reach what is inside it.
bool CelularFalso::marcado(const std::set<std::string>& caminhos, const std::string& caminho) const {
  std::lock_guard t(m_);
  return caminhos.count(caminho) > 0;
}

void CelularFalso::falhar_list_em(std::string caminho) { marcar(falhar_list_, std::move(caminho)); }

bool CelularFalso::list_deve_falhar(const std::string& caminho) const { return marcado(falhar_list_, caminho); }

void CelularFalso::cortar_list_em(std::string caminho) { marcar(cortar_list_, std::move(caminho)); }

void CelularFalso::list_sem_fim_em(std::string caminho) { marcar(list_sem_fim_, std::move(caminho)); }

void CelularFalso::acrescentar_na_list(std::string caminho, std::string nome, std::uint32_t modo,
                                       std::uint32_t tamanho) {
  std::lock_guard t(m_);
  // Entries add up over repeated calls for the same folder.
  extras_[std::move(caminho)].push_back({std::move(nome), modo, tamanho});
}

void CelularFalso::arvore_sem_fim_em(std::string caminho) { marcar(arvores_sem_fim_, std::move(caminho)); }

bool CelularFalso::na_arvore_sem_fim(const std::string& caminho) const {
  std::lock_guard t(m_);
  // The slash keeps a sibling out: with /sdcard/a marked, /sdcard/a/b is inside and /sdcard/ab is
  // not.
  for (const std::string& raiz : arvores_sem_fim_)
    if (caminho == raiz || caminho.starts_with(raiz + "/")) return true;
  return false;
}

void CelularFalso::recv_sem_fim_em(std::string caminho) { marcar(recv_sem_fim_, std::move(caminho)); }

bool CelularFalso::recv_infinito(const std::string& caminho) const { return marcado(recv_sem_fim_, caminho); }

void CelularFalso::recv_vazio_sem_fim_em(std::string caminho) { marcar(recv_vazio_, std::move(caminho)); }

bool CelularFalso::recv_vazio_infinito(const std::string& caminho) const { return marcado(recv_vazio_, caminho); }

void CelularFalso::calar_list_em(std::string caminho) { marcar(list_calada_, std::move(caminho)); }

bool CelularFalso::list_calada(const std::string& caminho) const { return marcado(list_calada_, caminho); }

void CelularFalso::calar_shell(std::string prefixo) {
  std::lock_guard t(m_);
  shell_calado_.push_back(std::move(prefixo));
}

bool CelularFalso::shell_calado(const std::string& comando) const {
  std::lock_guard t(m_);
  // Matches by beginning, so an empty prefix silences every command.
  for (const std::string& p : shell_calado_)
    if (comando.starts_with(p)) return true;
  return false;
}

void CelularFalso::calar_recv_em(std::string caminho) { marcar(recv_calado_, std::move(caminho)); }

bool CelularFalso::recv_calado(const std::string& caminho) const { return marcado(recv_calado_, caminho); }

void CelularFalso::soltar_recv_em(const std::string& caminho) {
  std::lock_guard t(m_);
  // Affects only later requests: a stream that was already silenced has sem_pedidos set and stays
  // silent.
  recv_calado_.erase(caminho);
}

void CelularFalso::atrasar_stat_em(std::string caminho, std::chrono::milliseconds atraso) {
  std::lock_guard t(m_);
  stats_atrasados_[std::move(caminho)] = atraso;
}

std::optional<std::chrono::milliseconds> CelularFalso::atraso_do_stat(const std::string& caminho) const {
  std::lock_guard t(m_);
  const auto it = stats_atrasados_.find(caminho);
  if (it == stats_atrasados_.end()) return std::nullopt;
  return it->second;
}

void CelularFalso::cortar_shell_em(std::string prefixo, std::size_t bytes, bool matar) {
  std::lock_guard t(m_);
  shell_cortado_.emplace_back(std::move(prefixo), std::make_pair(bytes, matar));
}

std::optional<std::pair<std::size_t, bool>> CelularFalso::corte_do_shell(const std::string& comando) const {
  std::lock_guard t(m_);
  // The first prefix registered wins when several match; a later, longer one does not replace it.
  for (const auto& [prefixo, corte] : shell_cortado_)
    if (comando.starts_with(prefixo)) return corte;
  return std::nullopt;
}

void CelularFalso::matar_shell_em(std::string prefixo, std::size_t bytes, unsigned char estado) {
  std::lock_guard t(m_);
  shell_morto_.emplace_back(std::move(prefixo), std::make_pair(bytes, estado));
}

std::optional<std::pair<std::size_t, unsigned char>> CelularFalso::morte_do_shell(const std::string& comando) const {
  std::lock_guard t(m_);
  for (const auto& [prefixo, morte] : shell_morto_)
    if (comando.starts_with(prefixo)) return morte;
  return std::nullopt;
}

void CelularFalso::sair_depois_do_shell_em(std::string prefixo, std::size_t bytes, std::chrono::milliseconds depois) {
  std::lock_guard t(m_);
  shell_antes_de_sair_.emplace_back(std::move(prefixo), std::make_pair(bytes, depois));
  // One waiting thread serves all prefixes, so later calls only add their entry.
  if (saida_.joinable()) return;
  // Waits first until sair_em gives a delay, then lets that delay pass; the destructor can
  // interrupt either wait. A separate thread is used so the connection goes on answering during
  // the delay.
  saida_ = std::thread([this] {
    std::unique_lock espera(m_);
    saida_pedida_.wait(espera, [&] { return parar_ || sair_em_; });
    if (parar_) return;
    saida_pedida_.wait_until(espera, std::chrono::steady_clock::now() + *sair_em_, [&] { return parar_.load(); });
    if (parar_) return;
    // desligar locks m_ itself, so holding it here would deadlock.
    espera.unlock();
    desligar();
  });
}

std::optional<std::pair<std::size_t, std::chrono::milliseconds>> CelularFalso::saida_apos_shell(
    const std::string& comando) const {
  std::lock_guard t(m_);
  for (const auto& [prefixo, saida] : shell_antes_de_sair_)
    if (comando.starts_with(prefixo)) return saida;
  return std::nullopt;
}

void CelularFalso::sair_em(std::chrono::milliseconds depois) {
  {
    std::lock_guard t(m_);
    // Only the first request counts; a later command cannot postpone the exit or bring it forward.
    if (!sair_em_) sair_em_ = depois;
  }
  saida_pedida_.notify_all();
}

void CelularFalso::trocar_recv_em(std::string caminho, std::string bytes) {
  std::lock_guard t(m_);
  recv_trocado_[std::move(caminho)] = std::move(bytes);
}

std::optional<std::string> CelularFalso::recv_trocado(const std::string& caminho) const {
  std::lock_guard t(m_);
  auto it = recv_trocado_.find(caminho);
  if (it == recv_trocado_.end()) return std::nullopt;
  // Returns a copy, so a transfer in progress keeps its bytes if the test sets others meanwhile.
  return it->second;
}

void CelularFalso::dizer_tamanho_em(std::string caminho, std::uint64_t tamanho) {
  std::lock_guard t(m_);
  tamanhos_ditos_[std::move(caminho)] = tamanho;
}

std::optional<std::uint64_t> CelularFalso::tamanho_dito(const std::string& caminho) const {
  std::lock_guard t(m_);
  auto it = tamanhos_ditos_.find(caminho);
  if (it == tamanhos_ditos_.end()) return std::nullopt;
  return it->second;
}

void CelularFalso::gotejar_shell(std::string prefixo, std::chrono::milliseconds intervalo) {
  std::lock_guard t(m_);
  // Setting the same prefix again changes its interval instead of adding an entry that the
  // first-match search in gotejamento would never reach.
  for (auto& [p, i] : gotejar_)
    if (p == prefixo) return (void)(i = intervalo);
  gotejar_.emplace_back(std::move(prefixo), intervalo);
}

std::optional<std::chrono::milliseconds> CelularFalso::gotejamento(const std::string& comando) const {
  std::lock_guard t(m_);
  for (const auto& [prefixo, intervalo] : gotejar_)
    if (comando.starts_with(prefixo)) return intervalo;
  return std::nullopt;
}

bool CelularFalso::list_cortada(const std::string& caminho) const { return marcado(cortar_list_, caminho); }

bool CelularFalso::list_infinita(const std::string& caminho) const { return marcado(list_sem_fim_, caminho); }

std::vector<CelularFalso::Extra> CelularFalso::extras_da_list(const std::string& caminho) const {
  std::lock_guard t(m_);
  auto it = extras_.find(caminho);
  return it == extras_.end() ? std::vector<Extra>{} : it->second;
}

void CelularFalso::mudar_consulta(const std::string& uri, std::string texto) {
  std::lock_guard t(m_);
  // Replaces or adds the answer for one URI. consulta reads the map under the same lock, so a test
  // may do this while the phone is connected.
  config_.consultas[uri] = std::move(texto);
}

std::string CelularFalso::consulta(const std::string& uri) const {
  std::lock_guard t(m_);
  auto it = config_.consultas.find(uri);
  // A URI with no answer set gives an empty result, not an error, and its exit status is still 0.
  return it == config_.consultas.end() ? "No result found.\n" : it->second;
}

}  // namespace pelorin::teste
