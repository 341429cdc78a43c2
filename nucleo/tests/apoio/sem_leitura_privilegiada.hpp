// Test support: meeting closed files and folders as a user would, also when the tests run as
// root (as CI does).
#pragma once

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace pelorin::teste {

// Takes the power to read past permissions out of the calling thread's effective set for its
// lifetime, so that a test run as root meets closed folders as a user would. Threads started
// meanwhile inherit the reduced set; the permitted set is kept, so it can be given back.
class SemLeituraPrivilegiada {
 public:
  SemLeituraPrivilegiada() {
    if (::syscall(SYS_capget, &cabecalho_, dados_) != 0) return;
    auto reduzidos = dados_;
    for (int cap : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH}) reduzidos[cap / 32].effective &= ~(1u << (cap % 32));
    ativo_ = ::syscall(SYS_capset, &cabecalho_, reduzidos) == 0;
  }
  ~SemLeituraPrivilegiada() {
    if (ativo_) ::syscall(SYS_capset, &cabecalho_, dados_);
  }
  SemLeituraPrivilegiada(const SemLeituraPrivilegiada&) = delete;
  SemLeituraPrivilegiada& operator=(const SemLeituraPrivilegiada&) = delete;
  bool ativo() const { return ativo_; }

 private:
  __user_cap_header_struct cabecalho_{_LINUX_CAPABILITY_VERSION_3, 0};
  __user_cap_data_struct dados_[_LINUX_CAPABILITY_U32S_3]{};
  bool ativo_ = false;
};

}  // namespace pelorin::teste
