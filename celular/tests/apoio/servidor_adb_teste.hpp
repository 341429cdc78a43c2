// Debian's real adb server for the tests, on a private port with a home of its own, so that
// no test ever touches the shared port 5037 or the user's ~/.android. Killed at the end.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace pelorin::teste {

inline constexpr const char* ADB_DO_SISTEMA = "/usr/bin/adb";

struct SaidaPrograma {
  int codigo = -1;  // exit code; -1 when it could not run or was killed
  std::string saida;  // standard output and error together
};

// Runs a program to its end (at most `limite`, then it is killed) with the environment
// changed by `ambiente` (none removes a variable).
SaidaPrograma rodar_programa(const std::vector<std::string>& argv,
                             const std::map<std::string, std::optional<std::string>>& ambiente = {},
                             std::chrono::seconds limite = std::chrono::seconds(60));

// A free TCP port on 127.0.0.1 other than the shared adb port 5037 (bound and released, so
// another process may take it first).
std::uint16_t porta_livre();

class ServidorAdbTeste {
 public:
  // Starts `adb -P <port> start-server` with HOME set to a new folder. ok() tells whether it
  // runs. The port is noted in the folder of PELORIN_PORTAS_ADB (when the build gave one)
  // so that the clean-up test can kill a server that a crashed test left behind.
  ServidorAdbTeste();
  ~ServidorAdbTeste();  // adb -P <port> kill-server, and waits until the port is closed
  ServidorAdbTeste(const ServidorAdbTeste&) = delete;
  ServidorAdbTeste& operator=(const ServidorAdbTeste&) = delete;

  bool ok() const { return ok_; }
  std::uint16_t porta() const { return porta_; }
  const std::filesystem::path& casa() const { return casa_; }
  // The environment for another adb command of this server (HOME, the port variable).
  std::map<std::string, std::optional<std::string>> ambiente() const;

  // adb -P <port> <args...>
  SaidaPrograma adb(const std::vector<std::string>& args) const;
  // `adb connect 127.0.0.1:<port>` and waits until the server lists it as "device".
  bool conectar(std::uint16_t porta_celular, std::chrono::seconds limite = std::chrono::seconds(30));
  // Waits until the serial is no longer listed as "device".
  bool esperar_sumir(const std::string& serial, std::chrono::seconds limite = std::chrono::seconds(30));
  std::string dispositivos() const;

 private:
  bool ok_ = false;
  std::uint16_t porta_ = 0;
  std::filesystem::path casa_;
};

}  // namespace pelorin::teste
