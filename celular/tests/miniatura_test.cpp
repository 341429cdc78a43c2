#include "celular/src/analise/miniatura.hpp"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <future>
#include <map>
#include <mutex>
#include <random>
#include <set>
#include <stdexcept>
#include <thread>

#include "celular/src/analise/tarefa_analisar.hpp"
#include "celular/src/pasta/fonte_pasta.hpp"
#include "nucleo/tests/apoio/pasta_temporaria.hpp"

namespace {

using pelorin::Arquivo;
using pelorin::tarefa_miniatura;

// A source that serves bytes from memory, or pretends an item is larger than it said. An item
// of `presos` is held, as by a phone that stopped answering, until `solta` is ready; the hold
// asks the watch (vigiar) as a real source's waits do, and gives up with ECANCELED when it
// says stop.
class FonteFalsa : public pelorin::Fonte {
 public:
  pelorin::Resultado<std::uint64_t, pelorin::ErroEs> copiar(const Arquivo& a, pelorin::Escritor& destino) override {
    ++copias;
    if (presos.count(a.origem)) {
      ++dentro;
      while (solta.wait_for(std::chrono::milliseconds(10)) != std::future_status::ready)
        if (parar && parar()) return pelorin::ErroEs::do_sistema(ECANCELED);
    }
    auto it = bytes.find(a.origem);
    if (it == bytes.end()) return pelorin::ErroEs::do_sistema(2);
    for (std::size_t i = 0; i < it->second.size(); i += 65536) {
      auto r = destino.escrever_tudo(std::string_view(it->second).substr(i, 65536));
      if (!r.ok()) return std::move(r).erro();
    }
    return it->second.size();
  }
  void vigiar(pelorin::DeveParar p) override { parar = std::move(p); }
  std::map<std::string, std::string> bytes;
  std::atomic<int> copias = 0;
  std::set<std::string> presos;
  std::shared_future<void> solta;
  std::atomic<int> dentro = 0;  // copies that reached a hold
  pelorin::DeveParar parar;
};

Arquivo item(std::string nome, std::uint64_t tamanho, std::string origem = "") {
  Arquivo a;
  a.nome = std::move(nome);
  a.tamanho = tamanho;
  a.origem = origem.empty() ? a.nome : origem;
  return a;
}

class Miniatura : public ::testing::Test {
 protected:
  FonteFalsa& abrir(std::vector<Arquivo> itens) {
    auto fonte = std::make_unique<FonteFalsa>();
    FonteFalsa& ref = *fonte;
    pelorin::FonteAberta f;
    f.analise.arquivos = std::move(itens);
    f.fonte = std::move(fonte);
    EXPECT_TRUE(pelorin::guardar_fonte_aberta(*estado_.aberta, std::move(f)).ok());
    return ref;
  }
  std::optional<std::string> miniatura(std::uint64_t i) {
    auto r = tarefa_miniatura(estado_.aberta, i, nunca_);
    EXPECT_TRUE(r.ok());
    return r.ok() ? r.valor() : std::nullopt;
  }
  pelorin::Estado estado_;
  const std::atomic<bool> nunca_{false};
};

TEST_F(Miniatura, TiposEBase64) {
  auto& f = abrir({item("IMG.JPG", 100), item("vazio.png", 0), item("a.gif", 3), item("b.WebP", 2),
                   item("c.jpeg", 1)});
  f.bytes["IMG.JPG"] = std::string(100, '\xFF');
  f.bytes["vazio.png"] = "";
  f.bytes["a.gif"] = "GIF";
  f.bytes["b.WebP"] = "ab";
  f.bytes["c.jpeg"] = "z";
  const auto jpg = miniatura(0);
  ASSERT_TRUE(jpg.has_value());
  EXPECT_EQ(jpg->rfind("data:image/jpeg;base64,", 0), 0u);
  EXPECT_EQ(jpg->size(), std::string("data:image/jpeg;base64,").size() + 136);
  EXPECT_EQ(miniatura(1), "data:image/png;base64,");
  EXPECT_EQ(miniatura(2), "data:image/gif;base64,R0lG");
  EXPECT_EQ(miniatura(3), "data:image/webp;base64,YWI=");
  EXPECT_EQ(miniatura(4), "data:image/jpeg;base64,eg==");
}

TEST_F(Miniatura, SemImagem) {
  auto& f = abrir({item("foto.heic", 1), item("video.mp4", 1), item("sem_extensao", 1), item("foto.", 1),
                   item("sumiu.jpg", 5)});
  for (const char* n : {"foto.heic", "video.mp4", "sem_extensao", "foto."}) f.bytes[n] = "x";
  for (std::uint64_t i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(miniatura(i), std::nullopt);
  }
  EXPECT_EQ(f.copias, 0);                  // refused by name, never read
  EXPECT_EQ(miniatura(4), std::nullopt);   // the copy fails
  EXPECT_EQ(miniatura(5), std::nullopt);   // index equal to the number of items
  EXPECT_EQ(miniatura(UINT64_MAX), std::nullopt);
}

TEST_F(Miniatura, LimiteDeTamanho) {
  constexpr std::uint64_t LIMITE = 12582912;
  auto& f = abrir({item("exato.jpg", LIMITE), item("grande.jpg", LIMITE + 1),
                   item("mentiu.jpg", 10), item("mentiu_pouco.png", 1)});
  f.bytes["exato.jpg"] = std::string(LIMITE, 'a');
  f.bytes["grande.jpg"] = std::string(LIMITE + 1, 'a');
  f.bytes["mentiu.jpg"] = std::string(LIMITE + 1, 'b');  // recorded 10 bytes, delivers more than 12 MiB
  f.bytes["mentiu_pouco.png"] = "abc";                   // recorded 1 byte, delivers 3
  const auto exato = miniatura(0);
  ASSERT_TRUE(exato.has_value());
  EXPECT_EQ(exato->size(), std::string("data:image/jpeg;base64,").size() + LIMITE / 3 * 4);
  f.copias = 0;
  EXPECT_EQ(miniatura(1), std::nullopt);
  EXPECT_EQ(f.copias, 0);  // refused by its recorded size, before any byte is read
  EXPECT_EQ(miniatura(2), std::nullopt);
  EXPECT_EQ(miniatura(3), "data:image/png;base64,YWJj");
}

TEST_F(Miniatura, NadaAbertoETravaQuebrada) {
  EXPECT_EQ(miniatura(0), std::nullopt);
  estado_.aberta->quebrar();
  auto r = tarefa_miniatura(estado_.aberta, 0, nunca_);
  ASSERT_FALSE(r.ok());
  EXPECT_EQ(pelorin::erro_para_texto(r.erro()), "poisoned lock: another task failed inside");
}

// Two thumbnails of a source that holds its reads (a phone gone silent): the first reads,
// the second waits for it. Each job's own flag, and the source's closing, reach each of them
// where it stands, waiting or reading, within a slice; what is not stopped goes on.
TEST_F(Miniatura, ParaComSuaBandeiraOuAFonteFechada) {
  using namespace std::chrono_literals;
  using Saida = pelorin::Resultado<std::optional<std::string>, pelorin::TravaQuebrada>;
  struct Caso {
    const char* nome;
    bool primeira, segunda, fechar;  // what is raised: each job's flag, or the source closed
  };
  const Caso casos[] = {
      {"both cancelled", true, true, false},
      {"the source closed", false, false, true},
      {"only the one reading", true, false, false},
      {"only the one waiting", false, true, false},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    std::promise<void> solta;
    auto& f = abrir({item("a.jpg", 1), item("b.jpg", 1)});
    f.bytes = {{"a.jpg", "a"}, {"b.jpg", "b"}};
    f.presos = {"a.jpg", "b.jpg"};
    f.solta = solta.get_future().share();
    const auto fonte_viva = estado_.aberta->compartilhar().valor();  // `f` outlives a closing
    std::atomic<bool> primeira{false}, segunda{false};
    auto a = std::async(std::launch::async, [&]() -> Saida { return tarefa_miniatura(estado_.aberta, 0, primeira); });
    for (int i = 0; i < 6000 && f.dentro == 0; ++i) std::this_thread::sleep_for(10ms);
    ASSERT_EQ(f.dentro, 1);
    auto b = std::async(std::launch::async, [&]() -> Saida { return tarefa_miniatura(estado_.aberta, 1, segunda); });
    std::this_thread::sleep_for(300ms);  // b waits for a's reading
    EXPECT_EQ(f.dentro, 1);
    primeira = c.primeira;
    segunda = c.segunda;
    if (c.fechar) {
      ASSERT_TRUE(estado_.aberta->trocar(nullptr).ok());
    }
    // What is stopped answers none at once, whatever holds the source; what is not stays.
    auto parada = [](std::future<Saida>& x, const char* qual) {
      if (x.wait_for(30s) != std::future_status::ready) {
        ADD_FAILURE() << qual << " did not stop";
        return;
      }
      EXPECT_EQ(x.get().valor(), std::nullopt) << qual;
    };
    if (c.primeira || c.fechar) parada(a, "the one reading");
    if (c.segunda || c.fechar) parada(b, "the one waiting");
    if (!c.primeira && !c.fechar) {
      EXPECT_EQ(a.wait_for(300ms), std::future_status::timeout);
    }
    if (!c.segunda && !c.fechar) {
      EXPECT_EQ(b.wait_for(300ms), std::future_status::timeout);
    }
    solta.set_value();
    if (a.valid()) {
      EXPECT_EQ(a.get().valor(), "data:image/jpeg;base64,YQ==");
    }
    if (b.valid()) {
      EXPECT_EQ(b.get().valor(), "data:image/jpeg;base64,Yg==");
    }
    EXPECT_FALSE(f.parar) << "the watch outlived the reading";
  }
}

// A thumbnail that fails inside its reading (an exception) leaves the source broken: it may
// stand half-changed, so every later user of the open source gives up.
TEST_F(Miniatura, ExcecaoNaLeituraQuebraAFonte) {
  class Lanca : public pelorin::Fonte {
    pelorin::Resultado<std::uint64_t, pelorin::ErroEs> copiar(const Arquivo&, pelorin::Escritor&) override {
      throw std::runtime_error("sem memoria");
    }
  };
  pelorin::FonteAberta f;
  f.analise.arquivos = {item("a.jpg", 1)};
  f.fonte = std::make_unique<Lanca>();
  ASSERT_TRUE(pelorin::guardar_fonte_aberta(*estado_.aberta, std::move(f)).ok());
  EXPECT_THROW((void)tarefa_miniatura(estado_.aberta, 0, nunca_), std::runtime_error);
  EXPECT_TRUE(estado_.aberta->quebrada());
  EXPECT_FALSE(tarefa_miniatura(estado_.aberta, 0, nunca_).ok());
  EXPECT_FALSE(estado_.aberta->trocar(nullptr).ok());
}

class MiniaturaDePasta : public pelorin::teste::PastaTemporaria {};

TEST_F(MiniaturaDePasta, ArquivoApagadoDepoisDaAnalise) {
  const auto caminho = (pasta_ / "a.png").string();
  std::ofstream(caminho) << "png";
  pelorin::Estado estado;
  {
    pelorin::FonteAberta f;
    f.analise.arquivos.push_back(item("a.png", 3, caminho));
    f.fonte = std::make_unique<pelorin::FontePasta>(pasta_.string() + "/");
    ASSERT_TRUE(pelorin::guardar_fonte_aberta(*estado.aberta, std::move(f)).ok());
  }
  const std::atomic<bool> nunca{false};
  EXPECT_EQ(tarefa_miniatura(estado.aberta, 0, nunca).valor(), "data:image/png;base64,cG5n");
  std::filesystem::remove(caminho);
  EXPECT_EQ(tarefa_miniatura(estado.aberta, 0, nunca).valor(), std::nullopt);
}

TEST(Base64, VetoresDaRfc4648) {
  const std::pair<const char*, const char*> casos[] = {
      {"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="},
      {"foobar", "Zm9vYmFy"},
  };
  for (const auto& [entrada, saida] : casos) EXPECT_EQ(pelorin::base64(entrada), saida);
}

// The memory kept between thumbnails: lent to one call at a time, the smallest that fits, at
// most two buffers, none for small answers, and a huge one let go once only small ones follow.
TEST(MemoriaDeMiniaturas, EmprestaUmaVezEGuardaPouco) {
  constexpr std::size_t MB = 1 << 20;
  pelorin::MemoriaDeMiniaturas m;
  std::string a = m.tomar(MB);
  EXPECT_EQ(a.size(), MB);
  const char* memoria_a = a.data();
  m.devolver(std::move(a));
  EXPECT_EQ(m.guardados(), 1u);
  std::string de_novo = m.tomar(MB - 10);  // the same memory, lent again
  EXPECT_EQ(de_novo.data(), memoria_a);
  EXPECT_EQ(de_novo.size(), MB - 10);
  EXPECT_EQ(m.guardados(), 0u);
  const std::string outra = m.tomar(MB);  // never the memory another call holds
  EXPECT_NE(outra.data(), memoria_a);

  // Small answers are not kept.
  std::string pequena = m.tomar(1000);
  m.devolver(std::move(pequena));
  EXPECT_EQ(m.guardados(), 0u);

  // Two at most: the smallest gives way; a call gets the smallest that fits.
  std::string b1 = m.tomar(MB), b2 = m.tomar(2 * MB), b3 = m.tomar(3 * MB);
  const char* memoria_2 = b2.data();
  const char* memoria_3 = b3.data();
  for (std::string* b : {&b1, &b2, &b3}) m.devolver(std::move(*b));
  EXPECT_EQ(m.guardados(), 2u);
  std::string c2 = m.tomar(2 * MB - 1);
  EXPECT_EQ(c2.data(), memoria_2);
  std::string c3 = m.tomar(2 * MB + 1);
  EXPECT_EQ(c3.data(), memoria_3);
  m.devolver(std::move(c2));
  m.devolver(std::move(c3));

  // After a huge picture, small ones use its memory for a while; after RECENTES of them it is
  // let go, and only memory of their size is kept.
  std::string enorme = m.tomar(16 * MB);
  m.devolver(std::move(enorme));
  for (std::size_t i = 0; i < pelorin::MemoriaDeMiniaturas::RECENTES; ++i) m.devolver(m.tomar(MB / 2));
  std::string pequenas[2] = {m.tomar(MB / 2), m.tomar(MB / 2)};
  for (const std::string& p : pequenas) EXPECT_LT(p.capacity(), MB) << "a kept buffer of " << p.capacity();
  for (std::string& p : pequenas) m.devolver(std::move(p));
  EXPECT_EQ(m.guardados(), 2u);

  // Memory larger than any answer is not kept.
  m.devolver(std::string(pelorin::LIMITE_MINIATURA * 2, 'x'));
  std::string depois = m.tomar(MB / 2);
  EXPECT_LT(depois.capacity(), MB);
}

// Calls from many threads at once: each writes its own mark over all of its buffer and finds
// it whole afterwards, so no memory is ever lent to two calls.
TEST(MemoriaDeMiniaturas, NuncaDuasChamadasNaMesmaMemoria) {
  pelorin::MemoriaDeMiniaturas m;
  std::mutex trava;
  std::set<const char*> emprestadas;
  std::string falhas;
  auto trabalhar = [&](int marca) {
    std::mt19937 g(static_cast<unsigned>(marca));
    for (int i = 0; i < 150; ++i) {
      std::string b = m.tomar(pelorin::MemoriaDeMiniaturas::MINIMO + g() % (1 << 20));
      {
        std::lock_guard t(trava);
        if (!emprestadas.insert(b.data()).second) falhas += "lent twice; ";
      }
      std::fill(b.begin(), b.end(), static_cast<char>(marca));
      std::this_thread::yield();
      const bool inteira = std::all_of(b.begin(), b.end(), [marca](char c) { return c == static_cast<char>(marca); });
      {
        std::lock_guard t(trava);
        if (!inteira) falhas += "written by another call; ";
        emprestadas.erase(b.data());
      }
      m.devolver(std::move(b));
    }
  };
  std::vector<std::thread> fios;
  for (int i = 1; i <= 8; ++i) fios.emplace_back(trabalhar, i);
  for (auto& f : fios) f.join();
  EXPECT_EQ(falhas, "");
  EXPECT_LE(m.guardados(), pelorin::MemoriaDeMiniaturas::MANTIDOS);
}

}  // namespace
