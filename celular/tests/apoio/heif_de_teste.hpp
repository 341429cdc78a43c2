// HEIF files written box by box, for the EXIF date reader: a small one whose Exif item holds
// the TIFF data the test gives, and one whose item locations are built to cost as many turns
// as possible per byte.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace pelorin::teste {

inline std::string grande_16(std::uint32_t v) { return {char(v >> 8), char(v & 0xFF)}; }
inline std::string grande_32(std::uint32_t v) { return grande_16(v >> 16) + grande_16(v & 0xFFFF); }

inline std::string caixa_heif(std::string_view tipo, const std::string& corpo) {
  return grande_32(static_cast<std::uint32_t>(8 + corpo.size())) + std::string(tipo) + corpo;
}
// A full box: version and three bytes of flags before its content.
inline std::string caixa_cheia_heif(std::string_view tipo, int versao, const std::string& corpo) {
  return caixa_heif(tipo, std::string(1, char(versao)) + std::string(3, '\0') + corpo);
}

inline std::string ftyp_heif() { return caixa_heif("ftyp", "heic" + grande_32(0) + "mif1heic"); }

// An item information box listing an image (item 1) and the Exif item (item 2).
inline std::string iinf_heif() {
  auto infe = [](std::uint32_t id, std::string_view tipo) {
    return caixa_cheia_heif("infe", 2, grande_16(id) + grande_16(0) + std::string(tipo) + std::string(1, '\0'));
  };
  return caixa_cheia_heif("iinf", 0, grande_16(2) + infe(1, "hvc1") + infe(2, "Exif"));
}

// ftyp, meta (iinf, iloc) and mdat: the Exif item (id 2) is `tiff` after its 4-byte offset
// (0), in `partes` extents of the mdat box (the last one takes what is left); the image item
// (id 1) is listed first, with one extent of 0 bytes.
inline std::string heif_com_exif(const std::string& tiff, unsigned partes = 1) {
  const std::string item = grande_32(0) + tiff;
  auto montar = [&](std::uint32_t inicio_dos_dados) {
    // version 1; offsets and lengths of 4 bytes, no base offset, no index
    std::string iloc = grande_16(0x4400) + grande_16(2);
    iloc += grande_16(1) + grande_16(0) + grande_16(0) + grande_16(1) + grande_32(inicio_dos_dados) + grande_32(0);
    iloc += grande_16(2) + grande_16(0) + grande_16(0) + grande_16(static_cast<std::uint16_t>(partes));
    const std::size_t pedaco = item.size() / partes;
    for (unsigned p = 0; p < partes; ++p) {
      const std::size_t tam = p + 1 == partes ? item.size() - pedaco * p : pedaco;
      iloc += grande_32(static_cast<std::uint32_t>(inicio_dos_dados + pedaco * p)) + grande_32(static_cast<std::uint32_t>(tam));
    }
    return ftyp_heif() + caixa_cheia_heif("meta", 0, iinf_heif() + caixa_cheia_heif("iloc", 1, iloc));
  };
  const std::string antes = montar(0);
  return montar(static_cast<std::uint32_t>(antes.size() + 8)) + caixa_heif("mdat", item);
}

// About `tamanho` bytes whose iloc box (version 2, every field size 0) lists item after item
// that is not the Exif item, each with 65,535 extents written in no bytes at all: a reader
// that believes the counts turns 65,535 times for every 10 bytes of the file.
inline std::string heif_com_iloc_bomba(std::size_t tamanho) {
  const std::size_t itens = tamanho / 10;
  std::string iloc = grande_16(0) + grande_32(static_cast<std::uint32_t>(itens));
  iloc.reserve(iloc.size() + itens * 10);
  for (std::size_t i = 0; i < itens; ++i)
    iloc += grande_32(static_cast<std::uint32_t>(100 + i)) + grande_16(0) + grande_16(0) + grande_16(0xFFFF);
  return ftyp_heif() + caixa_cheia_heif("meta", 0, iinf_heif() + caixa_cheia_heif("iloc", 2, iloc));
}

}  // namespace pelorin::teste
