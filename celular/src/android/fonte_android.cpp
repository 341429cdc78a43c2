#include "celular/src/android/fonte_android.hpp"

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <memory>

#include "celular/src/android/conteudo/numeros.hpp"
#include "celular/src/android/presenca.hpp"
#include "nucleo/src/texto/ascii.hpp"
#include "nucleo/src/texto/utf8.hpp"

namespace pelorin {
namespace {

constexpr std::size_t PEDACO = 65536;

}  // namespace

std::string aspas_do_shell(std::string_view caminho) {
  std::string s = "'";
  for (char c : caminho) {
    if (c == '\'') s += "'\\''";
    else s += c;
  }
  return s + "'";
}

std::optional<std::string> hash_da_saida(std::string_view saida) {
  // The first word, words being separated by Unicode white space.
  std::size_t pos = 0;
  std::size_t inicio = std::string_view::npos, fim = saida.size();
  while (pos < saida.size()) {
    const std::size_t antes = pos;
    const char32_t c = ler_codigo(saida, pos);
    if (e_espaco_unicode(c)) {
      if (inicio != std::string_view::npos) {
        fim = antes;
        break;
      }
    } else if (inicio == std::string_view::npos) {
      inicio = antes;
    }
  }
  if (inicio == std::string_view::npos) return std::nullopt;
  std::string palavra(saida.substr(inicio, fim - inicio));
  if (palavra.size() != 64) return std::nullopt;
  for (char& c : palavra) {
    c = minuscula_ascii(c);
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return std::nullopt;
  }
  return palavra;
}

std::optional<std::uint64_t> tamanho_da_saida(std::string_view saida) {
  const std::string_view v = aparar(saida);
  if (v.starts_with('+')) return std::nullopt;
  return ler_natural(v);
}

bool tamanho_cabe_na_listagem(std::uint64_t real, std::uint64_t listado) {
  return real >= listado && (real & 0xFFFFFFFFu) == (listado & 0xFFFFFFFFu);
}

namespace {

ErroEs erro_origem_mudou() { return ErroEs::de_tipo(TipoErroEs::OrigemMudou); }

}  // namespace

std::optional<std::uint64_t> FonteAndroid::tamanho_real(const Arquivo& arquivo) {
  auto saida = adb_executar(endereco_, serial_, "stat -c %s " + aspas_do_shell(arquivo.origem), parar_);
  if (!saida.ok()) return std::nullopt;
  return tamanho_da_saida(saida.valor());
}

Resultado<std::uint64_t, ErroEs> FonteAndroid::receber(SessaoSync& sessao, const Arquivo& arquivo, Escritor& destino) {
  TENTAR(sessao.pedir(SYNC_RECV, arquivo.origem));
  auto pedaco = std::make_unique<char[]>(PEDACO);
  std::uint64_t total = 0;
  std::uint64_t limite = arquivo.tamanho;
  bool perguntou = false;  // the real size was asked for
  // Only the file's bytes are progress: the replies around them (a DATA block of length 0
  // among them) must bring the next byte within the read time-out of the last one.
  const auto prazo_do_proximo_byte = [&] { sessao.prazo(std::chrono::steady_clock::now() + endereco_.tempo_leitura); };
  prazo_do_proximo_byte();
  for (;;) {
    if (deve_parar()) return ErroEs::do_sistema(ECANCELED);
    const IdSync id = TENTAR(sessao.ler_id());
    if (id == SYNC_DATA) {
      std::uint32_t n = TENTAR(sessao.ler_u32());
      if (n == 0) continue;
      if (n > limite - total) {
        // Past the listed size: a file of 4 GiB or more, listed by its low 32 bits, or a
        // phone whose stream does not end where its listing said.
        if (perguntou) return erro_origem_mudou();
        perguntou = true;
        const auto real = tamanho_real(arquivo);
        if (deve_parar()) return ErroEs::do_sistema(ECANCELED);
        if (!real || !tamanho_cabe_na_listagem(*real, arquivo.tamanho) || n > *real - total) return erro_origem_mudou();
        limite = *real;
      }
      sessao.prazo(std::nullopt);  // within the block, the read time-out alone
      while (n > 0) {
        const std::size_t k = std::min<std::size_t>(n, PEDACO);
        TENTAR(sessao.ler_exato(pedaco.get(), k));
        TENTAR(destino.escrever_tudo(std::string_view(pedaco.get(), k)));
        total += k;
        n -= static_cast<std::uint32_t>(k);
        if (n > 0 && deve_parar()) return ErroEs::do_sistema(ECANCELED);
      }
      prazo_do_proximo_byte();
    } else if (id == SYNC_DONE) {
      TENTAR(sessao.pular(4));
      if (total != limite) return erro_origem_mudou();  // the stream ended short of the size
      return total;
    } else if (id == SYNC_FAIL) {
      return sessao.ler_falha();
    } else {
      return erro_resposta_inesperada();
    }
  }
}

void FonteAndroid::comecar_trabalho() {
  // A connection kept from the job before may have died with the phone's going (unplugged and
  // plugged in again meanwhile): this job opens its own.
  sessao_.reset();
  presenca_.recomecar();
  hash_calado_ = false;
}

ErroEs FonteAndroid::perdida(ErroEs falha) {
  if (!tempo_esgotado(falha)) return falha;
  // No byte in time: this file is stuck on the phone (a storage that hangs there), or the
  // phone is gone. The presence asks it on a new connection, unless too many copies in a row
  // went unanswered.
  const bool fora = presenca_.falhou(falha);
  if (deve_parar()) return ErroEs::do_sistema(ECANCELED);
  if (fora) return erro_do_celular_fora(*presenca_.fora());
  return erro_pedido_calado();
}

Resultado<std::uint64_t, ErroEs> FonteAndroid::copiar(const Arquivo& arquivo, Escritor& destino) {
  if (!presenca_.conferir()) return erro_do_celular_fora(*presenca_.fora());
  if (!sessao_) {
    auto aberta = SessaoSync::abrir(endereco_, serial_, parar_);
    if (!aberta.ok()) return perdida(std::move(aberta).erro());
    sessao_.emplace(std::move(aberta).valor());
  }
  sessao_->vigiar(parar_);
  auto r = receber(*sessao_, arquivo, destino);
  if (r.ok()) {
    sessao_->prazo(std::nullopt);
    presenca_.respondeu();
    return r;
  }
  sessao_.reset();  // QUIT and close: the stream may stand inside a reply
  return perdida(std::move(r).erro());
}

std::optional<std::string> FonteAndroid::sha256_na_origem(const Arquivo& arquivo) {
  if (!tem_sha256sum_ || hash_calado_ || presenca_.fora()) return std::nullopt;
  auto saida = adb_executar(endereco_, serial_, "sha256sum " + aspas_do_shell(arquivo.origem), parar_);
  if (!saida.ok()) {
    // A phone whose hashing never answers would cost every later file the whole read
    // time-out: it is not asked again in this job, and each copy is still checked against
    // its own bytes.
    if (tempo_esgotado(saida.erro())) hash_calado_ = true;
    return std::nullopt;
  }
  return hash_da_saida(saida.valor());
}

}  // namespace pelorin
