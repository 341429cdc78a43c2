#include "celular/src/comum/midia.hpp"

#include <array>
#include <cstdint>

#include "celular/src/exif/calendario.hpp"
#include "nucleo/src/idioma/traduzir.hpp"
#include "nucleo/src/texto/ascii.hpp"

namespace pelorin {
namespace {

constexpr Extensao EXTENSOES[] = {
    {"jpg", Midia::Foto, "image/jpeg"}, {"jpeg", Midia::Foto, "image/jpeg"}, {"png", Midia::Foto, "image/png"},
    {"gif", Midia::Foto, "image/gif"},  {"webp", Midia::Foto, "image/webp"}, {"heic", Midia::Foto, ""},
    {"heif", Midia::Foto, ""},          {"dng", Midia::Foto, ""},            {"tif", Midia::Foto, ""},
    {"tiff", Midia::Foto, ""},          {"mov", Midia::Video, "video/quicktime"},
    {"mp4", Midia::Video, "video/mp4"}, {"m4v", Midia::Video, "video/x-m4v"}, {"3gp", Midia::Video, ""},
    {"avi", Midia::Video, ""},          {"m4a", Midia::Audio, ""},           {"aac", Midia::Audio, ""},
    {"mp3", Midia::Audio, ""},          {"wav", Midia::Audio, ""},           {"caf", Midia::Audio, ""},
    {"amr", Midia::Audio, ""},          {"ogg", Midia::Audio, ""},           {"opus", Midia::Audio, ""},
    {"pdf", Midia::Documento, ""},      {"doc", Midia::Documento, ""},       {"xls", Midia::Documento, ""},
    {"ppt", Midia::Documento, ""},      {"odt", Midia::Documento, ""},       {"ods", Midia::Documento, ""},
    {"txt", Midia::Documento, ""},      {"csv", Midia::Documento, ""},       {"rtf", Midia::Documento, ""},
    {"docx", Midia::Documento, ""},     {"xlsx", Midia::Documento, ""},      {"pptx", Midia::Documento, ""},
};

// An extension of at most 4 bytes, ASCII letters lower-cased, as one number: its length, then
// its bytes (one number per extension and one extension per number).
constexpr std::uint64_t chave_da_extensao(std::string_view ext) noexcept {
  std::uint64_t k = static_cast<std::uint64_t>(ext.size()) << 32;
  for (std::size_t i = 0; i < ext.size() && i < 4; ++i)
    k |= static_cast<std::uint64_t>(static_cast<unsigned char>(minuscula_ascii(ext[i]))) << (8 * i);
  return k;
}

constexpr auto CHAVES = [] {
  std::array<std::uint64_t, std::size(EXTENSOES)> c{};
  for (std::size_t i = 0; i < c.size(); ++i) c[i] = chave_da_extensao(EXTENSOES[i].nome);
  return c;
}();
static_assert([] {
  for (const Extensao& e : EXTENSOES)
    if (e.nome.size() < 3 || e.nome.size() > 4) return false;
  return true;
}(), "extensao_conhecida compares extensions of 3 or 4 letters only");

bool de_midia(std::string_view nome, Midia m1, Midia m2) {
  const Extensao* e = extensao_conhecida(nome);
  return e && (e->midia == m1 || e->midia == m2);
}

constexpr std::int64_t ANO_MINIMO = -262144;
constexpr std::int64_t ANO_MAXIMO = 262143;

}  // namespace

std::optional<std::string> extensao_minuscula(std::string_view nome) {
  const auto ponto = nome.rfind('.');
  if (ponto == std::string_view::npos || ponto + 1 == nome.size()) return std::nullopt;
  return minusculas_ascii(std::string(nome.substr(ponto + 1)));
}

const Extensao* extensao_conhecida(std::string_view nome) noexcept {
  const std::size_t ponto = nome.rfind('.');
  if (ponto == std::string_view::npos) return nullptr;
  const std::string_view ext = nome.substr(ponto + 1);
  // Every extension of the table has 3 or 4 letters: the lower-cased extension as one number
  // is compared with the table's, as the scan of a card asks this for every file.
  if (ext.size() < 3 || ext.size() > 4) return nullptr;
  const std::uint64_t chave = chave_da_extensao(ext);
  for (std::size_t i = 0; i < std::size(EXTENSOES); ++i)
    if (CHAVES[i] == chave) return &EXTENSOES[i];
  return nullptr;
}

bool e_foto_ou_video(std::string_view nome) { return de_midia(nome, Midia::Foto, Midia::Video); }
bool e_audio(std::string_view nome) { return de_midia(nome, Midia::Audio, Midia::Audio); }
bool e_documento(std::string_view nome) { return de_midia(nome, Midia::Documento, Midia::Documento); }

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
