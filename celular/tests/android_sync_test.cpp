// The sync protocol and the phone source: replies of RECV against a scripted server, the
// reuse and the drop of the sync connection, and the phone's own SHA-256.
#include <gtest/gtest.h>

#include "celular/src/android/analisar_android.hpp"
#include "celular/src/android/fonte_android.hpp"
#include "celular/tests/apoio/idioma_fixo.hpp"
#include "celular/tests/apoio/servidor_adb_teste.hpp"
#include "celular/tests/apoio/servidor_roteirizado.hpp"
#include "nucleo/src/idioma/traduzir.hpp"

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

Arquivo arquivo(std::string origem) {
  Arquivo a;
  a.origem = std::move(origem);
  a.nome = "x";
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
    std::optional<std::string> falha;
    std::vector<std::size_t> pedacos;
    bool fechar = false;
  };
  const std::string inesperada = traduzir("adb-resposta-inesperada");
  const Caso casos[] = {
      {"vazio", "DONE" + le32(0), {}, {}},
      {"DATA de zero pulado", "DATA" + le32(0) + "DATA" + le32(3) + "abcDONE" + le32(7), {}, {3}},
      {"100000 em dois pedacos", "DATA" + le32(100000) + cem_mil + "DONE" + le32(0), {}, {65536, 34464}},
      {"FAIL do celular", "FAIL" + le32(25) + "No such file or directory", "No such file or directory", {}},
      {"FAIL cortado", "FAIL" + le32(50) + "curto", traduzir("adb-recusou"), {}, true},
      {"FAIL enorme", "FAIL" + le32(0xFFFFFFF0u), traduzir("adb-resposta-invalida"), {}},
      {"id desconhecido", "DENT" + std::string(16, '\0'), inesperada, {}},
      {"DATA cortado", "DATA" + le32(10) + "abc", "unexpected end of file", {}, true},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    Telefone t{[&](const std::string&) { return c.resposta; }, c.fechar};
    ServidorRoteirizado s(std::ref(t));
    FonteAndroid fonte("serie", endereco(s.porta()), false);
    Coletor destino;
    auto r = fonte.copiar(arquivo("/sdcard/a.jpg"), destino);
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
  {
    FonteAndroid fonte("serie", endereco(s.porta()), false);
    for (const char* p : {"/a", "/bb", "/ccc"}) {
      Coletor d;
      ASSERT_TRUE(fonte.copiar(arquivo(p), d).ok());
      EXPECT_EQ(d.bytes, p);
    }
    EXPECT_EQ(s.conexoes(), 1);
    Coletor d;
    EXPECT_FALSE(fonte.copiar(arquivo("/sumiu"), d).ok());
    // A failed write to the destination drops the connection as well.
    Coletor cheio;
    cheio.falhar = true;
    auto r = fonte.copiar(arquivo("/a"), cheio);
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.erro().codigo_do_sistema(), ENOSPC);
    Coletor depois;
    ASSERT_TRUE(fonte.copiar(arquivo("/dd"), depois).ok());
    EXPECT_EQ(depois.bytes, "/dd");
  }
  // Destroyed: the last connection ends with QUIT.
  std::this_thread::sleep_for(100ms);
  EXPECT_EQ(s.conexoes(), 3);
  std::lock_guard g(t.m);
  EXPECT_EQ(t.vistos, (std::vector<std::string>{"RECV /a", "RECV /bb", "RECV /ccc", "RECV /sumiu", "QUIT", "RECV /a", "QUIT",
                                                "RECV /dd", "QUIT"}));
}

TEST_F(Sync, FonteNuncaUsadaNaoAbreConexao) {
  ServidorRoteirizado s([](Par&) {});
  {
    FonteAndroid fonte("serie", endereco(s.porta()), false);
    EXPECT_EQ(fonte.sha256_na_origem(arquivo("/a")), std::nullopt);  // no sha256sum: nothing asked
  }
  std::this_thread::sleep_for(50ms);
  EXPECT_EQ(s.conexoes(), 0);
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
      comando = p.pedido().value_or("");
      p.escrever("OKAY" + c.saida);
    });
    FonteAndroid fonte("serie", endereco(s.porta()), true);
    EXPECT_EQ(fonte.sha256_na_origem(arquivo("/sdcard/DCIM/it's.jpg")), c.esperado);
    EXPECT_EQ(comando, "shell:sha256sum '/sdcard/DCIM/it'\\''s.jpg'");
  }
}

// A listed name longer than a phone may send is a broken reply, never an allocation of what
// the phone claims: the walk drops that session, opens another and goes on with the next root.
TEST_F(Sync, NomeListadoLongoDemais) {
  auto dent = [](const std::string& nome, std::uint32_t tamanho) {
    return "DENT" + le32(0100644) + le32(1) + le32(1700000000) + le32(tamanho) + nome;
  };
  const std::string fim_da_lista = "DONE" + std::string(16, '\0');
  const std::string maior = std::string(65532, 'a') + ".jpg";  // 65,536 bytes: still taken
  struct Caso {
    const char* nome;
    std::string lista_dcim;
    bool aceito;
  };
  const Caso casos[] = {
      {"65536 bytes", dent(maior, 65536) + fim_da_lista, true},
      {"65537 bytes", dent(maior + "x", 65537) + fim_da_lista, false},
      {"4 GiB anunciados", dent("", 0xFFFFFFFFu), false},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    std::atomic<int> sessoes{0};
    ServidorRoteirizado s([&](Par& p) {
      if (!p.pedido()) return;
      p.escrever("OKAY");
      const auto servico = p.pedido();
      p.escrever("OKAY");
      if (servico != "sync:") return;  // a shell command: no output
      ++sessoes;
      while (auto r = p.pedido_sync()) {
        const auto& [id, caminho] = *r;
        const bool pasta = caminho == "/sdcard/DCIM" || caminho == "/sdcard/Download";
        if (id == "STAT") {
          p.escrever("STAT" + le32(pasta ? 040755 : 0) + le32(0) + le32(0));
          if (caminho == RAIZES_ANDROID.back().pasta) return;  // the walk is over
        } else if (id == "LIST" && caminho == "/sdcard/DCIM") {
          p.escrever(c.lista_dcim);
        } else if (id == "LIST") {
          p.escrever(dent("a.txt", 5) + fim_da_lista);
        } else {
          return;  // QUIT
        }
      }
    });
    std::atomic<bool> cancelado{false};
    auto r = analisar_android(EnderecoAdb{s.porta(), 3000ms, 3000ms}, "serie", cancelado, [](std::string_view) {});
    ASSERT_TRUE(r.ok()) << texto(r.erro());
    std::vector<std::string> origens;
    for (const Arquivo& a : r.valor().analise.arquivos) origens.push_back(a.origem);
    std::vector<std::string> esperadas = {"/sdcard/Download/a.txt"};
    if (c.aceito) esperadas.insert(esperadas.begin(), "/sdcard/DCIM/" + maior);
    EXPECT_EQ(origens, esperadas);
    EXPECT_EQ(sessoes, c.aceito ? 1 : 2);
  }
}

}  // namespace
