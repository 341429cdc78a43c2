// The analysis of a phone over adb: its name from its properties, the walk of the shared
// storage's folders over the sync service, its contacts, messages and calls, and the
// FonteAndroid that later copies its items.
#pragma once

#include <array>
#include <atomic>
#include <optional>
#include <string>
#include <string_view>

#include "celular/src/android/cliente_adb.hpp"
#include "celular/src/comum/fonte.hpp"
#include "celular/src/progresso/progresso.hpp"

namespace pelorin {

struct RaizAndroid {
  std::string_view pasta;
  Categoria categoria;
};

// The folders walked, in this order.
inline constexpr std::array<RaizAndroid, 11> RAIZES_ANDROID = {{
    {"/sdcard/DCIM", Categoria::Fotos},
    {"/sdcard/Pictures", Categoria::Fotos},
    {"/sdcard/Movies", Categoria::Fotos},
    {"/sdcard/Android/media/com.whatsapp/WhatsApp/Media", Categoria::Whatsapp},
    {"/sdcard/Android/media/com.whatsapp.w4b/WhatsApp Business/Media", Categoria::Whatsapp},
    {"/sdcard/WhatsApp/Media", Categoria::Whatsapp},
    {"/sdcard/Recordings", Categoria::Gravacoes},
    {"/sdcard/Music/Recordings", Categoria::Gravacoes},
    {"/sdcard/Sounds", Categoria::Gravacoes},
    {"/sdcard/Download", Categoria::Arquivos},
    {"/sdcard/Documents", Categoria::Arquivos},
}};

// A folder this deep below its root (the root is 0) is not listed.
inline constexpr int PROFUNDIDADE_MAXIMA = 9;

// The key of the warning of a walk that could not list every folder whole (also the
// Aviso's chave); its arguments are their number `n` and the first of them as `pasta`.
inline constexpr std::string_view AVISO_ANDROID_PASTA_ILEGIVEL = "aviso-android-pasta-ilegivel";
// The key of the warning of a walk that stopped at its bounds of entries or of path bytes
// (also the Aviso's chave); its argument `pasta` is the folder being listed then.
inline constexpr std::string_view AVISO_ANDROID_PASTAS_DEMAIS = "aviso-android-pastas-demais";

// The device name: no model gives the translation of "celular-android"; a model without a
// manufacturer, or one that begins (both fully lower-cased) with the manufacturer, gives the
// model; otherwise the manufacturer with its first character upper-cased (full Unicode
// mapping, which may give more than one character), a blank and the model.
std::string nome_do_aparelho(const std::optional<std::string>& fabricante, const std::optional<std::string>& modelo);

// 7z pdf doc xls ppt odt ods txt csv rtf zip rar apk docx xlsx pptx epub, by extension.
bool e_documento_whatsapp(std::string_view nome);

// Reads the phone with this serial and answers its Analise with a FonteAndroid:
//  1. "ro.product.manufacturer", "ro.product.model", "ro.build.version.release" name it
//     (detail "Android <version>"); the cancel flag is read before each;
//  2. one sync session walks the 11 roots: before each root, before each folder listing
//     and at each entry of a listing the cancel flag is read (set: Erro::Cancelado,
//     everything dropped) and `lendo` gets the folder about to be listed; a root that is
//     missing or no folder is skipped; folders named ".*" or "thumbnails" (ASCII case
//     ignored) are not entered; entries whose name is empty or holds "/" or NUL are
//     skipped; files follow the rule of their root's category (trash names, media kinds,
//     WhatsApp documents) and each phone path is taken once;
//  3. a STAT or LIST that does not end in a clean answer (a closed connection, a FAIL, an
//     unknown id, a listing past the address's maior_listagem entries or maior_resposta
//     bytes of names) ends that session; a new one is opened at once and the walk goes on
//     without that folder, which counts in one Aviso (AVISO_ANDROID_PASTA_ILEGIVEL, after
//     the walk); when no session can be opened, or the first cannot, the analysis fails
//     with Erro::Adb carrying the adb text (unless the phone stopped answering, below);
//  4. the whole walk reads at most the address's maior_percurso entries and maior_caminhos
//     bytes of their paths: the entry that would pass either ends the walk in the middle of
//     its listing; the files found so far are kept, the roots left are not walked, and one
//     Aviso (AVISO_ANDROID_PASTAS_DEMAIS, after the walk) names that folder;
//  5. contacts, SMS and calls (their warnings), then the WhatsApp notice when any WhatsApp
//     file was found, the session ended with QUIT, and "command -v sha256sum" tells whether
//     the phone can hash its files.
// A request that waits out the read time-out is followed by the question whether the phone
// still answers at all (PresencaDoCelular, on a new connection, with a short bound of its
// own): when it does, only that request is lost (a property none, a folder counted in the
// AVISO_ANDROID_PASTA_ILEGIVEL warning, a content step's "-incompleto" warning) and the work
// goes on, as after a command that the phone, still connected, stopped before its answer
// ended ("adb-comando-interrompido"); when it does not, when MAIOR_SEQUENCIA_CALADA requests in
// a row went unanswered, or when a shell answer ended with the phone no longer connected, the
// phone is gone. Before the
// walk (a property, the first session) that fails the analysis with Erro::Adb carrying the
// cause. From the walk on, the phone is never asked anything more: the folder being read, the
// folders listed but not yet walked and the roots left count in the
// AVISO_ANDROID_PASTA_ILEGIVEL warning, the content steps left add their "-incompleto"
// warnings at once, no sha256sum is assumed, and the analysis answers what was found, with a
// FonteAndroid whose first job asks the phone first whether it answers again.
// Every read that waits for the phone reads the cancel flag at least every
// FATIA_DA_ESPERA_ADB (set: Erro::Cancelado), and a shell answer not whole within the
// address's prazo_resposta counts as a failed request of its step (a property none, a
// content query its Aviso, no sha256sum), the phone not taken as gone.
// Phone names that are not valid UTF-8 keep their raw bytes in Arquivo::origem; the shown
// names and folders carry U+FFFD instead. Nothing is written to the phone.
Resultado<FonteAberta, Erro> analisar_android(const EnderecoAdb& endereco, const std::string& serial,
                                              const std::atomic<bool>& cancelado, const AoLer& lendo);

}  // namespace pelorin
