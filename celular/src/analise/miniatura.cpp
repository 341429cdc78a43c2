#include "celular/src/analise/miniatura.hpp"

#include <openssl/evp.h>

#include "celular/src/analise/erro_com_codigo.hpp"
#include "celular/src/comum/midia.hpp"

namespace pelorin {
namespace {

// An in-memory buffer that refuses to grow past LIMITE_MINIATURA.
class Buffer final : public Escritor {
 public:
  explicit Buffer(std::uint64_t reserva) { bytes.reserve(static_cast<std::size_t>(reserva)); }
  Resultado<std::size_t, ErroEs> escrever(std::string_view b) override {
    if (b.size() > LIMITE_MINIATURA - bytes.size())
      return ErroEs::de_texto(TipoErroEs::Outro, "item larger than the thumbnail limit");
    bytes.append(b);
    return b.size();
  }
  Resultado<void, ErroEs> descarregar() override { return {}; }
  std::string bytes;
};

}  // namespace

std::optional<std::string_view> tipo_da_miniatura(std::string_view nome) {
  const auto ext = extensao_minuscula(nome);
  if (!ext) return std::nullopt;
  if (*ext == "jpg" || *ext == "jpeg") return "image/jpeg";
  if (*ext == "png") return "image/png";
  if (*ext == "gif") return "image/gif";
  if (*ext == "webp") return "image/webp";
  return std::nullopt;
}

std::string base64(std::string_view bytes) {
  std::string saida(4 * ((bytes.size() + 2) / 3), '\0');
  // EVP_EncodeBlock takes an int length: encode in pieces that are a multiple of 3 bytes.
  constexpr std::size_t PEDACO = 3 * (1 << 20);
  std::size_t escrito = 0;
  for (std::size_t i = 0; i < bytes.size(); i += PEDACO) {
    const std::size_t n = std::min(PEDACO, bytes.size() - i);
    escrito += static_cast<std::size_t>(
        EVP_EncodeBlock(reinterpret_cast<unsigned char*>(saida.data() + escrito),
                        reinterpret_cast<const unsigned char*>(bytes.data() + i), static_cast<int>(n)));
  }
  saida.resize(escrito);
  return saida;
}

Resultado<std::optional<std::string>, TravaQuebrada> tarefa_miniatura(std::shared_ptr<SlotAberta> aberta,
                                                                    std::uint64_t indice) {
  auto guarda = aberta->travar();
  if (!guarda) return TravaQuebrada{};
  if (!(*guarda)->has_value()) return std::optional<std::string>();
  FonteAberta& f = ***guarda;
  if (indice >= f.analise.arquivos.size()) return std::optional<std::string>();
  const Arquivo& item = f.analise.arquivos[indice];
  const auto tipo = tipo_da_miniatura(item.nome);
  if (!tipo || item.tamanho > LIMITE_MINIATURA) return std::optional<std::string>();

  Buffer buffer(item.tamanho);
  if (!f.fonte->copiar(item, buffer).ok()) return std::optional<std::string>();
  return std::optional<std::string>("data:" + std::string(*tipo) + ";base64," + base64(buffer.bytes));
}

}  // namespace pelorin
