#include "apps/app/src/ativos/servir_ativo.hpp"

#include <brotli/decode.h>

#include <algorithm>

#include "nucleo/src/texto/ascii.hpp"

namespace pelorin {
namespace {

bool termina_com(std::string_view t, std::string_view fim) {
  return t.size() >= fim.size() && t.substr(t.size() - fim.size()) == fim;
}

}  // namespace

TabelaAtivos tabela_embutida() { return TabelaAtivos{ATIVOS_WEB, HASHES_CSP}; }

const AtivoWeb* buscar_ativo(const TabelaAtivos& tabela, std::string_view caminho) noexcept {
  const auto it = std::lower_bound(tabela.ativos.begin(), tabela.ativos.end(), caminho,
                                   [](const AtivoWeb& a, std::string_view c) { return a.caminho < c; });
  if (it == tabela.ativos.end() || it->caminho != caminho) return nullptr;
  return &*it;
}

std::optional<std::string> descomprimir_brotli(std::string_view dados) {
  BrotliDecoderState* estado = BrotliDecoderCreateInstance(nullptr, nullptr, nullptr);
  if (!estado) return std::nullopt;
  std::string saida;
  const auto* entrada = reinterpret_cast<const uint8_t*>(dados.data());
  std::size_t resta = dados.size();
  BrotliDecoderResult r = BROTLI_DECODER_RESULT_NEEDS_MORE_OUTPUT;
  while (r == BROTLI_DECODER_RESULT_NEEDS_MORE_OUTPUT) {
    uint8_t bloco[65536];
    uint8_t* proximo = bloco;
    std::size_t livre = sizeof bloco;
    r = BrotliDecoderDecompressStream(estado, &resta, &entrada, &livre, &proximo, nullptr);
    saida.append(reinterpret_cast<const char*>(bloco), sizeof bloco - livre);
  }
  BrotliDecoderDestroyInstance(estado);
  if (r != BROTLI_DECODER_RESULT_SUCCESS || resta != 0) return std::nullopt;
  return saida;
}

std::string_view tipo_de_conteudo(std::string_view caminho) noexcept {
  struct Par {
    std::string_view fim, tipo;
  };
  static constexpr Par TIPOS[] = {
      {".html", "text/html; charset=utf-8"},        {".js", "text/javascript; charset=utf-8"}, {".mjs", "text/javascript; charset=utf-8"},
      {".css", "text/css; charset=utf-8"},          {".png", "image/png"},         {".svg", "image/svg+xml"},
      {".ico", "image/x-icon"},      {".jpg", "image/jpeg"},        {".jpeg", "image/jpeg"},
      {".webp", "image/webp"},       {".woff2", "font/woff2"},      {".woff", "font/woff"},
      {".ttf", "font/ttf"},          {".json", "application/json"}, {".txt", "text/plain; charset=utf-8"},
  };
  const std::string baixo = minusculas_ascii(std::string(caminho));
  for (const Par& p : TIPOS)
    if (termina_com(baixo, p.fim)) return p.tipo;
  return "application/octet-stream";
}

std::string politica_para(const HashesCsp& hashes, std::string_view caminho) {
  std::string p(POLITICA_DE_SEGURANCA);
  p += "; script-src 'self'";
  for (std::string_view h : hashes.globais) {
    p += ' ';
    p += h;
  }
  for (const HashesPagina& pagina : hashes.por_pagina)
    if (pagina.caminho == caminho)
      for (std::string_view h : pagina.hashes) {
        p += ' ';
        p += h;
      }
  return p;
}

std::optional<RespostaAtivo> servir_ativo(const TabelaAtivos& tabela, std::string_view caminho) {
  if (!caminho.empty() && caminho.front() == '/') caminho.remove_prefix(1);
  const std::string base = caminho.empty() ? std::string("index.html") : std::string(caminho);
  const AtivoWeb* ativo = nullptr;
  for (const std::string& tentativa : {"/" + base, "/" + base + ".html", "/" + base + "/index.html",
                                       std::string("/index.html")}) {
    ativo = buscar_ativo(tabela, tentativa);
    if (ativo) break;
  }
  if (!ativo) return std::nullopt;
  std::optional<std::string> corpo = descomprimir_brotli(ativo->dados);
  if (!corpo) return std::nullopt;
  RespostaAtivo r;
  r.caminho = std::string(ativo->caminho);
  r.corpo = std::move(*corpo);
  r.tipo = std::string(tipo_de_conteudo(ativo->caminho));
  if (termina_com(ativo->caminho, ".html")) r.politica = politica_para(tabela.hashes, ativo->caminho);
  return r;
}

}  // namespace pelorin
