// The open source as the commands share it: its analysis, never changed once stored, which
// the preview reads without waiting on anything; and its Fonte, read by one job at a time (a
// thumbnail, a save) under a lock of its own, never under the slot's.
#pragma once

#include <atomic>
#include <chrono>
#include <memory>
#include <optional>
#include <utility>

#include "celular/src/comum/entradas_por_categoria.hpp"
#include "celular/src/comum/fonte.hpp"
#include "celular/src/estado/trava_marcada.hpp"
#include "celular/src/progresso/progresso.hpp"

namespace pelorin {

// Invariants:
//  1. the analysis and its entries never change after construction;
//  2. at most one Leitura of a source exists at a time, so the Fonte's operations never
//     overlap; while it lives the Fonte asks its watch (Fonte::vigiar) whether to stop;
//  3. once closed, a source stays closed;
//  4. the Fonte is destroyed with the last share of the source (its temporary files deleted,
//     its connection closed), on the thread of whoever lets that share go.
class FonteCompartilhada {
 public:
  // How often a job waiting for another's reading asks whether to stop: the slice in which
  // the Android source's own waits ask.
  static constexpr std::chrono::milliseconds PASSO_DA_ESPERA{250};

  // The exclusive use of the Fonte by one job; the Fonte watches `parar` until it goes.
  class Leitura {
   public:
    Leitura(Leitura&& o) noexcept : guarda_(std::move(o.guarda_)), vigiando_(std::exchange(o.vigiando_, false)) {}
    Leitura& operator=(Leitura&&) = delete;
    ~Leitura();
    Fonte& fonte() const noexcept { return **guarda_; }

   private:
    friend class FonteCompartilhada;
    Leitura(TravaMarcada<std::unique_ptr<Fonte>>::Guarda g, DeveParar parar);
    TravaMarcada<std::unique_ptr<Fonte>>::Guarda guarda_;
    bool vigiando_ = true;
  };

  // Makes the preview's entries here, on the caller's thread (the analysis job's, before the
  // source is stored).
  explicit FonteCompartilhada(FonteAberta f);
  FonteCompartilhada(const FonteCompartilhada&) = delete;
  FonteCompartilhada& operator=(const FonteCompartilhada&) = delete;

  const Analise& analise() const noexcept { return analise_; }
  const EntradasPorCategoria& entradas() const noexcept { return entradas_; }
  // False for an analysis handed over without a Fonte.
  bool tem_fonte() const noexcept { return tem_fonte_; }

  // The Fonte for one job (tem_fonte() must hold): waits while another job reads it, as long
  // as `parar` says go on (asked before the first try, every PASSO_DA_ESPERA and once more
  // when the lock is taken), which the Fonte then watches. None when `parar` said stop (the
  // lock let go), or when an earlier job left its reading by an exception (quebrada(): the
  // Fonte may be half-changed).
  std::optional<Leitura> ler(DeveParar parar);
  bool quebrada() const noexcept { return fonte_.quebrada(); }

  // The source has left the slot (fechar, or a new analysis in its place): a thumbnail that
  // reads it or waits to stops, as its watch asks fechada(); a save goes on to its end.
  void fechar() noexcept { fechada_.store(true); }
  bool fechada() const noexcept { return fechada_.load(); }

 private:
  const Analise analise_;
  const EntradasPorCategoria entradas_;
  const bool tem_fonte_;
  std::atomic<bool> fechada_{false};
  TravaMarcada<std::unique_ptr<Fonte>> fonte_;
};

}  // namespace pelorin
