// Media kinds by extension and the month folders of photos: rules every reader shares.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "celular/src/comum/registros.hpp"

namespace pelorin {

// The extension of a file name: what follows its last ".", with ASCII letters lower-cased;
// none when the name has no "." or ends with one. A leading "." counts like any other, so
// ".jpg" has the extension "jpg".
std::optional<std::string> extensao_minuscula(std::string_view nome);

// What the program makes of a file by its extension (the one table of extensions).
enum class Midia { Foto, Video, Audio, Documento };
struct Extensao {
  std::string_view nome;   // lower case
  Midia midia;
  // The media type of a picture or video that a web page shows by itself (the thumbnails and
  // the attachments of the saved pages); empty when a browser cannot show it.
  std::string_view tipo_web;
};

// The entry of the table for the name's extension (extensao_minuscula), or null.
const Extensao* extensao_conhecida(std::string_view nome) noexcept;

// jpg jpeg heic heif png gif webp dng tif tiff mov mp4 m4v 3gp avi
bool e_foto_ou_video(std::string_view nome);
// m4a aac mp3 wav caf amr ogg opus
bool e_audio(std::string_view nome);
// pdf doc xls ppt odt ods txt csv rtf docx xlsx pptx
bool e_documento(std::string_view nome);

// The month folder of a date: its UTC year and month as "2024-03" (chrono-style "%Y-%m": a
// year past 9999 carries a "+", a year before 0 a "-"). No date, or one outside the years
// -262144..262143, gives the translation of "pasta-sem-data". Never fails.
std::string pasta_do_mes(Data data);

}  // namespace pelorin
