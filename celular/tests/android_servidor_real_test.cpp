// The client against Debian's real adb server on a private port, with the fake phone behind
// it: our framing, the shell and the sync service as the real server relays them.
#include <gtest/gtest.h>

#include "celular/src/android/fonte_android.hpp"
#include "celular/tests/apoio/celular_conectado.hpp"
#include "celular/tests/apoio/idioma_fixo.hpp"
#include "nucleo/src/hash/sha256.hpp"
#include "nucleo/tests/apoio/idioma_guardado.hpp"

namespace {

using namespace pelorin;
using namespace std::chrono_literals;

class Coletor : public Escritor {
 public:
  Resultado<std::size_t, ErroEs> escrever(std::string_view b) override {
    bytes += b;
    return b.size();
  }
  Resultado<void, ErroEs> descarregar() override { return {}; }
  std::string bytes;
};

class ServidorReal : public teste::ComCelularConectado {
 protected:
  void conectar(teste::CelularFalso::Config c = {}) {
    c.raiz = pasta_;
    c.propriedades = {{"ro.product.model", "Pixel 7"}, {"ro.build.version.release", "14"}};
    ComCelularConectado::conectar(std::move(c));
  }
  pelorin::teste::IdiomaGuardado idioma_{"pt-BR"};
};

TEST_F(ServidorReal, ShellPropriedadesESha256) {
  teste::criar_no_celular(pasta_, "/sdcard/DCIM/it's.jpg", "conteudo");
  conectar();
  const auto e = conectado_->endereco();
  const std::string serial = conectado_->serial();
  EXPECT_EQ(adb_ler_propriedade(e, serial, "ro.product.model"), "Pixel 7");
  EXPECT_EQ(adb_ler_propriedade(e, serial, "ro.product.manufacturer"), std::nullopt);
  auto vazio = adb_executar(e, serial, "command -v sha256sum");
  ASSERT_TRUE(vazio.ok()) << vazio.erro().texto();
  EXPECT_EQ(vazio.valor(), "/system/bin/sha256sum\n");

  FonteAndroid fonte(serial, e, true);
  Arquivo a;
  a.origem = "/sdcard/DCIM/it's.jpg";
  EXPECT_EQ(fonte.sha256_na_origem(a), sha256_hex("conteudo"));

  // An unknown serial: the server's own words.
  auto r = adb_executar(e, "nao-existe", "getprop x");
  ASSERT_FALSE(r.ok());
  EXPECT_NE(r.erro().texto().find("not found"), std::string::npos) << r.erro().texto();
}

// The phone's features as the real server recorded them from its banner (its serial holds a
// colon, which the server's question reads whole). A phone with shell_v2 runs every command
// over the shell with exit status: a large output in many packets comes whole and in order, a
// command that finds nothing (status 1) or that the shell does not know (127) answers whole.
// The old shell still answers on that phone; a phone without shell_v2 is never asked the new.
TEST_F(ServidorReal, ShellComEstadoDeSaida) {
  std::string grande;
  for (int i = 0; grande.size() < 300000; ++i)
    grande += "Row: " + std::to_string(i) + " body=ação " + std::to_string(i) + "\n";
  for (const bool shell_v2 : {true, false}) {
    SCOPED_TRACE(shell_v2 ? "shell_v2" : "sem shell_v2");
    conectado_.reset();
    teste::CelularFalso::Config c;
    c.shell_v2 = shell_v2;
    c.tem_sha256sum = false;
    c.consultas["content://sms"] = grande;
    conectar(c);
    const auto e = conectado_->endereco();
    const std::string serial = conectado_->serial();
    auto recursos = adb_recursos_do_aparelho(e, serial);
    ASSERT_TRUE(recursos.ok()) << recursos.erro().texto();
    const std::vector<std::string> anunciados =
        shell_v2 ? std::vector<std::string>{"cmd", "shell_v2"} : std::vector<std::string>{};
    EXPECT_EQ(recursos.valor(), anunciados);

    EXPECT_EQ(adb_ler_propriedade(e, serial, "ro.product.model"), "Pixel 7");
    auto consulta = adb_executar_com_corte(e, serial, "content query --uri content://sms --projection body");
    ASSERT_TRUE(consulta.ok()) << consulta.erro().texto();
    EXPECT_TRUE(consulta.valor().texto == grande);
    EXPECT_FALSE(consulta.valor().corte.has_value()) << consulta.valor().corte->texto();
    auto sem = adb_executar(e, serial, "command -v sha256sum");
    ASSERT_TRUE(sem.ok()) << sem.erro().texto();
    EXPECT_EQ(sem.valor(), "");
    auto desconhecido = adb_executar(e, serial, "toybox");
    ASSERT_TRUE(desconhecido.ok()) << desconhecido.erro().texto();
    EXPECT_EQ(desconhecido.valor(), "/system/bin/sh: toybox: inaccessible or not found\n");
    const auto& celular = conectado_->celular();
    EXPECT_EQ(celular.contar("servico shell,v2,raw:"), shell_v2 ? 4u : 0u);
    EXPECT_EQ(celular.contar("servico shell:"), shell_v2 ? 0u : 4u);

    // The old shell, asked by hand.
    auto conexao = adb_conectar_aparelho(e, serial);
    ASSERT_TRUE(conexao.ok()) << conexao.erro().texto();
    ASSERT_TRUE(adb_pedir(conexao.valor(), "shell:getprop ro.product.model").ok());
    std::string antiga;
    char b[256];
    for (;;) {
      auto r = conexao.valor().ler(b, sizeof b);
      if (!r.ok() || r.valor() == 0) break;
      antiga.append(b, r.valor());
    }
    EXPECT_EQ(antiga, "Pixel 7\n");
  }
}

TEST_F(ServidorReal, CopiasPeloSync) {
  std::string grande(5 * 1024 * 1024 + 17, '\0');
  for (std::size_t i = 0; i < grande.size(); ++i) grande[i] = static_cast<char>((i * 131) ^ (i >> 9));
  teste::criar_no_celular(pasta_, "/sdcard/Movies/grande.mp4", grande);
  teste::criar_no_celular(pasta_, "/sdcard/vazio.txt", "");
  teste::criar_no_celular(pasta_, "/sdcard/nome \xff\xfe.txt", "bruto");
  conectar();
  FonteAndroid fonte(conectado_->serial(), conectado_->endereco(), true);
  auto copiar = [&](const std::string& origem, std::uint64_t tamanho) {
    Arquivo a;
    a.origem = origem;
    a.tamanho = tamanho;
    Coletor c;
    auto r = fonte.copiar(a, c);
    return std::make_pair(std::move(r), c.bytes);
  };
  auto [r1, b1] = copiar("/sdcard/Movies/grande.mp4", grande.size());
  ASSERT_TRUE(r1.ok()) << r1.erro().texto();
  EXPECT_EQ(r1.valor(), grande.size());
  EXPECT_TRUE(b1 == grande);
  auto [r2, b2] = copiar("/sdcard/vazio.txt", 0);
  ASSERT_TRUE(r2.ok());
  EXPECT_EQ(r2.valor(), 0u);
  auto [r3, b3] = copiar("/sdcard/nao-existe.jpg", 1);
  ASSERT_FALSE(r3.ok());
  EXPECT_EQ(r3.erro().texto(), "No such file or directory");
  EXPECT_FALSE(fonte.sessao_aberta());
  auto [r4, b4] = copiar("/sdcard/nome \xff\xfe.txt", 5);  // raw bytes of the name still copy
  ASSERT_TRUE(r4.ok()) << r4.erro().texto();
  EXPECT_EQ(b4, "bruto");
  EXPECT_EQ(conectado_->celular().contar("servico sync:"), 2u);
  EXPECT_EQ(conectado_->celular().pedidos_que_nao_leem(), std::vector<std::string>{});
}

}  // namespace
