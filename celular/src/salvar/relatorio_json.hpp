// relatorio.json: the machine-readable record of a finished save (folder, device, times,
// totals per category, every file written with its SHA-256, the problems).
#pragma once

#include <string>
#include <vector>

#include "celular/src/salvar/salvamento.hpp"
#include "nucleo/src/json/escritor_json.hpp"

namespace pelorin {

// The member "arquivos" and its array / "problemas" and its array.
void serializar_arquivos_salvos(EscritorJson& j, const std::vector<ArquivoSalvo>& arquivos);
void serializar_problemas(EscritorJson& j, const std::vector<Problema>& problemas);

// The text of the record, indented by two blanks per level, no line feed at the end.
std::string texto_relatorio_json(const RegistroSalvamento& salvamento);

// The name of the record at the top of the save folder.
inline constexpr std::string_view NOME_DO_REGISTRO = "relatorio.json";

// Writes the record to NOME_DO_REGISTRO at the top of the save folder, creating or replacing
// it. Not listed, not flushed. Fails with the ErroEs of the write (a full disk); the save
// then notes a problem.
Resultado<void, ErroEs> gravar_relatorio_json(const RegistroSalvamento& salvamento);

// Writes `conteudo` to `caminho`, creating or replacing the file (the record and the report).
// A link there is not followed. On a failure nothing partial is left: a file cut short (a
// full disk) would pass for the whole record or report.
Resultado<void, ErroEs> gravar_substituindo(const std::filesystem::path& caminho, std::string_view conteudo);

}  // namespace pelorin
