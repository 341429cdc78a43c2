// The keybag and the decryption of encrypted backups: known-answer vectors of the primitives,
// the keybag's record rules, the file-key checks and the streaming CBC with its padding and
// size rules (cross-checked with the openssl command).
#include "celular/src/iphone/cripto/keybag.hpp"

#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <stdio.h>
#include <sys/wait.h>
#include <unistd.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>

#include "celular/src/iphone/cripto/decifrar_cbc.hpp"
#include "celular/src/iphone/cripto/primitivas.hpp"
#include "celular/tests/apoio/leitura_de_backup.hpp"
#include "nucleo/src/hash/sha256.hpp"
#include "nucleo/tests/apoio/instalado.hpp"
#include "nucleo/tests/apoio/pasta_temporaria.hpp"

namespace {

using namespace pelorin;

std::string de_hex(std::string_view h) {
  std::string r;
  for (std::size_t i = 0; i + 1 < h.size(); i += 2) r += static_cast<char>(std::stoi(std::string(h.substr(i, 2)), nullptr, 16));
  return r;
}

Chave chave_de(std::string_view bytes) {
  Chave c;
  std::memcpy(c.data(), bytes.data(), 32);
  return c;
}

// AES key wrap (RFC 3394) in the wrapping direction, to build keybags in the tests.
std::string embrulhar(const Chave& kek, std::string_view chave) {
  EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
  EVP_CIPHER_CTX_set_flags(ctx, EVP_CIPHER_CTX_FLAG_WRAP_ALLOW);
  EVP_EncryptInit_ex(ctx, EVP_aes_256_wrap(), nullptr, kek.data(), nullptr);
  unsigned char saida[64];
  int n = 0;
  EVP_EncryptUpdate(ctx, saida, &n, reinterpret_cast<const unsigned char*>(chave.data()), static_cast<int>(chave.size()));
  EVP_CIPHER_CTX_free(ctx);
  return std::string(reinterpret_cast<char*>(saida), static_cast<std::size_t>(n));
}

std::string cifrar_cbc(const Chave& chave, const std::string& claro) {
  EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
  const unsigned char iv[16] = {};
  EVP_EncryptInit_ex(ctx, EVP_aes_256_cbc(), nullptr, chave.data(), iv);
  EVP_CIPHER_CTX_set_padding(ctx, 0);
  std::string r(claro.size(), '\0');
  int n = 0;
  EVP_EncryptUpdate(ctx, reinterpret_cast<unsigned char*>(r.data()), &n,
                    reinterpret_cast<const unsigned char*>(claro.data()), static_cast<int>(claro.size()));
  EVP_CIPHER_CTX_free(ctx);
  return r;
}

std::string rec(std::string_view tag, std::string_view valor) {
  std::string r(tag);
  const auto n = static_cast<std::uint32_t>(valor.size());
  r += static_cast<char>(n >> 24);
  r += static_cast<char>(n >> 16);
  r += static_cast<char>(n >> 8);
  r += static_cast<char>(n);
  return r + std::string(valor);
}

std::string be32(std::uint32_t v) { return std::string{static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8), static_cast<char>(v)}; }

std::string le32(std::uint32_t v) { return std::string{static_cast<char>(v), static_cast<char>(v >> 8), static_cast<char>(v >> 16), static_cast<char>(v >> 24)}; }

const std::string UUID(16, 'u');

TEST(Primitivas, Pbkdf2Sha1Rfc6070) {
  struct Caso {
    std::string senha, salt;
    std::uint32_t iteracoes;
    std::string esperado;
  };
  const Caso casos[] = {
      {"password", "salt", 1, "0c60c80f961f0e71f3a9b524af6012062fe037a6"},
      {"password", "salt", 2, "ea6c014dc72d6f8ccd1ed92ace1d41f0d8de8957"},
      {"password", "salt", 4096, "4b007901b765489abead49d926f721d065a429c1"},
      {"passwordPASSWORDpassword", "saltSALTsaltSALTsaltSALTsaltSALTsalt", 4096,
       "3d2eec4fe41c849b80c8d83662c0e44a8b291a964cf2f07038"},
      {std::string("pass\0word", 9), std::string("sa\0lt", 5), 4096, "56fa6aa75548099dcc37d7f03425e0c3"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.esperado);
    std::vector<std::uint8_t> saida(c.esperado.size() / 2);
    pbkdf2_sha1(c.senha, c.salt, c.iteracoes, saida);
    EXPECT_EQ(hex_minusculo(saida), c.esperado);
  }
}

TEST(Primitivas, Pbkdf2Sha256Rfc7914) {
  std::vector<std::uint8_t> saida(64);
  pbkdf2_sha256("passwd", "salt", 1, saida);
  EXPECT_EQ(hex_minusculo(saida),
            "55ac046e56e3089fec1691c22544b605f94185216dde0465e68b9d57c20dacbc"
            "49ca9cccf179b645991664b39d77ef317c71b845b1e30bd509112041d3a19783");
  pbkdf2_sha256("Password", "NaCl", 80000, saida);
  EXPECT_EQ(hex_minusculo(saida),
            "4ddcd8f60b98be21830cee5ef22701f9641a4418d04c0414aeff08876b34ab56"
            "a1d425a1225833549adb841b51c9b3176a272bdebba1d078478f62b397f33c8d");
  // An iteration count of 0 counts as 1.
  std::vector<std::uint8_t> zero(64);
  pbkdf2_sha256("passwd", "salt", 0, zero);
  pbkdf2_sha256("passwd", "salt", 1, saida);
  EXPECT_EQ(zero, saida);
}

TEST(Primitivas, DesembrulharRfc3394Secao46) {
  std::string kek_bytes;
  for (int i = 0; i < 32; ++i) kek_bytes += static_cast<char>(i);
  const Chave kek = chave_de(kek_bytes);
  const std::string embrulhada = de_hex("28C9F404C4B810F4CBCCB35CFB87F8263F5786E2D80ED326CBC7F0E71A99F43BFB988B9B7A02DD21");
  const auto chave = desembrulhar_chave(kek, embrulhada);
  ASSERT_TRUE(chave.has_value());
  EXPECT_EQ(hex_minusculo(chave->bytes), "00112233445566778899aabbccddeeff000102030405060708090a0b0c0d0e0f");
  // A changed byte fails the check; other lengths never unwrap.
  std::string mudada = embrulhada;
  mudada[10] ^= 1;
  EXPECT_FALSE(desembrulhar_chave(kek, mudada).has_value());
  EXPECT_FALSE(desembrulhar_chave(kek, embrulhada.substr(0, 32)).has_value());
  EXPECT_FALSE(desembrulhar_chave(kek, embrulhada + std::string(8, '\0')).has_value());
}

// A keybag whose classes are wrapped under the key derived from `senha`.
struct KeybagDeTeste {
  std::string salt = "sal-do-teste-20bytes";
  std::string salt_dp = "sal-dp-do-teste-20by";
  std::uint32_t iter = 3, iter_dp = 2;
  Chave kek;
  Chave classe3 = chave_de(std::string(32, '\x33'));

  explicit KeybagDeTeste(std::string_view senha) {
    std::array<std::uint8_t, 32> primeira{};
    pbkdf2_sha256(senha, salt_dp, iter_dp, primeira);
    pbkdf2_sha1(std::string_view(reinterpret_cast<const char*>(primeira.data()), 32), salt, iter, kek.bytes);
  }
  std::string classe(std::uint32_t c, std::uint32_t wrap, const std::string& wpky) const {
    return rec("UUID", UUID) + rec("CLAS", be32(c)) + rec("WRAP", be32(wrap)) + rec("WPKY", wpky);
  }
  std::string cabeca() const {
    return rec("VERS", be32(3)) + rec("TYPE", be32(1)) + rec("UUID", UUID) + rec("WRAP", be32(2)) + rec("SALT", salt) +
           rec("ITER", be32(iter)) + rec("DPIC", be32(iter_dp)) + rec("DPSL", salt_dp);
  }
  std::string bytes() const {
    const std::string k3(reinterpret_cast<const char*>(classe3.data()), 32);
    return cabeca() + classe(3, 2, embrulhar(kek, k3)) + classe(11, 1, std::string(40, 'x'));
  }
};

TEST(Keybag, LeRegistrosEClasses) {
  struct Caso {
    const char* nome;
    std::string dados;
    std::optional<std::string> erro;  // Formato detail, or none
  };
  const std::string base = rec("SALT", "s") + rec("ITER", be32(1));
  const std::string uma_classe = rec("UUID", UUID) + rec("UUID", UUID) + rec("CLAS", be32(3));
  const Caso casos[] = {
      {"trailing bytes ignored", base + uma_classe + "1234567", std::nullopt},
      {"record reaching the end exactly", base + uma_classe + rec("ABCD", "xyz"), std::nullopt},
      {"one byte past the end", base + uma_classe + rec("ABCD", "xyz").substr(0, 10), "keybag cortado"},
      {"length past the end", base + uma_classe + "ABCD\xff\xff\xff\xff", "keybag cortado"},
      {"no salt", rec("ITER", be32(1)) + uma_classe, "keybag sem as chaves do backup"},
      {"empty salt", rec("SALT", "") + rec("ITER", be32(1)) + uma_classe, "keybag sem as chaves do backup"},
      {"ITER 0", rec("SALT", "s") + rec("ITER", be32(0)) + uma_classe, "keybag sem as chaves do backup"},
      {"no class entry", base + rec("UUID", UUID) + rec("CLAS", be32(3)), "keybag sem as chaves do backup"},
      {"class without CLAS", base + rec("UUID", UUID) + rec("UUID", UUID) + rec("WRAP", be32(2)),
       "keybag sem as chaves do backup"},
      {"ITER above 10,000,000", rec("SALT", "s") + rec("ITER", be32(10'000'001)) + uma_classe,
       "keybag com iterações demais"},
      {"ITER at the limit", rec("SALT", "s") + rec("ITER", be32(10'000'000)) + uma_classe, std::nullopt},
      {"DPIC above 100,000,000", base + rec("DPSL", "d") + rec("DPIC", be32(100'000'001)) + uma_classe,
       "keybag com iterações demais"},
      {"DPIC above the limit without DPSL (not used)", base + rec("DPIC", be32(100'000'001)) + uma_classe, std::nullopt},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    auto k = ler_keybag(c.dados);
    if (c.erro) {
      ASSERT_FALSE(k.ok());
      EXPECT_EQ(k.erro(), Erro(Erro::Formato{*c.erro}));
    } else {
      EXPECT_TRUE(k.ok());
    }
  }
}

TEST(Keybag, CamposPorPosicao) {
  // CLAS, WRAP and WPKY before the second UUID make no class; SALT and ITER after it count;
  // a later entry of the same class replaces the earlier; integers keep their last 4 bytes.
  const std::string dados = rec("UUID", UUID) + rec("CLAS", be32(7)) + rec("WRAP", be32(2)) + rec("WPKY", "antes") +
                            rec("UUID", UUID) + rec("CLAS", be32(3)) + rec("WRAP", be32(1)) + rec("WPKY", "primeira") +
                            rec("SALT", "depois") + rec("ITER", std::string("\x01\x00\x00\x00\x05", 5)) + rec("UUID", UUID) +
                            rec("CLAS", "") + rec("WPKY", "classe zero") + rec("UUID", UUID) + rec("CLAS", be32(3)) +
                            rec("WRAP", "\x02") + rec("WPKY", "segunda") + rec("DPSL", "dp");
  const auto k = ler_keybag(dados);
  ASSERT_TRUE(k.ok()) << texto(k.erro());
  EXPECT_EQ(k.valor().salt, "depois");
  EXPECT_EQ(k.valor().iteracoes, 5u);
  EXPECT_EQ(k.valor().salt_dp, "dp");
  EXPECT_FALSE(k.valor().iteracoes_dp.has_value());
  ASSERT_EQ(k.valor().classes.size(), 2u);
  EXPECT_EQ(k.valor().classes.at(0).embrulhada, "classe zero");
  EXPECT_EQ(k.valor().classes.at(3).embrulhada, "segunda");
  EXPECT_EQ(k.valor().classes.at(3).wrap, 2u);
  EXPECT_FALSE(k.valor().classes.contains(7));
}

TEST(Keybag, DestravaComASenhaCertaSoComElaEAbreChavesDeArquivo) {
  const KeybagDeTeste t("segredo");
  auto k = ler_keybag(t.bytes());
  ASSERT_TRUE(k.ok());
  Keybag certa = k.valor();
  ASSERT_TRUE(certa.destravar("segredo").ok());
  EXPECT_EQ(certa.classes.at(3).chave, t.classe3);
  EXPECT_FALSE(certa.classes.at(11).chave.has_value());  // WRAP 1: left alone

  for (const char* errada : {"Segredo", "", "   ", "segredo "}) {
    SCOPED_TRACE(errada);
    Keybag outra = k.valor();
    const auto r = outra.destravar(errada);
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.erro(), Erro(Erro::SenhaErrada{}));
  }

  // Without DPSL (or without DPIC) the password itself goes into the SHA-1 step.
  {
    KeybagDeTeste s("z");
    Chave kek;
    pbkdf2_sha1("z", s.salt, s.iter, kek.bytes);
    const std::string k3(reinterpret_cast<const char*>(s.classe3.data()), 32);
    const std::string sem_dp = rec("UUID", UUID) + rec("SALT", s.salt) + rec("ITER", be32(s.iter)) +
                               rec("DPIC", be32(5)) + s.classe(3, 2, embrulhar(kek, k3));
    auto kb = ler_keybag(sem_dp);
    ASSERT_TRUE(kb.ok());
    EXPECT_TRUE(kb.valor().destravar("z").ok());
  }
  // Nothing eligible (no WRAP 2, or a WPKY that is not 40 bytes): wrong whatever the password.
  {
    const std::string nada = t.cabeca() + t.classe(3, 1, std::string(40, 'a')) + t.classe(4, 2, std::string(32, 'a'));
    auto kb = ler_keybag(nada);
    ASSERT_TRUE(kb.ok());
    EXPECT_EQ(kb.valor().destravar("segredo").erro(), Erro(Erro::SenhaErrada{}));
  }

  // File keys: the class must be unwrapped, the wrapped key exactly 40 bytes.
  const Chave arquivo = chave_de(std::string(32, '\x5a'));
  const std::string embrulhada = embrulhar(t.classe3, std::string(32, '\x5a'));
  ASSERT_EQ(embrulhada.size(), 40u);
  struct Caso {
    const char* nome;
    std::string blob;
    std::optional<std::string> erro;
  };
  const Caso casos[] = {
      {"44 bytes open", le32(3) + embrulhada, std::nullopt},
      {"43 bytes", (le32(3) + embrulhada).substr(0, 43), "chave curta demais"},
      {"48 bytes", le32(3) + embrulhada + "abcd", "chave de arquivo que não abre"},
      {"a changed byte", le32(3) + embrulhada.substr(0, 39) + "?", "chave de arquivo que não abre"},
      {"class not in the keybag", le32(9) + embrulhada, "chave da classe 9 ausente"},
      {"class not unwrapped", le32(11) + embrulhada, "chave da classe 11 ausente"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    const auto r = chave_do_blob(certa, c.blob);
    if (c.erro) {
      ASSERT_FALSE(r.ok());
      EXPECT_EQ(r.erro(), Erro(Erro::Formato{*c.erro}));
    } else {
      ASSERT_TRUE(r.ok());
      EXPECT_EQ(r.valor(), arquivo);
    }
  }
  EXPECT_EQ(erro_sem_manifestkey(), Erro(Erro::Formato{"backup sem ManifestKey"}));
}

// Gives its bytes in pieces of a fixed size (the last piece may be shorter).
class LeitorEmPedacos final : public Leitor {
 public:
  LeitorEmPedacos(std::string dados, std::size_t pedaco) : dados_(std::move(dados)), pedaco_(pedaco) {}
  Resultado<std::size_t, ErroEs> ler(char* destino, std::size_t n) override {
    const std::size_t k = std::min({n, pedaco_, dados_.size() - pos_});
    std::memcpy(destino, dados_.data() + pos_, k);
    pos_ += k;
    return k;
  }

 private:
  std::string dados_;
  std::size_t pedaco_;
  std::size_t pos_ = 0;
};

using teste::EscritorMemoria;

class Decifrar : public teste::EmPtBr {};

TEST_F(Decifrar, PreenchimentoTamanhoEPedacos) {
  const Chave chave = chave_de("0123456789abcdef0123456789ABCDEF");
  const std::string corpo = "dezesseis bytes!" "mais dezesseis!!";
  struct Caso {
    const char* nome;
    std::string claro;  // whole blocks
    std::optional<std::uint64_t> tamanho;
    std::string esperado;
  };
  const Caso casos[] = {
      {"16 bytes of 16: the block goes", corpo + std::string(16, '\x10'), std::nullopt, corpo},
      {"03 03 03: 13 bytes of it", corpo + "thirteen byte" + "\x03\x03\x03", std::nullopt, corpo + "thirteen byte"},
      {"02 03: invalid, all 16", corpo + "fourteen bytes" + "\x02\x03", std::nullopt, corpo + "fourteen bytes\x02\x03"},
      {"last byte 0: all 16", corpo + std::string(16, '\0'), std::nullopt, corpo + std::string(16, '\0')},
      {"last byte 17: all 16", corpo + std::string(16, '\x11'), std::nullopt, corpo + std::string(16, '\x11')},
      {"size 20 of 32", corpo, 20, corpo.substr(0, 20)},
      {"size 0", corpo, 0, ""},
      {"size above the data: all of it", corpo + std::string(16, '\x10'), 1000, corpo + std::string(16, '\x10')},
      {"size 32, padding not looked at", corpo + std::string(16, '\x10'), 32, corpo},
  };
  for (const Caso& c : casos) {
    for (std::size_t pedaco : {std::size_t{1}, std::size_t{7}, std::size_t{16}, std::size_t{65536}}) {
      SCOPED_TRACE(std::string(c.nome) + ", pieces of " + std::to_string(pedaco));
      LeitorEmPedacos leitor(cifrar_cbc(chave, c.claro), pedaco);
      EscritorMemoria saida;
      const auto r = decifrar_cbc(chave, leitor, saida, c.tamanho);
      ASSERT_TRUE(r.ok()) << r.erro().texto();
      EXPECT_EQ(r.valor(), c.esperado.size());
      EXPECT_EQ(saida.bytes, c.esperado);
    }
  }
}

TEST_F(Decifrar, VazioBlocoIncompletoEEscritorQueFalha) {
  const Chave chave = chave_de(std::string(32, 'k'));
  {
    LeitorEmPedacos vazio("", 10);
    EscritorMemoria saida;
    const auto r = decifrar_cbc(chave, vazio, saida, std::nullopt);
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r.valor(), 0u);
  }
  {
    LeitorEmPedacos dezessete(std::string(17, 'a'), 5);
    EscritorMemoria saida;
    const auto r = decifrar_cbc(chave, dezessete, saida, std::nullopt);
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.erro().tipo(), TipoErroEs::DadosInvalidos);
    EXPECT_EQ(r.erro().texto(), "arquivo criptografado com tamanho que não fecha em blocos");
  }
  {
    LeitorEmPedacos grande(std::string(200000, 'a'), 65536);
    EscritorMemoria saida;
    saida.limite = 70000;
    const auto r = decifrar_cbc(chave, grande, saida, std::nullopt);
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.erro().texto(), "cheio");
    EXPECT_LE(saida.bytes.size(), 70000u);
  }
}

// The same bytes decrypted by the openssl command and by decifrar_cbc (with the size known, so
// no padding is looked at): identical output.
class DecifrarComOpenssl : public teste::PastaTemporaria {};

TEST_F(DecifrarComOpenssl, MesmaSaida) {
  ASSERT_TRUE(teste::instalado({"/usr/bin/openssl"}));
  std::mt19937 gerador(7);
  std::string cifrado(3 * 65536 + 48, '\0');
  for (char& c : cifrado) c = static_cast<char>(gerador());
  std::string chave_bytes(32, '\0');
  for (char& c : chave_bytes) c = static_cast<char>(gerador());
  const Chave chave = chave_de(chave_bytes);
  const auto entrada = pasta_ / "cifrado.bin";
  std::ofstream(entrada, std::ios::binary) << cifrado;
  const std::string comando = "/usr/bin/openssl enc -d -aes-256-cbc -nopad -K " + hex_minusculo(chave.bytes) +
                              " -iv 00000000000000000000000000000000 -in '" + entrada.string() + "'";
  FILE* p = ::popen(comando.c_str(), "re");
  ASSERT_NE(p, nullptr);
  std::string deles;
  char buf[65536];
  while (std::size_t k = std::fread(buf, 1, sizeof buf, p)) deles.append(buf, k);
  ASSERT_EQ(WEXITSTATUS(::pclose(p)), 0);

  LeitorEmPedacos leitor(cifrado, 10000);
  EscritorMemoria nosso;
  const auto r = decifrar_cbc(chave, leitor, nosso, cifrado.size());
  ASSERT_TRUE(r.ok());
  EXPECT_EQ(nosso.bytes.size(), cifrado.size());
  EXPECT_TRUE(nosso.bytes == deles);
}

}  // namespace
