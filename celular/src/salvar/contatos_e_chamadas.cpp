#include "celular/src/salvar/contatos_e_chamadas.hpp"

#include "celular/src/salvar/datas_locais.hpp"
#include "celular/src/salvar/texto_limpo.hpp"
#include "nucleo/src/idioma/idioma.hpp"
#include "nucleo/src/idioma/traduzir.hpp"
#include "nucleo/src/texto/utf8.hpp"

namespace pelorin {
namespace {

constexpr std::string_view CRLF = "\r\n";
constexpr std::string_view BOM = "\xEF\xBB\xBF";

std::string juntar(const std::vector<std::string>& partes, std::string_view sep) {
  std::string r;
  for (std::size_t i = 0; i < partes.size(); ++i) {
    if (i) r += sep;
    r += partes[i];
  }
  return r;
}

}  // namespace

std::string escapar_vcard(std::string_view bruto) {
  const std::string texto = texto_limpo(bruto, AvancoDePagina::Trocado);
  std::string r;
  r.reserve(texto.size() + 8);
  for (std::size_t i = 0; i < texto.size(); ++i) {
    const char c = texto[i];
    switch (c) {
      case '\\': r += "\\\\"; break;
      case ',': r += "\\,"; break;
      case ';': r += "\\;"; break;
      case '\n': r += "\\n"; break;
      case '\r':
        // A lone CR would end the line for some readers: CR LF and CR become one \n.
        r += "\\n";
        if (i + 1 < texto.size() && texto[i + 1] == '\n') ++i;
        break;
      default: r += c;
    }
  }
  return r;
}

std::string contatos_vcf(const std::vector<Contato>& contatos) {
  std::string r;
  for (const Contato& c : contatos) {
    r += "BEGIN:VCARD\r\nVERSION:3.0\r\n";
    r += "FN:" + escapar_vcard(c.nome) + "\r\n";
    r += "N:" + escapar_vcard(c.nome) + ";;;;\r\n";
    if (c.organizacao) r += "ORG:" + escapar_vcard(*c.organizacao) + "\r\n";
    for (const std::string& t : c.telefones) r += "TEL;TYPE=CELL:" + escapar_vcard(t) + "\r\n";
    for (const std::string& e : c.emails) r += "EMAIL:" + escapar_vcard(e) + "\r\n";
    r += "END:VCARD\r\n";
  }
  return r;
}

char separador_csv() { return separador_de_planilha(idioma_atual()); }

std::string campo_csv(std::string_view bruto) {
  std::string texto = texto_limpo(bruto, AvancoDePagina::Trocado);
  if (texto.find_first_of("\n\r\",;") == std::string::npos) return texto;
  std::string r = "\"";
  for (const char c : texto) {
    if (c == '"') r += '"';
    r += c;
  }
  r += '"';
  return r;
}

void acrescentar_linha_csv(std::string& saida, const std::vector<std::string>& campos, char separador) {
  for (std::size_t i = 0; i < campos.size(); ++i) {
    if (i) saida += separador;
    saida += campo_csv(campos[i]);
  }
  saida += CRLF;
}

std::string cabecalho_csv(std::string_view chave) {
  const std::string texto = traduzir(chave);
  std::vector<std::string> partes;
  std::size_t inicio = 0;
  for (;;) {
    const std::size_t barra = texto.find('|', inicio);
    const std::string_view parte = std::string_view(texto).substr(inicio, barra == std::string::npos ? std::string::npos : barra - inicio);
    partes.emplace_back(aparar(parte));
    if (barra == std::string::npos) break;
    inicio = barra + 1;
  }
  std::string r(BOM);
  acrescentar_linha_csv(r, partes, separador_csv());
  return r;
}

std::string contatos_csv(const std::vector<Contato>& contatos) {
  std::string r = cabecalho_csv("csv-contatos");
  const char sep = separador_csv();
  for (const Contato& c : contatos)
    acrescentar_linha_csv(r, {c.nome, c.organizacao.value_or(""), juntar(c.telefones, " / "), juntar(c.emails, " / ")},
                          sep);
  return r;
}

std::string chamadas_csv(const std::vector<Chamada>& chamadas) {
  std::string r = cabecalho_csv("csv-chamadas");
  const char sep = separador_csv();
  for (const Chamada& c : chamadas) {
    acrescentar_linha_csv(r,
                          {formatar_data_hora(c.data), traduzir(std::string("chamada-") + std::string(chave(c.sentido))),
                           c.numero, c.nome.value_or(""), std::to_string(c.duracao_s)},
                          sep);
  }
  return r;
}

}  // namespace pelorin
