// The JSON of the records the commands answer with: compact, keys in their fixed order,
// every key always written (an absent value as null).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "apps/app/src/comandos/resposta.hpp"
#include "celular/src/comum/registros.hpp"
#include "nucleo/src/erro/resultado.hpp"

namespace pelorin {

class EscritorJson;

// {"versao":..,"pasta_sugerida":..}
std::string json_resposta_sobre(std::string_view versao, std::string_view pasta_sugerida);

// {"tipo":..,"aparelho":..,"detalhe":..|null,"data":..|null,"origem":..}
void escrever_info_fonte(EscritorJson& j, const InfoFonte& f);

// {"chave":..,"texto":..}
void escrever_aviso(EscritorJson& j, const Aviso& a);

// {"codigo":..,"mensagem":..}
std::string json_erro_com_codigo(std::string_view codigo, std::string_view mensagem);

// {"instaladas":true|false,"url":..}
std::string json_estado_ferramentas(bool instaladas, std::string_view url);

}  // namespace pelorin

#include <optional>
#include <vector>

namespace pelorin {

struct InfoBackup;

// The answer of a command whose backup folder's path is not valid UTF-8 and so cannot be
// written.
inline constexpr std::string_view TEXTO_CAMINHO_INVALIDO = "JSON error: path contains invalid UTF-8 characters";

// {"pasta","aparelho","modelo"|null,"ios"|null,"data"|null,"criptografado","completo"}, or
// none when `pasta` is not valid UTF-8.
std::optional<std::string> json_info_backup(const InfoBackup& info);
// An array of those, in list order. A backup whose path is not valid UTF-8 is left out: the
// page could neither show its folder nor send it back to be analysed (a path changed into
// U+FFFD names no folder), and one such name among the backups must not cost the others.
std::string json_lista_info_backup(const std::vector<InfoBackup>& lista);

}  // namespace pelorin

namespace pelorin {

struct Dispositivo;
struct RespostaAnalise;
struct ResultadoSalvar;
struct RespostaPrevia;

// [{"serial","estado","modelo"|null,"produto"|null}, ...] in list order
std::string json_dispositivos(const std::vector<Dispositivo>& lista);

// {"fonte":InfoFonte|null,"resumo":[{"categoria","nome","itens","arquivos","bytes","apagados"}],
//  "avisos":[{"chave","texto"}]}
std::string json_resposta_analise(const RespostaAnalise& r);

// {"pasta","relatorio","itens","arquivos","bytes","problemas":[{"item","motivo"}]}
std::string json_resultado_salvar(const ResultadoSalvar& r);

// {"total":..,"itens":[{"tipo":"arquivo"|"conversa"|"contato"|"chamada", the kind's keys..}]}
std::string json_resposta_previa(const RespostaPrevia& r);

// Answers `previa`: the page as JSON, or the preview body's failure text as a rejection.
void responder_previa(const Resultado<RespostaPrevia, std::string>& pagina, const RespostaUnica& resposta);

}  // namespace pelorin
