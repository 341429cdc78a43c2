/*
 * Runs the work beside a copy on three single-thread queues: hashing the written blocks, reading
 * parts back and flushing early. Blocks circulate: bloco hands one out, resumir passes it to the
 * hashing queue, and the task there gives it back through devolver, which wakes a waiting bloco. A
 * digest is ready only after its terminar, which has to be queued after the last resumir of the
 * same copy.
 */
#include "celular/src/salvar/ajuda_da_copia.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>

namespace pelorin {

namespace {
constexpr std::size_t TAMANHO_DA_LEITURA = std::size_t{4} << 20;
}

FilaDeTrabalho::FilaDeTrabalho(const IniciarFio& iniciar) {
  auto fio = iniciar([this] { trabalhar(); });
  if (fio) thread_ = std::move(fio).valor();
}

FilaDeTrabalho::~FilaDeTrabalho() {
  {
    std::lock_guard t(m_);
    parar_ = true;
  }
  tem_trabalho_.notify_one();
  if (thread_.joinable()) thread_.join();
}

void FilaDeTrabalho::enviar(std::function<void()> tarefa) {
  // thread_ is set only in the constructor, so it can be tested here without the lock.
  if (!thread_.joinable()) {
    tarefa();
    return;
  }
  {
    std::lock_guard t(m_);
    fila_.push_back(std::move(tarefa));
  }
  tem_trabalho_.notify_one();
}

void FilaDeTrabalho::trabalhar() {
  for (;;) {
    std::function<void()> tarefa;
    {
      std::unique_lock t(m_);
      // Tasks still waiting are run even after the stop was asked.
      tem_trabalho_.wait(t, [&] { return parar_ || !fila_.empty(); });
      if (fila_.empty()) return;
      tarefa = std::move(fila_.front());
      fila_.pop_front();
    }
    // Run with the lock released, so that enviar can queue more tasks meanwhile.
    tarefa();
  }
}

void ResumoEmCurso::terminar() {
  std::string digest = hex_minusculo(hash_.terminar());
  {
    std::lock_guard t(m_);
    digest_ = std::move(digest);
  }
  pronto_.notify_all();
}

std::string ResumoEmCurso::esperar() {
  std::unique_lock t(m_);
  pronto_.wait(t, [&] { return digest_.has_value(); });
  return *digest_;
}

bool ReleituraEmCurso::ler_ate(std::uint64_t fim, std::vector<char>& buffer) {
  if (falhou_) return false;
  if (!leitura_) {
    auto fd = Descritor::abrir(caminho_.c_str(), O_RDONLY);
    if (!fd) return false;
    leitura_ = std::move(fd).valor();
  }
  while (lido_ < fim) {
    const auto n = std::min<std::uint64_t>(buffer.size(), fim - lido_);
    const auto r = leitura_.ler_em(buffer.data(), static_cast<std::size_t>(n), static_cast<off_t>(lido_));
    if (!r) return false;
    // Reading 0 bytes is a success only when the end was asked for (UINT64_MAX); inside a bounded
    // part it means the file is shorter than the part, which is a failure.
    if (r.valor() == 0) return fim == UINT64_MAX;  // the end of the file
    hash_.atualizar(buffer.data(), r.valor());
    lido_ += r.valor();
  }
  return true;
}

void ReleituraEmCurso::parte_enviada() {
  std::lock_guard t(m_);
  ++pendentes_;
}

// A failure sticks: later parts are skipped and terminar answers none. pendentes_ goes down in
// every case, since terminar would otherwise wait forever.
void ReleituraEmCurso::ler_parte(std::uint64_t inicio, std::uint64_t n, std::vector<char>& buffer) {
  // Parts come in order, each right after the one before; whatever is not read here is read
  // by terminar.
  if (!falhou_ && inicio == lido_ && !ler_ate(inicio + n, buffer)) falhou_ = true;
  {
    std::lock_guard t(m_);
    --pendentes_;
  }
  partes_lidas_.notify_all();
}

std::optional<std::string> ReleituraEmCurso::terminar(std::vector<char>& buffer) {
  {
    // Seeing pendentes_ at 0 under the mutex also makes the reading thread's changes to lido_,
    // hash_ and falhou_ visible here, so the rest is read without the lock.
    std::unique_lock t(m_);
    partes_lidas_.wait(t, [&] { return pendentes_ == 0; });
  }
  if (!ler_ate(UINT64_MAX, buffer)) return std::nullopt;
  return hex_minusculo(hash_.terminar());
}

AjudaDaCopia::AjudaDaCopia(const IniciarFio& iniciar)
    : releitor_(iniciar), resumidor_(iniciar), descarregador_(iniciar) {}

AjudaDaCopia::~AjudaDaCopia() = default;

std::unique_ptr<char[]> AjudaDaCopia::bloco() {
  std::unique_lock t(m_);
  // Blocks are made on demand, 8 of 1 MiB at most. criados_ goes up before the lock is released,
  // so the limit holds while the allocation runs outside it.
  if (livres_.empty() && criados_ < BLOCOS) {
    ++criados_;
    t.unlock();
    return std::make_unique_for_overwrite<char[]>(TAMANHO_DO_BLOCO);
  }
  livre_.wait(t, [&] { return !livres_.empty(); });
  auto b = std::move(livres_.back());
  livres_.pop_back();
  return b;
}

void AjudaDaCopia::devolver(std::unique_ptr<char[]> bloco) {
  {
    std::lock_guard t(m_);
    livres_.push_back(std::move(bloco));
  }
  livre_.notify_one();
}

void AjudaDaCopia::resumir(std::shared_ptr<ResumoEmCurso> resumo, std::unique_ptr<char[]> bloco, std::size_t n) {
  // std::function needs a copyable callable: the block travels in a shared holder.
  auto b = std::make_shared<std::unique_ptr<char[]>>(std::move(bloco));
  resumidor_.enviar([this, resumo = std::move(resumo), b, n] {
    resumo->atualizar(b->get(), n);
    devolver(std::move(*b));
  });
}

void AjudaDaCopia::terminar(std::shared_ptr<ResumoEmCurso> resumo) {
  resumidor_.enviar([resumo = std::move(resumo)] { resumo->terminar(); });
}

void AjudaDaCopia::reler(std::shared_ptr<ReleituraEmCurso> releitura, std::uint64_t inicio, std::uint64_t n) {
  // Counted before the task is queued; otherwise terminar could find 0 and read the file while
  // this part still waits its turn.
  releitura->parte_enviada();
  releitor_.enviar([this, releitura = std::move(releitura), inicio, n] {
    if (buffer_de_releitura_.empty()) buffer_de_releitura_.resize(TAMANHO_DA_LEITURA);
    releitura->ler_parte(inicio, n, buffer_de_releitura_);
  });
}

bool AjudaDaCopia::adiantar_descarga(const std::filesystem::path& caminho,
                                     const std::shared_ptr<std::atomic<bool>>& em_curso) {
  // The exchange tests and claims the flag in one step. The task clears it even when the file
  // cannot be opened, so a later call can ask again.
  if (em_curso->exchange(true)) return false;
  descarregador_.enviar([caminho, em_curso] {
    if (auto fd = Descritor::abrir(caminho.c_str(), O_RDONLY)) (void)::fdatasync(fd.valor().get());
    em_curso->store(false);
  });
  return true;
}

}  // namespace pelorin
