#include "celular/src/comum/midia.hpp"

#include <algorithm>
#include <array>

#include "celular/src/exif/calendario.hpp"
#include "nucleo/src/idioma/traduzir.hpp"

namespace pelorin {
namespace {

constexpr std::array<std::string_view, 15> FOTOS_E_VIDEOS = {
    "jpg", "jpeg", "heic", "heif", "png", "gif", "webp", "dng",
    "tif", "tiff", "mov",  "mp4",  "m4v", "3gp", "avi"};
constexpr std::array<std::string_view, 8> AUDIOS = {"m4a", "aac", "mp3", "wav",
                                                    "caf", "amr", "ogg", "opus"};

template <std::size_t N>
bool na_lista(std::string_view nome, const std::array<std::string_view, N>& lista) {
  const auto ext = extensao_minuscula(nome);
  return ext && std::find(lista.begin(), lista.end(), *ext) != lista.end();
}

constexpr std::int64_t ANO_MINIMO = -262144;
constexpr std::int64_t ANO_MAXIMO = 262143;

}  // namespace

std::optional<std::string> extensao_minuscula(std::string_view nome) {
  const auto ponto = nome.rfind('.');
  if (ponto == std::string_view::npos || ponto + 1 == nome.size()) return std::nullopt;
  std::string ext(nome.substr(ponto + 1));
  for (char& c : ext)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return ext;
}

bool e_foto_ou_video(std::string_view nome) { return na_lista(nome, FOTOS_E_VIDEOS); }
bool e_audio(std::string_view nome) { return na_lista(nome, AUDIOS); }

std::string pasta_do_mes(Data data) {
  if (!data) return traduzir("pasta-sem-data");
  // Floor division: a negative count before a day boundary belongs to the previous day.
  const std::int64_t s = *data;
  const std::int64_t dias = s / 86400 - ((s % 86400 < 0) ? 1 : 0);
  std::int64_t ano = 0;
  unsigned mes = 0;
  ano_e_mes(dias, ano, mes);
  if (ano < ANO_MINIMO || ano > ANO_MAXIMO) return traduzir("pasta-sem-data");

  std::string saida;
  if (ano > 9999) saida = "+" + std::to_string(ano);
  else if (ano < 0) {
    std::string digitos = std::to_string(-ano);
    saida = "-" + std::string(digitos.size() < 4 ? 4 - digitos.size() : 0, '0') + digitos;
  } else {
    std::string digitos = std::to_string(ano);
    saida = std::string(4 - digitos.size(), '0') + digitos;
  }
  saida += mes < 10 ? "-0" : "-";
  saida += std::to_string(mes);
  return saida;
}

}  // namespace pelorin
