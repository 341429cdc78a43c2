// The photos and videos of the camera roll, dated and marked deleted by the photo library.
#pragma once

#include <string_view>

#include "celular/src/comum/registros.hpp"
#include "celular/src/iphone/backup/backup_iphone.hpp"

namespace pelorin {

// Where the camera roll lies in a backup: its domain, the folder of its photos and videos, and
// the photo library.
inline constexpr std::string_view DOMINIO_CAMERA = "CameraRollDomain";
inline constexpr std::string_view PASTA_DA_CAMERA = "Media/DCIM/";
inline constexpr std::string_view BIBLIOTECA_DE_FOTOS = "Media/PhotoData/Photos.sqlite";

// Every manifest file of "CameraRollDomain" under "Media/DCIM/" (case counts) with a photo or
// video extension becomes an item, in manifest order. The library
// ("Media/PhotoData/Photos.sqlite", table ZASSET else ZGENERICASSET) gives each its creation
// date (else the manifest's) and its trash mark (ZTRASHEDSTATE 1: folder "Apagadas
// recentemente/<month>"). A library that cannot be copied or opened adds the Aviso "fotos" and
// the photos are listed without it; a missing library or table, or a query that cannot be
// prepared, is no warning. The table is read in its own order (LeitorDeTabela), so a damaged page
// costs the dates and marks of the rows on it, which adds the Aviso "fotos" of a reading in part.
void extrair_fotos(BackupIphone& backup, Analise& analise);

}  // namespace pelorin
