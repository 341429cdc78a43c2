// The sample phone of the Android tests: a storage tree with the cases the walk must tell
// apart, and content-provider answers as phones print them.
#pragma once

#include <string>

#include "celular/tests/apoio/celular_conectado.hpp"

namespace pelorin::teste {

// Seconds since 1970, while the provider rows further down carry milliseconds: the first SMS,
// 1700000100000, is 100 seconds after this moment.
inline constexpr std::int64_t DATA_CELULAR = 1700000000;  // 2023-11-14 UTC

// A recognisable content for each file.
inline std::string bytes_de(const std::string& caminho) { return "bytes de " + caminho + "\n"; }

// Writes the tree below `raiz` and returns the phone's configuration.
inline CelularFalso::Config celular_de_exemplo(const std::filesystem::path& raiz) {
  // Near-identical pairs mark the borders: fundo.txt lies eight folders below Download and
  // fundo-demais.txt nine. Other names test the handling of text: an apostrophe with a space,
  // capital extensions, a trailing dot, no extension, and the bytes ff fe, which are not valid
  // UTF-8.
  const char* arquivos[] = {
      "/sdcard/DCIM/Camera/IMG_1.jpg",
      "/sdcard/DCIM/Camera/VID_2.mp4",
      "/sdcard/DCIM/Camera/.trashed-1700000000-IMG_0.jpg",
      "/sdcard/DCIM/Camera/.nomedia",
      "/sdcard/DCIM/Camera/notas.txt",
      "/sdcard/DCIM/.thumbnails/t.jpg",
      "/sdcard/Pictures/Thumbnails/x.jpg",
      "/sdcard/Pictures/Screenshots/tela it's.png",
      "/sdcard/Android/media/com.whatsapp/WhatsApp/Media/WhatsApp Images/Sent/IMG-1.jpg",
      "/sdcard/Android/media/com.whatsapp/WhatsApp/Media/solto.jpg",
      "/sdcard/Android/media/com.whatsapp/WhatsApp/Media/WhatsApp Documents/report.PDF",
      "/sdcard/Android/media/com.whatsapp/WhatsApp/Media/WhatsApp Documents/backup.7z",
      "/sdcard/Android/media/com.whatsapp/WhatsApp/Media/WhatsApp Documents/notes.md",
      "/sdcard/Android/media/com.whatsapp/WhatsApp/Media/WhatsApp Voice Notes/PTT-1.opus",
      "/sdcard/Android/media/com.whatsapp.w4b/WhatsApp Business/Media/WhatsApp Business Images/IMG-B.jpg",
      "/sdcard/WhatsApp/Media/WhatsApp Audio/AUD-1.m4a",
      "/sdcard/Music/Recordings/Call/a.m4a",
      "/sdcard/Recordings/b.m4a",
      "/sdcard/Sounds/c.mp3",
      "/sdcard/Sounds/d.txt",
      "/sdcard/Download/README",
      "/sdcard/Download/notes.",
      "/sdcard/Download/photo.JPG",
      "/sdcard/Download/1/2/3/4/5/6/7/8/fundo.txt",
      "/sdcard/Download/1/2/3/4/5/6/7/8/9/fundo-demais.txt",
      "/sdcard/Documents/contrato.pdf",
      "/sdcard/Documents/nome \xff\xfe.txt",
  };
  // Each content spells its own path, so two swapped files can be told apart. This loop must run
  // before the two steps below: the screenshot is written again with date 0, and the link needs
  // its folder to exist. create_symlink throws when the link is already there, so `raiz` must be a
  // fresh folder.
  for (const char* a : arquivos) criar_no_celular(raiz, a, bytes_de(a), DATA_CELULAR);
  // A screenshot without a date: its month folder is "no date".
  criar_no_celular(raiz, "/sdcard/Pictures/Screenshots/tela it's.png", bytes_de("/sdcard/Pictures/Screenshots/tela it's.png"), 0);
  // A link is neither file nor folder.
  std::filesystem::create_symlink(raiz.string() + "/sdcard/DCIM/Camera/IMG_1.jpg", raiz.string() + "/sdcard/DCIM/Camera/link.jpg");

  CelularFalso::Config c;
  c.raiz = raiz;
  c.propriedades = {{"ro.product.manufacturer", "samsung"},
                    {"ro.product.model", "SM-A525F"},
                    {"ro.build.version.release", "14"}};
  c.produto = "a52qnsxx";
  c.modelo = "SM-A525F";
  c.aparelho = "a52q";
  // Five rows make two contacts, joined by contact_id. The second has no name row, only an
  // organization with quotes and a non-ASCII letter. The phones reappear without punctuation
  // below: 11 3333-4444 is 1133334444 in the call log.
  c.consultas["content://com.android.contacts/data"] =
      "Row: 0 contact_id=1, mimetype=vnd.android.cursor.item/name, data1=Ana Souza\n"
      "Row: 1 contact_id=1, mimetype=vnd.android.cursor.item/phone_v2, data1=+55 11 98888-7777\n"
      "Row: 2 contact_id=1, mimetype=vnd.android.cursor.item/email_v2, data1=ana@exemplo.com\n"
      "Row: 3 contact_id=2, mimetype=vnd.android.cursor.item/organization, data1=Padaria \"Pão\"\n"
      "Row: 4 contact_id=2, mimetype=vnd.android.cursor.item/phone_v2, data1=11 3333-4444\n";
  // Three messages in four lines: the second body holds a line break, so "linha 2" begins without
  // "Row:". The first body contains the same comma and space that separate columns, and the third
  // has an error's wording as ordinary text.
  c.consultas["content://sms"] =
      "Row: 0 thread_id=1, address=+5511988887777, date=1700000100000, type=1, body=Oi, tudo bem?\n"
      "Row: 1 thread_id=1, address=+5511988887777, date=1700000200000, type=2, body=Tudo! E você?\nlinha 2\n"
      "Row: 2 thread_id=2, address=BANCO, date=1700000300000, type=1, body=Permission denial é só uma frase\n";
  // An answered call of 65 seconds and a missed one (type 3), whose absent name is printed as the
  // word NULL.
  c.consultas["content://call_log/calls"] =
      "Row: 0 number=+5511988887777, date=1700000400000, duration=65, type=1, name=Ana Souza\n"
      "Row: 1 number=1133334444, date=1700000500000, duration=0, type=3, name=NULL\n";
  return c;
}

}  // namespace pelorin::teste
