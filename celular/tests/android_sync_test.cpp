// The sync protocol and the phone source: replies of RECV against a scripted server, the
// reuse and the drop of the sync connection, and the phone's own SHA-256.
#include <gtest/gtest.h>

#include <future>
#include <set>
#include <thread>

#include "celular/src/android/analisar_android.hpp"
#include "celular/src/android/fonte_android.hpp"
#include "celular/tests/apoio/escuta_local.hpp"
#include "celular/tests/apoio/idioma_fixo.hpp"
#include "celular/tests/apoio/impressao.hpp"
#include "celular/tests/apoio/servidor_adb_teste.hpp"
#include "celular/tests/apoio/servidor_roteirizado.hpp"
#include "nucleo/src/idioma/traduzir.hpp"
#include "nucleo/tests/apoio/no_prazo.hpp"

namespace {

using namespace pelorin;
using teste::le32;
using teste::Par;
using teste::ServidorRoteirizado;
using namespace std::chrono_literals;

// Keeps the bytes and the size of every piece it is handed.
class Coletor : public Escritor {
 public:
  Resultado<std::size_t, ErroEs> escrever(std::string_view b) override {
    if (falhar) return ErroEs::do_sistema(ENOSPC);
    pedacos.push_back(b.size());
    bytes += b;
    return b.size();
  }
  Resultado<void, ErroEs> descarregar() override { return {}; }
  std::vector<std::size_t> pedacos;
  std::string bytes;
  bool falhar = false;
};

Arquivo arquivo(std::string origem, std::uint64_t tamanho = 0) {
  Arquivo a;
  a.origem = std::move(origem);
  a.nome = "x";
  a.tamanho = tamanho;
  return a;
}

// Answers transport and sync, then every RECV with what `resposta` gives for its path; the
// requests seen are noted in `vistos` ("RECV /p", "QUIT").
struct Telefone {
  std::function<std::string(const std::string&)> resposta;
  bool fechar_depois = false;  // the phone goes away right after its reply
  std::vector<std::string> vistos{};
  std::mutex m{};
  void operator()(Par& p) {
    if (!p.pedido()) return;
    p.escrever("OKAY");
    if (p.pedido() != "sync:") return;
    p.escrever("OKAY");
    while (auto r = p.pedido_sync()) {
      {
        std::lock_guard t(m);
        vistos.push_back(r->first + (r->second.empty() ? "" : " " + r->second));
      }
      if (r->first != "RECV") return;
      p.escrever(resposta(r->second));
      if (fechar_depois) return;
    }
  }
};

EnderecoAdb endereco(std::uint16_t porta) { return EnderecoAdb{porta, 3000ms, 5000ms}; }

class Sync : public teste::EmPtBr {};

TEST_F(Sync, RespostasDoRecv) {
  const std::string cem_mil(100000, 'k');
  struct Caso {
    const char* nome;
    std::string resposta;
    std::uint64_t tamanho;  // as listed
    std::optional<std::string> falha;
    std::vector<std::size_t> pedacos;
    bool fechar = false;
  };
  const std::string inesperada = traduzir("adb-resposta-inesperada");
  const std::string mudou = ErroEs::de_tipo(TipoErroEs::OrigemMudou).texto();
  const Caso casos[] = {
      {"vazio", "DONE" + le32(0), 0, {}, {}},
      {"DATA de zero pulado", "DATA" + le32(0) + "DATA" + le32(3) + "abcDONE" + le32(7), 3, {}, {3}},
      {"100000 em dois pedacos", "DATA" + le32(100000) + cem_mil + "DONE" + le32(0), 100000, {}, {65536, 34464}},
      {"FAIL do celular", "FAIL" + le32(25) + "No such file or directory", 0, "No such file or directory", {}},
      {"FAIL cortado", "FAIL" + le32(50) + "curto", 0, traduzir("adb-recusou"), {}, true},
      {"FAIL enorme", "FAIL" + le32(0xFFFFFFF0u), 0, traduzir("adb-resposta-invalida"), {}},
      {"id desconhecido", "DENT" + std::string(16, '\0'), 0, inesperada, {}},
      {"DATA cortado", "DATA" + le32(10) + "abc", 10, "unexpected end of file", {}, true},
      // Fewer bytes than listed: the file is not the one the analysis saw.
      {"DONE antes do tamanho", "DATA" + le32(3) + "abcDONE" + le32(0), 200000, mudou, {}},
      {"vazio listado com bytes", "DONE" + le32(0), 1, mudou, {}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    Telefone t{[&](const std::string&) { return c.resposta; }, c.fechar};
    ServidorRoteirizado s(std::ref(t));
    FonteAndroid fonte("serie", endereco(s.porta()), false);
    Coletor destino;
    auto r = fonte.copiar(arquivo("/sdcard/a.jpg", c.tamanho), destino);
    if (c.falha) {
      ASSERT_FALSE(r.ok());
      EXPECT_EQ(r.erro().texto(), *c.falha);
      EXPECT_FALSE(fonte.sessao_aberta());
    } else {
      ASSERT_TRUE(r.ok()) << r.erro().texto();
      EXPECT_EQ(r.valor(), destino.bytes.size());
      EXPECT_EQ(destino.pedacos, c.pedacos);
      EXPECT_TRUE(fonte.sessao_aberta());
    }
  }
}

TEST_F(Sync, UmaConexaoServeAsCopiasEUmaFalhaAFecha) {
  Telefone t{[](const std::string& caminho) -> std::string {
    if (caminho == "/sumiu") return "FAIL" + le32(4) + "nope";
    return "DATA" + le32(static_cast<std::uint32_t>(caminho.size())) + caminho + "DONE" + le32(0);
  }};
  ServidorRoteirizado s(std::ref(t));
  auto listado = [](std::string caminho) {
    const std::uint64_t n = caminho.size();
    return arquivo(std::move(caminho), n);
  };
  {
    FonteAndroid fonte("serie", endereco(s.porta()), false);
    for (const char* p : {"/a", "/bb", "/ccc"}) {
      Coletor d;
      ASSERT_TRUE(fonte.copiar(listado(p), d).ok());
      EXPECT_EQ(d.bytes, p);
    }
    EXPECT_EQ(s.conexoes(), 1);
    Coletor d;
    EXPECT_FALSE(fonte.copiar(listado("/sumiu"), d).ok());
    // A failed write to the destination drops the connection as well.
    Coletor cheio;
    cheio.falhar = true;
    auto r = fonte.copiar(listado("/a"), cheio);
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.erro().codigo_do_sistema(), ENOSPC);
    Coletor depois;
    ASSERT_TRUE(fonte.copiar(listado("/dd"), depois).ok());
    EXPECT_EQ(depois.bytes, "/dd");
  }
  // Destroyed: the last connection ends with QUIT.
  ASSERT_TRUE(s.esperar_encerradas(3));
  EXPECT_EQ(s.conexoes(), 3);
  std::lock_guard g(t.m);
  EXPECT_EQ(t.vistos, (std::vector<std::string>{"RECV /a", "RECV /bb", "RECV /ccc", "RECV /sumiu", "QUIT", "RECV /a", "QUIT",
                                                "RECV /dd", "QUIT"}));
}

// Only the file's bytes are progress: a phone that answers a RECV with DATA blocks of length
// 0 (without end, or now and then) fails the copy once no byte of the file has come for the
// read time-out (and the phone, asked whether it still answers, does not); bytes that keep coming, however slowly, with such
// blocks between them, keep the copy going past it.
TEST_F(Sync, CopiaQueNaoAvanca) {
  const std::string vazio = "DATA" + le32(0);
  std::string vazios;
  for (int i = 0; i < 8192; ++i) vazios += vazio;
  auto devagar = [&](Par& p, const std::string& bytes) {
    for (char c : bytes) {
      if (!p.escrever(vazio + "DATA" + le32(1) + c + vazio)) return false;
      std::this_thread::sleep_for(300ms);
    }
    return true;
  };
  struct Caso {
    const char* nome;
    std::function<void(Par&)> recv;
    std::optional<std::string> copiado;  // none: the copy fails with the time-out
  };
  const Caso casos[] = {
      {"vazios sem fim", [&](Par& p) { while (p.escrever(vazios)) {} }, std::nullopt},
      {"vazios de vez em quando",
       [&](Par& p) {
         while (p.escrever(vazio)) std::this_thread::sleep_for(100ms);
       },
       std::nullopt},
      {"bytes, depois vazios sem fim",
       [&](Par& p) {
         if (devagar(p, "abcd"))
           while (p.escrever(vazios)) {}
       },
       std::nullopt},
      // 300 ms a byte, 2.1 s in all: twice the read time-out.
      {"bytes devagar",
       [&](Par& p) {
         if (devagar(p, "devagar")) p.escrever("DONE" + le32(0));
       },
       "devagar"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    ServidorRoteirizado s([&](Par& p) {
      if (!p.pedido()) return;
      p.escrever("OKAY");
      if (p.pedido() != "sync:") return;
      p.escrever("OKAY");
      if (!p.pedido_sync()) return;
      c.recv(p);
      p.ate_o_fim();
    });
    FonteAndroid fonte("serie", EnderecoAdb{s.porta(), 3000ms, 1000ms}, false);
    // A copy that never ends is given up after a bound far above the second it takes, so
    // that the test fails instead of hanging.
    std::atomic<bool> desistir{false};
    fonte.vigiar([&] { return desistir.load(); });
    Coletor destino;
    auto copia = std::async(std::launch::async, [&] {
      return fonte.copiar(arquivo("/sdcard/a.jpg", c.copiado ? c.copiado->size() : 100), destino);
    });
    const bool a_tempo = copia.wait_for(30s) == std::future_status::ready;
    desistir = true;
    EXPECT_TRUE(a_tempo) << "the copy did not end";
    const auto r = copia.get();
    if (c.copiado) {
      ASSERT_TRUE(r.ok()) << r.erro().texto();
      EXPECT_EQ(destino.bytes, *c.copiado);
    } else {
      // The question after it gets no answer from this script either: the phone is gone.
      ASSERT_FALSE(r.ok());
      EXPECT_TRUE(origem_fora(r.erro())) << r.erro().texto();
      EXPECT_FALSE(fonte.sessao_aberta());
    }
  }
}

// Counts the bytes it is handed, keeping none.
class Contador : public Escritor {
 public:
  Resultado<std::size_t, ErroEs> escrever(std::string_view b) override {
    bytes += b.size();
    return b.size();
  }
  Resultado<void, ErroEs> descarregar() override { return {}; }
  std::uint64_t bytes = 0;
};

// Serves every connection at once, each on a thread of its own, with the same script (the
// copy of a file asks the shell for its size while its own sync connection stays open).
class ServidorConcorrente {
 public:
  explicit ServidorConcorrente(std::function<void(Par&)> roteiro) : roteiro_(std::move(roteiro)) {
    const teste::EscutaLocal escuta = teste::escutar_local(16);
    escuta_ = escuta.fd;
    porta_ = escuta.porta;
    aceitador_ = std::thread([this] {
      for (int fd; (fd = teste::aceitar_local(escuta_)) >= 0;) {
        std::lock_guard t(m_);
        fds_.push_back(fd);
        fios_.emplace_back([this, fd] {
          Par p(fd);
          roteiro_(p);
          ::shutdown(fd, SHUT_RDWR);
        });
      }
    });
  }
  ~ServidorConcorrente() {
    ::shutdown(escuta_, SHUT_RDWR);
    aceitador_.join();
    for (auto& f : fios_) f.join();
    ::close(escuta_);
    for (int fd : fds_) ::close(fd);
  }
  std::uint16_t porta() const { return porta_; }

 private:
  std::function<void(Par&)> roteiro_;
  int escuta_ = -1;
  std::uint16_t porta_ = 0;
  std::thread aceitador_;
  std::mutex m_;
  std::vector<std::thread> fios_;
  std::vector<int> fds_;
};

TEST(TamanhoNoCelular, SaidaDoStatEListagem) {
  const std::pair<std::string, std::optional<std::uint64_t>> saidas[] = {
      {"5000000000\n", 5000000000u},
      {" 12 \n", 12u},
      {"0\n", 0u},
      {"18446744073709551615\n", UINT64_MAX},
      {"18446744073709551616\n", std::nullopt},
      {"", std::nullopt},
      {"12a\n", std::nullopt},
      {"-1\n", std::nullopt},
      {"1 2\n", std::nullopt},
      {"stat: /x: No such file or directory\n", std::nullopt},
  };
  for (const auto& [saida, tamanho] : saidas) {
    SCOPED_TRACE(saida);
    EXPECT_EQ(tamanho_da_saida(saida), tamanho);
  }
  constexpr std::uint64_t G4 = std::uint64_t{1} << 32;
  EXPECT_TRUE(tamanho_cabe_na_listagem(1000, 1000));
  EXPECT_TRUE(tamanho_cabe_na_listagem(G4 + 1000, 1000));
  EXPECT_TRUE(tamanho_cabe_na_listagem(3 * G4 + 1000, 1000));
  EXPECT_TRUE(tamanho_cabe_na_listagem(G4, 0));
  EXPECT_FALSE(tamanho_cabe_na_listagem(999, 1000));
  EXPECT_FALSE(tamanho_cabe_na_listagem(1001, 1000));
  EXPECT_FALSE(tamanho_cabe_na_listagem(G4 + 1001, 1000));
}

// A listing holds a size modulo 2^32: a file of 4 GiB and more comes whole when the phone's
// shell gives its real size, of which the listed one is the low 32 bits; a real size that
// does not fit stops the copy at the first block past the listed size.
TEST_F(Sync, ArquivoDeMaisDe4GiB) {
  constexpr std::uint64_t LISTADO = 1000;
  constexpr std::uint64_t REAL = (std::uint64_t{1} << 32) + LISTADO;
  struct Caso {
    const char* nome;
    std::string stat;  // what the phone's shell prints
    bool inteiro;
  };
  const Caso casos[] = {
      {"tamanho real", std::to_string(REAL) + "\n", true},
      {"o listado", std::to_string(LISTADO) + "\n", false},
      {"sem stat", "/system/bin/sh: stat: inaccessible or not found\n", false},
  };
  // 16 DATA blocks of 64 KiB.
  std::string mega;
  for (int i = 0; i < 16; ++i) mega += "DATA" + le32(65536) + std::string(65536, static_cast<char>('a' + i));
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    std::string comando;
    std::mutex m;
    ServidorConcorrente s([&](Par& p) {
      if (!p.pedido()) return;
      p.escrever("OKAY");
      const auto servico = p.pedido();
      p.escrever("OKAY");
      if (servico && servico->starts_with("shell:")) {
        {
          std::lock_guard t(m);
          comando = *servico;
        }
        p.escrever(c.stat);
        return;
      }
      if (servico != "sync:" || !p.pedido_sync()) return;
      for (std::uint64_t resta = REAL; resta > 0;) {
        const std::uint64_t n = std::min<std::uint64_t>(resta, 1 << 20);
        const std::string bloco = n == (1 << 20) ? mega : "DATA" + le32(static_cast<std::uint32_t>(n)) + std::string(n, 'z');
        if (!p.escrever(bloco)) return;
        resta -= n;
      }
      p.escrever("DONE" + le32(0));
      p.pedido_sync();  // QUIT
    });
    FonteAndroid fonte("serie", endereco(s.porta()), false);
    Contador destino;
    auto r = fonte.copiar(arquivo("/sdcard/DCIM/longo.mp4", LISTADO), destino);
    {
      std::lock_guard t(m);
      EXPECT_EQ(comando, "shell:stat -c %s '/sdcard/DCIM/longo.mp4'");
    }
    if (c.inteiro) {
      ASSERT_TRUE(r.ok()) << r.erro().texto();
      EXPECT_EQ(r.valor(), REAL);
      EXPECT_EQ(destino.bytes, REAL);
    } else {
      ASSERT_FALSE(r.ok());
      EXPECT_EQ(r.erro().tipo(), TipoErroEs::OrigemMudou);
      EXPECT_EQ(destino.bytes, 0u);  // the first block already passed the listed size
      EXPECT_FALSE(fonte.sessao_aberta());
    }
  }
}

TEST_F(Sync, FonteNuncaUsadaNaoAbreConexao) {
  std::promise<void> marco_servido;
  ServidorRoteirizado s([&](Par& p) {
    if (p.ate_o_fim() == "marco") marco_servido.set_value();
  });
  {
    FonteAndroid fonte("serie", endereco(s.porta()), false);
    EXPECT_EQ(fonte.sha256_na_origem(arquivo("/a")), std::nullopt);  // no sha256sum: nothing asked
  }
  // Connections are accepted in the order they were made: once a marker made now has been
  // served, a connection of the source would have been counted before it.
  {
    auto marco = ConexaoAdb::abrir(endereco(s.porta()));
    ASSERT_TRUE(marco.ok()) << marco.erro().texto();
    ASSERT_TRUE(marco.valor().enviar("marco").ok());
  }
  ASSERT_EQ(marco_servido.get_future().wait_for(30s), std::future_status::ready);
  EXPECT_EQ(s.conexoes(), 1);
}

TEST_F(Sync, Sha256NoCelular) {
  const std::string h(64, 'a');
  const std::string H = "ABCDEF0123456789ABCDEF0123456789ABCDEF0123456789ABCDEF0123456789";
  struct Caso {
    std::string saida;
    std::optional<std::string> esperado;
  };
  const Caso casos[] = {
      {h + "  /sdcard/x\n", h},
      {H + "\t/x\n", "abcdef0123456789abcdef0123456789abcdef0123456789abcdef0123456789"},
      {"\n  " + h + "\n", h},
      {std::string(63, 'a') + " /x", std::nullopt},
      {std::string(65, 'a') + " /x", std::nullopt},
      {std::string(63, 'a') + "g /x", std::nullopt},
      {"\\" + h + "  /x\\n", std::nullopt},
      {"sha256sum: /x: No such file or directory\n", std::nullopt},
      {"", std::nullopt},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.saida);
    std::string comando;
    ServidorRoteirizado s([&](Par& p) {
      p.pedido();
      p.escrever("OKAY");
      const auto pedido = p.pedido();
      if (!pedido) return;  // the question whether the phone is still there
      comando = *pedido;
      p.escrever("OKAY" + c.saida);
    });
    FonteAndroid fonte("serie", endereco(s.porta()), true);
    EXPECT_EQ(fonte.sha256_na_origem(arquivo("/sdcard/DCIM/it's.jpg")), c.esperado);
    EXPECT_EQ(comando, "shell:sha256sum '/sdcard/DCIM/it'\\''s.jpg'");
  }
}

// One entry of a listing; `comprimento` is the name length the phone declares.
std::string dent(const std::string& nome, std::uint32_t comprimento, std::uint32_t modo = 0100644) {
  return "DENT" + le32(modo) + le32(1) + le32(1700000000) + le32(comprimento) + nome;
}
std::string dent(const std::string& nome) { return dent(nome, static_cast<std::uint32_t>(nome.size())); }
const std::string FIM_DA_LISTA = "DONE" + std::string(16, '\0');

// A phone for the walk, scripted: /sdcard/DCIM and /sdcard/Download are its folders; a LIST
// of /sdcard/DCIM is answered by `dcim` (false when the client went away meanwhile), that
// of any other folder with a.txt; getprop prints `propriedade`, other shell commands print
// nothing. `antes_de_responder` may stop the phone (false: it answers nothing more and
// waits for the client to go). Every service and sync request is noted in `pedidos`.
struct CelularRoteirizado {
  std::function<bool(Par&)> dcim = [](Par& p) { return p.escrever(dent("x.jpg") + FIM_DA_LISTA); };
  std::function<bool(const std::string&)> antes_de_responder = [](const std::string&) { return true; };
  std::string propriedade = "";
  std::atomic<int> sessoes{0};
  std::mutex m{};
  std::vector<std::string> pedidos{};

  bool anotar(const std::string& pedido) {
    {
      std::lock_guard t(m);
      pedidos.push_back(pedido);
    }
    return antes_de_responder(pedido);
  }
  std::vector<std::string> vistos() {
    std::lock_guard t(m);
    return pedidos;
  }

  void operator()(Par& p) {
    if (!p.pedido()) return;
    p.escrever("OKAY");
    const auto servico = p.pedido();
    if (!servico || !anotar(*servico)) return (void)p.ate_o_fim();
    p.escrever("OKAY");
    if (servico->starts_with("shell:getprop ")) p.escrever(propriedade);
    if (servico != "sync:") return;  // a shell command: printed, closed
    ++sessoes;
    while (auto r = p.pedido_sync()) {
      const auto& [id, caminho] = *r;
      if (!anotar(id + " " + caminho)) return (void)p.ate_o_fim();
      const bool pasta = caminho == "/sdcard/DCIM" || caminho == "/sdcard/Download";
      if (id == "STAT") {
        p.escrever("STAT" + le32(pasta ? 040755 : 0) + le32(0) + le32(0));
        // The walk is over: the next connections (one at a time here) can be served.
        if (caminho == RAIZES_ANDROID.back().pasta) return;
      } else if (id == "LIST" && caminho == "/sdcard/DCIM") {
        if (!dcim(p)) return;
      } else if (id == "LIST") {
        p.escrever(dent("a.txt") + FIM_DA_LISTA);
      } else {
        return;  // QUIT
      }
    }
  }
};

std::vector<std::string> origens(const Analise& a) {
  std::vector<std::string> v;
  for (const Arquivo& x : a.arquivos) v.push_back(x.origem);
  return v;
}

Aviso aviso_de_pastas(std::uint64_t n, const std::string& primeira) {
  return {std::string(AVISO_ANDROID_PASTA_ILEGIVEL),
          traduzir(AVISO_ANDROID_PASTA_ILEGIVEL, {{"n", n}, {"pasta", primeira}})};
}

// A listed name longer than a phone may send is a broken reply, never an allocation of what
// the phone claims: the walk drops that session, opens another and goes on with the next root.
TEST_F(Sync, NomeListadoLongoDemais) {
  const std::string maior = std::string(65532, 'a') + ".jpg";  // 65,536 bytes: still taken
  struct Caso {
    const char* nome;
    std::string lista_dcim;
    bool aceito;
  };
  const Caso casos[] = {
      {"65536 bytes", dent(maior, 65536) + FIM_DA_LISTA, true},
      {"65537 bytes", dent(maior + "x", 65537) + FIM_DA_LISTA, false},
      {"4 GiB anunciados", dent("", 0xFFFFFFFFu), false},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    CelularRoteirizado celular;
    celular.dcim = [&](Par& p) { return p.escrever(c.lista_dcim); };
    ServidorRoteirizado s(std::ref(celular));
    std::atomic<bool> cancelado{false};
    auto r = analisar_android(EnderecoAdb{s.porta(), 3000ms, 3000ms}, "serie", cancelado, [](std::string_view) {});
    ASSERT_TRUE(r.ok()) << texto(r.erro());
    std::vector<std::string> esperadas = {"/sdcard/Download/a.txt"};
    if (c.aceito) esperadas.insert(esperadas.begin(), "/sdcard/DCIM/" + maior);
    EXPECT_EQ(origens(r.valor().analise), esperadas);
    EXPECT_EQ(celular.sessoes, c.aceito ? 1 : 2);
  }
}

// A listing is read up to the address's bounds of entries and of name bytes and no
// further: past them (a listing that never ends, names that add up past what any folder
// holds) that folder gives nothing, counts in the warning, and the walk goes on over a new
// session. At the bounds themselves the listing is whole.
TEST_F(Sync, ListagemAlemDosLimites) {
  struct Caso {
    const char* nome;
    std::function<bool(Par&)> dcim;
    std::size_t maior_listagem, maior_resposta;
    std::size_t arquivos_do_dcim;  // none when the folder is lost
    bool perdida;
  };
  auto entradas = [](std::size_t n, std::size_t largura) {
    std::string s = dent(".", 1, 040755) + dent("..", 2, 040755);
    for (std::size_t i = 0; i < n; ++i) {
      std::string nome = std::to_string(i);
      nome = std::string(largura - nome.size() - 4, 'n') + nome + ".jpg";
      s += dent(nome);
    }
    return s;
  };
  auto sem_fim = [](Par& p) {
    for (std::uint64_t i = 0;; ++i)
      if (!p.escrever(dent("f" + std::to_string(i) + ".jpg"))) return false;
  };
  const Caso casos[] = {
      {"sem fim", sem_fim, 1000, 1 << 20, 0, true},
      {"entradas no limite", [&](Par& p) { return p.escrever(entradas(998, 10) + FIM_DA_LISTA); }, 1000, 1 << 20, 998,
       false},
      {"uma entrada a mais", [&](Par& p) { return p.escrever(entradas(999, 10) + FIM_DA_LISTA); }, 1000, 1 << 20, 0,
       true},
      // "." and ".." count their 3 bytes as well.
      {"nomes no limite", [&](Par& p) { return p.escrever(entradas(10, 99) + FIM_DA_LISTA); }, 1000, 993, 10, false},
      {"nomes um byte a mais", [&](Par& p) { return p.escrever(entradas(10, 99) + FIM_DA_LISTA); }, 1000, 992, 0, true},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    CelularRoteirizado celular;
    celular.dcim = c.dcim;
    ServidorRoteirizado s(std::ref(celular));
    EnderecoAdb e{s.porta(), 3000ms, 5000ms};
    e.maior_listagem = c.maior_listagem;
    e.maior_resposta = c.maior_resposta;
    std::atomic<bool> cancelado{false};
    auto r = analisar_android(e, "serie", cancelado, [](std::string_view) {});
    ASSERT_TRUE(r.ok()) << texto(r.erro());
    const Analise& a = r.valor().analise;
    ASSERT_EQ(a.arquivos.size(), c.arquivos_do_dcim + 1);
    EXPECT_EQ(a.arquivos.back().origem, "/sdcard/Download/a.txt");
    if (c.perdida) {
      EXPECT_EQ(a.avisos, std::vector<Aviso>{aviso_de_pastas(1, "/sdcard/DCIM")});
      EXPECT_EQ(celular.sessoes, 2);
    } else {
      EXPECT_EQ(a.avisos, std::vector<Aviso>{});
      EXPECT_EQ(celular.sessoes, 1);
    }
  }
}

// A listing that never ends can be stopped: the cancel flag is read while its entries are
// read, with the bounds of the program itself.
TEST_F(Sync, CancelarDuranteListagemSemFim) {
  std::atomic<bool> cancelado{false};
  constexpr std::uint64_t TODAS = 900000;  // below the bound, and more than sockets hold in flight
  std::atomic<std::uint64_t> enviadas{0};
  CelularRoteirizado celular;
  celular.dcim = [&](Par& p) {
    for (; enviadas < TODAS; ++enviadas) {
      if (enviadas == 1000) cancelado = true;
      if (!p.escrever(dent("f" + std::to_string(enviadas.load()) + ".jpg"))) return false;
    }
    return p.escrever(FIM_DA_LISTA);
  };
  ServidorRoteirizado s(std::ref(celular));
  EnderecoAdb e{s.porta(), 3000ms, 5000ms};
  ASSERT_EQ(e.maior_listagem, MAIOR_LISTAGEM_ADB);
  auto r = analisar_android(e, "serie", cancelado, [](std::string_view) {});
  ASSERT_FALSE(r.ok());
  EXPECT_EQ(r.erro(), Erro(Erro::Cancelado{}));
  ASSERT_TRUE(s.esperar_encerradas(s.conexoes()));
  EXPECT_LT(enviadas, TODAS);  // the client went away in the middle of the listing
}

// The cancel flag is read before each property, so a cancel during the first stops the
// analysis before it asks anything more.
TEST_F(Sync, CancelarEntreAsPropriedades) {
  std::atomic<bool> cancelado{false};
  CelularRoteirizado celular;
  celular.propriedade = "samsung\n";
  celular.antes_de_responder = [&](const std::string&) {
    cancelado = true;
    return true;
  };
  ServidorRoteirizado s(std::ref(celular));
  auto r = analisar_android(EnderecoAdb{s.porta(), 3000ms, 5000ms}, "serie", cancelado, [](std::string_view) {});
  ASSERT_FALSE(r.ok());
  EXPECT_EQ(r.erro(), Erro(Erro::Cancelado{}));
  EXPECT_EQ(celular.vistos(), std::vector<std::string>{"shell:getprop ro.product.manufacturer"});
}

// A phone that stops answering altogether (at one request, and from then on every request,
// the question whether it still answers among them): before the walk (its properties) the
// analysis ends with Erro::Adb saying so once the question went unanswered too. From the walk
// on it is taken as gone: nothing more is asked (no new session, no other root, no content
// query, no sha256sum test), the folders not read and the content steps left get their
// warnings at once, and what was found is answered.
TEST_F(Sync, CelularQueParaDeResponder) {
  const std::string calado = traduzir("adb-celular-calado");
  const Aviso contatos{"contatos", traduzir("aviso-android-contatos-incompleto", {{"detalhe", calado}})};
  const Aviso mensagens{"mensagens", traduzir("aviso-android-mensagens-incompleto", {{"detalhe", calado}})};
  const Aviso chamadas{"chamadas", traduzir("aviso-android-chamadas-incompleto", {{"detalhe", calado}})};
  const std::vector<std::string> tudo = {"/sdcard/DCIM/x.jpg", "/sdcard/Download/a.txt"};
  struct Caso {
    const char* ponto;
    std::vector<std::string> origens;
    std::vector<Aviso> avisos;  // when the analysis answers
  };
  const Caso casos[] = {
      {"shell:getprop ro.product.model", {}, {}},
      // The root itself and the 9 after it.
      {"STAT /sdcard/Pictures", {"/sdcard/DCIM/x.jpg"},
       {aviso_de_pastas(10, "/sdcard/Pictures"), contatos, mensagens, chamadas}},
      {"LIST /sdcard/DCIM", {}, {aviso_de_pastas(11, "/sdcard/DCIM"), contatos, mensagens, chamadas}},
      {"LIST /sdcard/Download", {"/sdcard/DCIM/x.jpg"},
       {aviso_de_pastas(2, "/sdcard/Download"), contatos, mensagens, chamadas}},
      {"shell:content query --uri content://com.android.contacts/data --projection contact_id:mimetype:data1", tudo,
       {contatos, mensagens, chamadas}},
      {"shell:content query --uri content://sms --projection thread_id:address:date:type:body", tudo,
       {mensagens, chamadas}},
      {"shell:command -v sha256sum", tudo, {}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.ponto);
    CelularRoteirizado celular;
    std::atomic<bool> mudo{false};
    celular.antes_de_responder = [&](const std::string& pedido) { return !(mudo = mudo || pedido == c.ponto); };
    ServidorRoteirizado s(std::ref(celular));
    std::atomic<bool> cancelado{false};
    auto r = teste::no_prazo(60s, "the analysis of a phone that stopped answering never answered", [&] {
      return analisar_android(EnderecoAdb{s.porta(), 3000ms, 2000ms}, "serie", cancelado, [](std::string_view) {});
    });
    if (c.avisos.empty() && c.origens.empty()) {
      ASSERT_FALSE(r.ok());
      EXPECT_EQ(r.erro(), Erro(Erro::Adb{calado})) << texto(r.erro());
    } else {
      ASSERT_TRUE(r.ok()) << texto(r.erro());
      EXPECT_EQ(origens(r.valor().analise), c.origens);
      EXPECT_EQ(r.valor().analise.avisos, c.avisos);
      const auto* fonte = dynamic_cast<const FonteAndroid*>(r.valor().fonte.get());
      ASSERT_NE(fonte, nullptr);
      EXPECT_FALSE(fonte->tem_sha256sum());
    }
    // After it, at most the question (its sync service, left unanswered).
    const auto vistos = celular.vistos();
    const auto ponto = std::find(vistos.begin(), vistos.end(), c.ponto);
    ASSERT_NE(ponto, vistos.end());
    EXPECT_LE(vistos.end() - ponto, 2);
    if (ponto + 1 != vistos.end()) EXPECT_EQ(ponto[1], "sync:");
    EXPECT_LE(celular.sessoes, 1);
  }
}

}  // namespace
