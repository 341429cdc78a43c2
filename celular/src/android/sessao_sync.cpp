#include "celular/src/android/sessao_sync.hpp"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "nucleo/src/idioma/traduzir.hpp"
#include "nucleo/src/texto/utf8.hpp"

namespace pelorin {
namespace {

constexpr std::size_t TAMANHO_BUFFER = 65536;

void por_u32(char* p, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

}  // namespace

SessaoSync::SessaoSync(ConexaoAdb c) : conexao_(std::move(c)), buffer_(new char[TAMANHO_BUFFER]) {}

SessaoSync& SessaoSync::operator=(SessaoSync&& o) noexcept {
  if (this != &o) {
    encerrar();
    conexao_ = std::move(o.conexao_);
    buffer_ = std::move(o.buffer_);
    inicio_ = std::exchange(o.inicio_, 0);
    fim_ = std::exchange(o.fim_, 0);
    prazo_ = std::exchange(o.prazo_, std::nullopt);
  }
  return *this;
}

Resultado<SessaoSync, ErroEs> SessaoSync::abrir(const EnderecoAdb& endereco, std::string_view serial,
                                                DeveParar parar) {
  ConexaoAdb c = TENTAR(adb_conectar_aparelho(endereco, serial, std::move(parar)));
  TENTAR(adb_pedir(c, "sync:"));
  return SessaoSync(std::move(c));
}

Resultado<void, ErroEs> SessaoSync::pedir(const IdSync& id, std::string_view caminho) {
  std::string pedido(8 + caminho.size(), '\0');
  std::memcpy(pedido.data(), id.data(), 4);
  por_u32(pedido.data() + 4, static_cast<std::uint32_t>(caminho.size()));
  std::memcpy(pedido.data() + 8, caminho.data(), caminho.size());
  return conexao_.enviar(pedido);
}

Resultado<void, ErroEs> SessaoSync::ler_exato(void* destino, std::size_t n) {
  auto* p = static_cast<char*>(destino);
  while (n > 0) {
    if (inicio_ < fim_) {
      const std::size_t k = std::min(n, fim_ - inicio_);
      std::memcpy(p, buffer_.get() + inicio_, k);
      inicio_ += k;
      p += k;
      n -= k;
      continue;
    }
    // Large reads go straight to the caller; small ones fill the buffer, keeping what follows.
    const bool direto = n >= TAMANHO_BUFFER;
    const std::size_t r = TENTAR(ler(direto ? p : buffer_.get(), direto ? n : TAMANHO_BUFFER));
    if (r == 0) return ErroEs::de_tipo(TipoErroEs::FimInesperado);
    if (direto) {
      p += r;
      n -= r;
    } else {
      inicio_ = 0;
      fim_ = r;
    }
  }
  return {};
}

Resultado<std::size_t, ErroEs> SessaoSync::ler(void* destino, std::size_t n) {
  auto r = conexao_.ler(destino, n, prazo_);
  if (!r.ok() && r.erro().codigo_do_sistema() == ETIME) return ErroEs::do_sistema(ETIMEDOUT);
  return r;
}

Resultado<void, ErroEs> SessaoSync::pular(std::size_t n) {
  char lixo[256];
  while (n > 0) {
    const std::size_t k = std::min(n, sizeof lixo);
    TENTAR(ler_exato(lixo, k));
    n -= k;
  }
  return {};
}

Resultado<IdSync, ErroEs> SessaoSync::ler_id() {
  IdSync id;
  TENTAR(ler_exato(id.data(), 4));
  return id;
}

Resultado<std::uint32_t, ErroEs> SessaoSync::ler_u32() {
  unsigned char b[4];
  TENTAR(ler_exato(b, 4));
  return static_cast<std::uint32_t>(b[0]) | static_cast<std::uint32_t>(b[1]) << 8 |
         static_cast<std::uint32_t>(b[2]) << 16 | static_cast<std::uint32_t>(b[3]) << 24;
}

ErroEs SessaoSync::ler_falha() {
  auto n = ler_u32();
  if (!n.ok()) return std::move(n).erro();
  if (n.valor() > MAIOR_TEXTO_SYNC) return erro_resposta_invalida();
  std::string mensagem(n.valor(), '\0');
  if (!ler_exato(mensagem.data(), mensagem.size()).ok())
    return ErroEs::de_texto(TipoErroEs::Outro, traduzir("adb-recusou"));
  return ErroEs::de_texto(TipoErroEs::Outro, utf8_com_substituicao(mensagem));
}

void SessaoSync::encerrar() noexcept {
  if (!conexao_.aberta()) return;
  static constexpr char QUIT[8] = {'Q', 'U', 'I', 'T', 0, 0, 0, 0};
  (void)conexao_.enviar(std::string_view(QUIT, 8));
  conexao_.fechar();
  inicio_ = fim_ = 0;
}

Resultado<void, ErroEs> celular_responde(const EnderecoAdb& endereco, std::string_view serial, DeveParar parar) {
  const EnderecoAdb curto = endereco.da_sonda();
  const auto prazo = std::chrono::steady_clock::now() + curto.tempo_leitura;
  SessaoSync sessao = TENTAR(SessaoSync::abrir(curto, serial, std::move(parar)));
  sessao.prazo(prazo);
  TENTAR(sessao.pedir(SYNC_STAT, "/"));
  if (TENTAR(sessao.ler_id()) != SYNC_STAT) return erro_resposta_inesperada();
  TENTAR(sessao.pular(12));
  return {};
}

}  // namespace pelorin
