// A fake Android phone for the tests: the device side of the adb transport over TCP (what a
// phone's adbd speaks to the adb server after `adb connect`), with the shell and sync
// services over a folder of this computer that stands for the phone's storage.
//
// What it answers:
//  - CNXN with a banner carrying the product, model and device names (no AUTH asked);
//  - OPEN "shell:<command>": output of getprop, "command -v sha256sum", "sha256sum '<p>'",
//    "stat -c %s '<p>'", "content query --uri U --projection P" (texts set by the test, any
//    bytes, NUL included), merged into one stream and closed; any other command prints the
//    shell's "not found";
//  - with Config::shell_v2, OPEN "shell,v2,raw:<command>": the same outputs in the packets of
//    the shell with exit status (output packets of at most PACOTE_SHELL_V2 bytes; a command
//    that fails prints into one error packet), then the exit packet: 0, 1 for what the
//    command did not find (no sha256sum for "command -v", a missing file), 127 for a command
//    the shell does not know; then the stream is closed;
//  - OPEN "sync:": STAT (lstat: mode 0 for a missing path), LIST (with "." and ".."),
//    RECV (DATA blocks of at most 64 KiB, then DONE; a failed RECV answers FAIL and closes
//    the stream, as adbd does), QUIT (closes the stream); any other request is logged,
//    answered with FAIL and the stream closed;
//  - every other service is refused (CLSE).
// Every service asked for and every sync request is logged, so a test can check that only
// reading services were used. Nothing it serves writes to its folder.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace pelorin::teste {

class CelularFalso {
 public:
  // An entry added to a listing.
  struct Extra {
    std::string nome;
    std::uint32_t modo = 0, tamanho = 0;
  };

  struct Config {
    std::filesystem::path raiz;              // phone path "/x" is raiz + "/x"
    std::map<std::string, std::string> propriedades;  // getprop answers
    std::string produto = "falso_prod", modelo = "Celular Falso", aparelho = "falso";
    bool tem_sha256sum = true;
    // content query answers by URI, printed as they are; a URI not listed prints the
    // provider's "No result found.".
    std::map<std::string, std::string> consultas;
    // The adb daemon announces the shell with exit status ("features=shell_v2,cmd" in its
    // banner, as phones since Android 7 do) and serves it; without it (a phone of before), a
    // request of that shell is refused.
    bool shell_v2 = false;
  };

  // The most output bytes one packet of the shell with exit status carries here: small, so
  // that rows and characters fall across packets.
  static constexpr std::size_t PACOTE_SHELL_V2 = 97;

  // Listens on 127.0.0.1 on a free port. Check ok() before use.
  explicit CelularFalso(Config config);
  ~CelularFalso();  // stops listening and closes every connection
  CelularFalso(const CelularFalso&) = delete;
  CelularFalso& operator=(const CelularFalso&) = delete;

  bool ok() const { return escuta_ >= 0; }
  std::uint16_t porta() const { return porta_; }
  // The serial the adb server gives this phone after `adb connect`.
  std::string serial() const { return "127.0.0.1:" + std::to_string(porta_); }

  // Log lines: "servico <destination>" per OPEN, "sync <ID> <path>" per sync request.
  std::vector<std::string> registro() const;
  // The services and sync requests that only read (shell commands of the list above,
  // sync: with STAT/LIST/RECV/QUIT); the lines of the log that are not such.
  std::vector<std::string> pedidos_que_nao_leem() const;
  std::size_t contar(const std::string& prefixo) const;

  // Faults: after `n` LIST requests the phone vanishes (the next LIST closes every
  // connection and no new one is accepted, as a cable pulled out: desligar); a pause before each LIST answer; LIST of these
  // paths answers FAIL and closes the stream.
  void desligar_apos_lists(long n) { desligar_apos_ = n; }
  void atrasar_lists(std::chrono::milliseconds atraso) { atraso_ms_ = atraso.count(); }
  void falhar_list_em(std::string caminho);
  void mudar_consulta(const std::string& uri, std::string texto);
  bool desligado() const { return desligado_; }
  // More faults of a LIST of `caminho`: the stream closes after the first half of the
  // entries, with no DONE (a cable pulled, adbd killed); the entries never end (made up
  // as fast as they are taken: f0.jpg, f1.jpg, ...); extra entries that no file system
  // holds, with the mode given, sent before the real ones.
  void cortar_list_em(std::string caminho);
  void list_sem_fim_em(std::string caminho);
  void acrescentar_na_list(std::string caminho, std::string nome, std::uint32_t modo, std::uint32_t tamanho = 0);
  // A folder tree that never ends below `caminho` (a real folder): every folder at or below
  // it lists 10 folders and 100 files whose names are 200 bytes long, made up on the spot.
  void arvore_sem_fim_em(std::string caminho);
  // Faults of a RECV of `caminho` (whether or not the file exists): DATA without end; DATA
  // blocks of length 0 without end (as fast as they are taken); or these bytes, in blocks of
  // at most 64 KiB, then DONE, instead of the file's.
  void recv_sem_fim_em(std::string caminho);
  void recv_vazio_sem_fim_em(std::string caminho);
  void trocar_recv_em(std::string caminho, std::string bytes);
  // The bytes sent so far by RECVs without end (counted as they are handed to the server),
  // and the DATA blocks of length 0.
  std::uint64_t enviados_sem_fim() const { return enviados_sem_fim_; }
  std::uint64_t blocos_vazios() const { return blocos_vazios_; }
  // Faults of a request that is accepted and never answered (the rest of the phone goes on
  // answering): a LIST of `caminho` (that sync stream answers nothing more); a shell command
  // beginning with `prefixo` (its stream is opened, and then nothing is sent or closed).
  void calar_list_em(std::string caminho);
  void calar_shell(std::string prefixo);
  // A RECV of `caminho` that is accepted and never answered (that sync stream answers nothing
  // more), as a file on a failing card: the rest of the phone goes on answering.
  void calar_recv_em(std::string caminho);
  // A shell command beginning with `prefixo` prints only the first `bytes` bytes of its
  // output, and the phone then vanishes as desligar() does (`matar`: its connections reset
  // rather than closed, as when its adb daemon is killed), once the server has taken those
  // bytes.
  void cortar_shell_em(std::string prefixo, std::size_t bytes, bool matar = false);
  // A shell command beginning with `prefixo` is killed after printing the first `bytes` bytes
  // of its output (by the system short of memory, or as the phone shuts down: `estado` is 128
  // plus the signal's number) while the phone stays: on the shell with exit status, that
  // status comes and the stream ends; on the shell without it, the stream just ends there.
  void matar_shell_em(std::string prefixo, std::size_t bytes, unsigned char estado = 137);
  // A shell command beginning with `prefixo` prints only the first `bytes` bytes of its output
  // and its stream ends in order (on the shell with exit status, with no status); the phone
  // vanishes as desligar() does `depois` later (a cable pulled just as the stream ended).
  void sair_depois_do_shell_em(std::string prefixo, std::size_t bytes, std::chrono::milliseconds depois);
  // What "stat -c %s" prints as the size of `caminho` (else its real size).
  void dizer_tamanho_em(std::string caminho, std::uint64_t tamanho);
  // Shell commands beginning with `prefixo` print their output one byte every `intervalo`.
  void gotejar_shell(std::string prefixo, std::chrono::milliseconds intervalo);
  // Calls `f` on the phone's own thread when it logs a line that begins with `prefixo`,
  // before it answers that request (so a test can act at a known point of the talk).
  void ao_registrar(std::string prefixo, std::function<void()> f);
  // From now on the phone answers nothing (adbd still runs, all behind it hangs, as with a
  // storage that stopped responding): new streams are opened, but no request on any stream
  // gets a reply, no output is sent and no stream is closed. Requests are still logged.
  void emudecer() { mudo_ = true; }
  // A phone that recovers. It answers again from now on (what was asked while it was silent
  // stays unanswered); a RECV of `caminho` is answered again.
  void falar() { mudo_ = false; }
  void soltar_recv_em(const std::string& caminho);
  // The answer to a STAT of `caminho` comes only after `atraso` (the phone's whole connection
  // waits meanwhile, as a phone slow to answer anything does).
  void atrasar_stat_em(std::string caminho, std::chrono::milliseconds atraso);
  bool mudo() const { return mudo_; }

 private:
  void aceitar();
  void servir(int fd);
  void anotar(std::string linha);
  // A path added to one of the sets of faults below, and whether it is there (under m_).
  void marcar(std::set<std::string>& caminhos, std::string caminho);
  bool marcado(const std::set<std::string>& caminhos, const std::string& caminho) const;

  Config config_;
  int escuta_ = -1;
  std::uint16_t porta_ = 0;
  std::thread aceitador_;
  std::atomic<bool> parar_{false};
  std::atomic<long> desligar_apos_{-1};
  std::atomic<long> lists_{0};
  std::atomic<long> atraso_ms_{0};
  std::atomic<bool> desligado_{false};
  std::atomic<bool> mudo_{false};
  std::atomic<std::uint64_t> enviados_sem_fim_{0};
  std::atomic<std::uint64_t> blocos_vazios_{0};
  mutable std::mutex m_;
  std::vector<std::string> registro_;
  std::set<std::string> falhar_list_, cortar_list_, list_sem_fim_, arvores_sem_fim_, recv_sem_fim_, recv_vazio_,
      list_calada_;
  std::vector<std::string> shell_calado_;
  std::set<std::string> recv_calado_;
  std::vector<std::pair<std::string, std::pair<std::size_t, bool>>> shell_cortado_;
  // The faults of a command killed, and of a phone leaving after a stream ended in order.
  std::vector<std::pair<std::string, std::pair<std::size_t, unsigned char>>> shell_morto_;
  std::vector<std::pair<std::string, std::pair<std::size_t, std::chrono::milliseconds>>> shell_antes_de_sair_;
  // The thread that makes the phone vanish some time after such a stream ended.
  std::thread saida_;
  std::condition_variable saida_pedida_;
  std::optional<std::chrono::milliseconds> sair_em_;
  std::map<std::string, std::string> recv_trocado_;
  std::map<std::string, std::uint64_t> tamanhos_ditos_;
  std::map<std::string, std::chrono::milliseconds> stats_atrasados_;
  std::vector<std::pair<std::string, std::chrono::milliseconds>> gotejar_;
  std::map<std::string, std::vector<Extra>> extras_;
  std::vector<std::pair<std::string, std::function<void()>>> ganchos_;
  std::vector<int> conexoes_;
  std::vector<std::thread> fios_;

 public:
  // Used by the connection threads.
  const Config& config() const { return config_; }
  bool list_deve_falhar(const std::string& caminho) const;
  bool list_cortada(const std::string& caminho) const;
  bool list_infinita(const std::string& caminho) const;
  bool na_arvore_sem_fim(const std::string& caminho) const;
  std::vector<Extra> extras_da_list(const std::string& caminho) const;
  bool recv_infinito(const std::string& caminho) const;
  bool recv_vazio_infinito(const std::string& caminho) const;
  bool list_calada(const std::string& caminho) const;
  bool shell_calado(const std::string& comando) const;
  bool recv_calado(const std::string& caminho) const;
  // Where the output of `comando` is cut and whether the phone is then killed, if it is.
  std::optional<std::pair<std::size_t, bool>> corte_do_shell(const std::string& comando) const;
  // Where `comando` is killed and its status, if it is; where its stream ends before the phone
  // leaves, and how long before, if it does.
  std::optional<std::pair<std::size_t, unsigned char>> morte_do_shell(const std::string& comando) const;
  std::optional<std::pair<std::size_t, std::chrono::milliseconds>> saida_apos_shell(const std::string& comando) const;
  // The phone vanishes `depois` from now (on a thread of its own).
  void sair_em(std::chrono::milliseconds depois);
  void contar_sem_fim(std::uint64_t n) { enviados_sem_fim_ += n; }
  void contar_vazio() { ++blocos_vazios_; }
  std::optional<std::string> recv_trocado(const std::string& caminho) const;
  std::optional<std::uint64_t> tamanho_dito(const std::string& caminho) const;
  std::optional<std::chrono::milliseconds> gotejamento(const std::string& comando) const;
  std::string consulta(const std::string& uri) const;
  // Counts one LIST; true when the phone must vanish now.
  bool contar_list();
  long atraso_ms() const { return atraso_ms_; }
  std::optional<std::chrono::milliseconds> atraso_do_stat(const std::string& caminho) const;
  void desligar(bool matar = false);
  void registrar(std::string linha) { anotar(std::move(linha)); }
};

}  // namespace pelorin::teste
