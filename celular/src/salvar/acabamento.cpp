#include "celular/src/salvar/acabamento.hpp"

#include <sys/stat.h>

#include <filesystem>

#include "celular/src/salvar/copia_conferida.hpp"

namespace pelorin {
namespace {

// The buffer through which a written file is read back.
constexpr std::size_t TAMANHO_DA_RELEITURA = std::size_t{4} << 20;
// Copies finished at the same time: enough for the file system to group their flushes.
constexpr std::size_t FIOS_DE_ACABAMENTO = 8;
// Copies written but not yet applied, at most (each holds an open file).
constexpr std::size_t JANELA_DE_COPIAS = 32;

}  // namespace

void acabar(Acabamento& a, std::vector<char>& buffer) {
  if (a.data && *a.data > 0) {
    // The item's date as the modification time; the access time is left alone. A failure
    // (or a date the file system cannot hold) leaves the time of writing.
    const timespec tempos[2] = {{0, UTIME_OMIT}, {static_cast<time_t>(*a.data), 0}};
    (void)::futimens(a.arquivo.fd().get(), tempos);
  }
  if (auto r = a.arquivo.sincronizar(); !r) a.falha = std::move(r).erro();
  if (auto r = a.arquivo.fechar(); !r && !a.falha) a.falha = std::move(r).erro();
  if (!a.falha) a.relido = a.releitura ? a.releitura->terminar(buffer) : sha256_do_arquivo(a.arquivo.caminho(), buffer);
}

CopiasEmAcabamento::~CopiasEmAcabamento() {
  for (Pronta& p : pendentes_) {
    acabadores_->esperar(*p.acabamento);
    if (p.acabamento->falha) {
      std::error_code ec;
      std::filesystem::remove(p.acabamento->arquivo.caminho(), ec);
    }
  }
}

void CopiasEmAcabamento::enviar(ArquivoNovo arquivo, Data data, CopiaPendente copia) {
  if (!acabadores_) acabadores_ = std::make_unique<Acabadores>(FIOS_DE_ACABAMENTO);
  auto acabamento = acabadores_->enviar(std::move(arquivo), data, copia.releitura);
  pendentes_.push_back({std::move(copia), std::move(acabamento)});
}

bool CopiasEmAcabamento::cheia() const noexcept { return pendentes_.size() > JANELA_DE_COPIAS; }

CopiasEmAcabamento::Pronta CopiasEmAcabamento::proxima() {
  Pronta p = std::move(pendentes_.front());
  pendentes_.pop_front();
  acabadores_->esperar(*p.acabamento);
  return p;
}

Acabadores::Acabadores(std::size_t fios, IniciarFio iniciar)
    : fios_(fios == 0 ? 1 : fios), iniciar_(std::move(iniciar)) {}

Acabadores::~Acabadores() {
  {
    std::lock_guard t(m_);
    parar_ = true;
  }
  tem_trabalho_.notify_all();
  for (std::thread& th : threads_) th.join();
}

std::shared_ptr<Acabamento> Acabadores::enviar(ArquivoNovo arquivo, Data data,
                                               std::shared_ptr<ReleituraEmCurso> releitura) {
  auto a = std::make_shared<Acabamento>(Acabamento{std::move(arquivo), data, std::move(releitura), {}, {}, false});
  bool sem_fios = false;
  {
    std::lock_guard t(m_);
    // Threads start with the first jobs, up to the pool's size.
    if (threads_.size() < fios_) {
      auto fio = iniciar_([this] { trabalhar(); });
      if (fio) threads_.push_back(std::move(fio).valor());
      else fios_ = threads_.size();  // refused: make do with those there are
    }
    sem_fios = threads_.empty();
    if (!sem_fios) fila_.push_back(a);
  }
  if (sem_fios) {
    if (buffer_do_chamador_.empty()) buffer_do_chamador_.resize(TAMANHO_DA_RELEITURA);
    acabar(*a, buffer_do_chamador_);
    std::lock_guard t(m_);
    a->feito = true;
    return a;
  }
  tem_trabalho_.notify_one();
  return a;
}

void Acabadores::esperar(const Acabamento& a) {
  std::unique_lock t(m_);
  terminou_.wait(t, [&] { return a.feito; });
}

void Acabadores::trabalhar() {
  std::vector<char> buffer(TAMANHO_DA_RELEITURA);
  for (;;) {
    std::shared_ptr<Acabamento> a;
    {
      std::unique_lock t(m_);
      // Jobs still queued are finished even after the stop was asked.
      tem_trabalho_.wait(t, [&] { return parar_ || !fila_.empty(); });
      if (fila_.empty()) return;
      a = std::move(fila_.front());
      fila_.pop_front();
    }
    acabar(*a, buffer);
    {
      std::lock_guard t(m_);
      a->feito = true;
    }
    terminou_.notify_all();
  }
}

}  // namespace pelorin
