// Build step: turns the page build folder into C++ source holding every file Brotli-compressed
// (ATIVOS_WEB) and the script hashes of the page's security policy (HASHES_CSP).
//
//   gerar_ativos <page folder> <output .cpp>
//
// The files are listed by path in byte order, which is also the order of the global hashes.
#include <brotli/encode.h>
#include <openssl/evp.h>
#include <openssl/sha.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "nucleo/src/texto/ascii.hpp"

namespace fs = std::filesystem;

namespace {

struct Arquivo {
  std::string caminho;  // "/" + path inside the folder
  std::string plano;
  std::string comprimido;
};

bool termina_com(const std::string& t, const std::string& fim) {
  return t.size() >= fim.size() && t.compare(t.size() - fim.size(), fim.size(), fim) == 0;
}

bool ler(const fs::path& p, std::string& saida) {
  std::ifstream f(p, std::ios::binary);
  if (!f) return false;
  std::ostringstream s;
  s << f.rdbuf();
  saida = std::move(s).str();
  return static_cast<bool>(f) || f.eof();
}

bool comprimir(const std::string& plano, bool texto, std::string& saida) {
  std::size_t tamanho = BrotliEncoderMaxCompressedSize(plano.size());
  if (tamanho == 0) tamanho = plano.size() + 1024;
  saida.resize(tamanho);
  const BrotliEncoderMode modo = texto ? BROTLI_MODE_TEXT : BROTLI_MODE_GENERIC;
  if (!BrotliEncoderCompress(BROTLI_MAX_QUALITY, BROTLI_DEFAULT_WINDOW, modo, plano.size(),
                             reinterpret_cast<const uint8_t*>(plano.data()), &tamanho,
                             reinterpret_cast<uint8_t*>(saida.data())))
    return false;
  saida.resize(tamanho);
  return true;
}

// "'sha256-" + Base64 of the digest + "'".
std::string hash_csp(const std::string& dados) {
  unsigned char d[SHA256_DIGEST_LENGTH];
  SHA256(reinterpret_cast<const unsigned char*>(dados.data()), dados.size(), d);
  unsigned char b64[4 * ((SHA256_DIGEST_LENGTH + 2) / 3) + 1];
  EVP_EncodeBlock(b64, d, SHA256_DIGEST_LENGTH);
  return "'sha256-" + std::string(reinterpret_cast<char*>(b64)) + "'";
}

// The contents of the inline <script> elements of an HTML file (those without src).
std::vector<std::string> scripts_em_linha(const std::string& html) {
  std::vector<std::string> r;
  const std::string baixo = pelorin::minusculas_ascii(html);
  std::size_t pos = 0;
  while ((pos = baixo.find("<script", pos)) != std::string::npos) {
    const std::size_t fim_tag = baixo.find('>', pos);
    if (fim_tag == std::string::npos) break;
    const std::string tag = baixo.substr(pos, fim_tag - pos);
    const std::size_t fecha = baixo.find("</script", fim_tag);
    if (fecha == std::string::npos) break;
    const bool com_src = tag.find(" src=") != std::string::npos || tag.find("\tsrc=") != std::string::npos ||
                         tag.find("\nsrc=") != std::string::npos;
    if (!com_src) r.push_back(html.substr(fim_tag + 1, fecha - fim_tag - 1));
    pos = fecha;
  }
  return r;
}

std::string literal(const std::string& bytes) {
  std::string s;
  s.reserve(bytes.size() * 3 + bytes.size() / 20);
  s += '"';
  std::size_t na_linha = 0;
  for (const char ch : bytes) {
    const auto c = static_cast<unsigned char>(ch);
    if (c >= 0x20 && c < 0x7f && c != '"' && c != '\\' && c != '?') {
      s += ch;
      na_linha += 1;
    } else {
      char buf[5];
      std::snprintf(buf, sizeof buf, "\\%03o", c);
      s += buf;
      na_linha += 4;
    }
    if (na_linha >= 120) {
      s += "\"\n\"";
      na_linha = 0;
    }
  }
  s += '"';
  return s;
}

std::string texto_cpp(const std::string& t) {
  std::string s = "\"";
  for (const char c : t) {
    if (c == '"' || c == '\\') s += '\\';
    s += c;
  }
  return s + "\"";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: gerar_ativos <page folder> <output .cpp>\n";
    return 2;
  }
  const fs::path pasta = argv[1];
  std::vector<Arquivo> arquivos;
  std::error_code ec;
  for (fs::recursive_directory_iterator it(pasta, ec), fim; !ec && it != fim; it.increment(ec)) {
    if (!it->is_regular_file()) continue;
    Arquivo a;
    a.caminho = "/" + fs::relative(it->path(), pasta).generic_string();
    if (!ler(it->path(), a.plano)) {
      std::cerr << "gerar_ativos: cannot read " << it->path() << "\n";
      return 1;
    }
    arquivos.push_back(std::move(a));
  }
  if (ec) {
    std::cerr << "gerar_ativos: cannot list " << pasta << ": " << ec.message() << "\n";
    return 1;
  }
  std::sort(arquivos.begin(), arquivos.end(),
            [](const Arquivo& x, const Arquivo& y) { return x.caminho < y.caminho; });

  std::vector<std::string> globais;
  std::vector<std::pair<std::string, std::vector<std::string>>> por_pagina;
  for (Arquivo& a : arquivos) {
    const std::string nome = pelorin::minusculas_ascii(a.caminho);
    const bool texto = termina_com(nome, ".html") || termina_com(nome, ".js") || termina_com(nome, ".mjs") ||
                       termina_com(nome, ".css") || termina_com(nome, ".svg") || termina_com(nome, ".json");
    if (!comprimir(a.plano, texto, a.comprimido)) {
      std::cerr << "gerar_ativos: Brotli failed for " << a.caminho << "\n";
      return 1;
    }
    if (termina_com(nome, ".js") || termina_com(nome, ".mjs")) globais.push_back(hash_csp(a.plano));
    if (termina_com(nome, ".html")) {
      std::vector<std::string> hs;
      for (const std::string& s : scripts_em_linha(a.plano)) hs.push_back(hash_csp(s));
      por_pagina.emplace_back(a.caminho, std::move(hs));
    }
  }

  std::ostringstream o;
  o << "// Generated by gerar_ativos from the page build folder; do not edit.\n"
    << "#include \"apps/app/src/ativos/ativos_web.hpp\"\n\n"
    << "namespace pelorin {\nnamespace {\n\n";
  for (std::size_t i = 0; i < arquivos.size(); ++i)
    o << "// " << arquivos[i].caminho << " (" << arquivos[i].plano.size() << " bytes)\n"
      << "constexpr char DADOS_" << i << "[] =\n" << literal(arquivos[i].comprimido) << ";\n\n";
  o << "constexpr AtivoWeb LISTA[] = {\n";
  for (std::size_t i = 0; i < arquivos.size(); ++i)
    o << "  {" << texto_cpp(arquivos[i].caminho) << ", std::string_view(DADOS_" << i << ", "
      << arquivos[i].comprimido.size() << ")},\n";
  o << "};\n\n";
  o << "constexpr std::string_view GLOBAIS[] = {\n";
  for (const auto& h : globais) o << "  " << texto_cpp(h) << ",\n";
  o << "  \"\"};\n\n";
  for (std::size_t i = 0; i < por_pagina.size(); ++i) {
    o << "constexpr std::string_view PAGINA_" << i << "[] = {";
    for (const auto& h : por_pagina[i].second) o << texto_cpp(h) << ", ";
    o << "\"\"};\n";
  }
  o << "constexpr HashesPagina PAGINAS[] = {\n";
  for (std::size_t i = 0; i < por_pagina.size(); ++i)
    o << "  {" << texto_cpp(por_pagina[i].first) << ", std::span<const std::string_view>(PAGINA_" << i
      << ", " << por_pagina[i].second.size() << ")},\n";
  o << "  {\"\", {}}};\n\n";
  o << "}  // namespace\n\n"
    << "const std::span<const AtivoWeb> ATIVOS_WEB(LISTA, " << arquivos.size() << ");\n"
    << "const HashesCsp HASHES_CSP{std::span<const std::string_view>(GLOBAIS, " << globais.size() << "),\n"
    << "                           std::span<const HashesPagina>(PAGINAS, " << por_pagina.size() << ")};\n\n"
    << "}  // namespace pelorin\n";

  const fs::path destino = argv[2];
  const fs::path temporario = destino.string() + ".tmp";
  {
    std::ofstream f(temporario, std::ios::binary | std::ios::trunc);
    f << o.str();
    if (!f) {
      std::cerr << "gerar_ativos: cannot write " << temporario << "\n";
      return 1;
    }
  }
  fs::rename(temporario, destino, ec);
  if (ec) {
    std::cerr << "gerar_ativos: cannot write " << destino << ": " << ec.message() << "\n";
    return 1;
  }
  return 0;
}
