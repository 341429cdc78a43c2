#include "celular/src/iphone/extrair/whatsapp.hpp"

#include <unordered_map>

#include "celular/src/iphone/extrair/analisar_iphone.hpp"
#include "celular/src/iphone/extrair/linhas.hpp"
#include "celular/src/iphone/extrair/mensagens_lidas.hpp"
#include "celular/src/iphone/extrair/mensagens.hpp"
#include "nucleo/src/idioma/traduzir.hpp"
#include "nucleo/src/texto/utf8.hpp"

namespace pelorin {
namespace {

struct Midia {
  std::optional<std::string> caminho;
  std::optional<std::string> titulo;
};

std::string antes_da_arroba(std::string_view jid) { return std::string(jid.substr(0, jid.find('@'))); }

}  // namespace

Resultado<void, Erro> ler_whatsapp(BackupIphone& backup, Analise& analise, std::string_view dominio) {
  auto aberto = TENTAR(backup.abrir_banco(dominio, "ChatStorage.sqlite"));
  if (!aberto) return {};
  sqlite3* banco = aberto->get();
  const std::string sem_titulo = traduzir("conversa-sem-titulo");
  FalhaDeLeitura falha("ChatStorage.sqlite");

  const auto titulos = TENTAR(ler_titulos(
      TENTAR(preparar(banco, "SELECT Z_PK, ZCONTACTJID, ZPARTNERNAME FROM ZWACHATSESSION")), falha,
      [&](const std::optional<std::string>& jid, const std::optional<std::string>& parceiro) {
        const std::string numero = jid ? antes_da_arroba(*jid) : "";
        if (parceiro && !e_branco(*parceiro)) return *parceiro;
        if (!numero.empty()) return "+" + numero;
        return sem_titulo;
      }));

  std::unordered_map<std::int64_t, Midia> midias;
  const std::set<std::string> colunas_midia = colunas_da_tabela(banco, "ZWAMEDIAITEM");
  if (!colunas_midia.empty()) {
    const Consulta itens = TENTAR(preparar(
        banco, "SELECT i.Z_PK, i.ZMEDIALOCALPATH, " + coluna_ou_null(colunas_midia, "ZTITLE", "i") + " FROM ZWAMEDIAITEM i"));
    TENTAR(percorrer(itens, falha, [&](Celulas& c) {
      const std::int64_t chave = c.inteiro(0);
      auto caminho = c.texto(1);
      auto titulo = c.texto(2);
      if (c.pular()) return;
      midias[chave] = {std::move(caminho), std::move(titulo)};
    }));
  }

  // The rows in the table's order, gathered by chat and sorted there (ties in the table's
  // order), so that a damaged page keeps those before it.
  MensagensPorConversa por_conversa;
  if (auto contagem = preparar(banco, "SELECT ZCHATSESSION, count(*) FROM ZWAMESSAGE GROUP BY ZCHATSESSION"))
    TENTAR(reservar_por_contagem(contagem.valor(), por_conversa));
  const std::set<std::string> colunas = colunas_da_tabela(banco, "ZWAMESSAGE");
  const bool membros = colunas.contains("ZGROUPMEMBER") && !colunas_da_tabela(banco, "ZWAGROUPMEMBER").empty();
  const Consulta mensagens = TENTAR(preparar(
      banco, "SELECT m.ZCHATSESSION, m.ZISFROMME, m.ZTEXT, m.ZMESSAGEDATE, " + coluna_ou_null(colunas, "ZMEDIAITEM", "m") +
                 ", " + coluna_ou_null(colunas, "ZFROMJID", "m") + ", " + coluna_ou_null(colunas, "ZPUSHNAME", "m") + ", " +
                 (membros ? "g.ZCONTACTNAME" : "NULL") + " FROM ZWAMESSAGE m " +
                 (membros ? "LEFT JOIN ZWAGROUPMEMBER g ON g.Z_PK = m.ZGROUPMEMBER" : "")));
  // The file of each row that has one, by the row's place in the table: it enters
  // Analise::arquivos once the rows are in order.
  std::unordered_map<std::int64_t, const ArquivoManifesto*> arquivo_da_linha;
  std::int64_t linha = 0;
  // Each author's name is kept once and shared by all of their messages.
  std::unordered_map<std::string, TextoCompartilhado> autores;
  TENTAR(percorrer(mensagens, falha, [&](Celulas& c) {
    const auto chat = c.inteiro_opcional(0);
    const auto de_mim = c.inteiro_opcional(1);
    const auto texto = c.texto(2);
    const NumeroDoBanco data = c.numero_exato(3);
    const auto midia = c.inteiro_opcional(4);
    const auto jid = c.texto(5);
    const auto apelido = c.texto(6);
    const auto membro = c.texto(7);
    if (c.pular() || !chat) return;

    const ArquivoManifesto* achado = nullptr;
    std::optional<std::string> titulo_da_midia;
    if (midia) {
      const auto item = midias.find(*midia);
      if (item != midias.end() && item->second.caminho) {
        std::string_view caminho = *item->second.caminho;
        while (caminho.starts_with('/')) caminho.remove_prefix(1);
        achado = backup.arquivo(dominio, "Message/" + std::string(caminho));
        if (!achado) achado = backup.arquivo(dominio, caminho);
        titulo_da_midia = item->second.titulo;
      }
    }
    Mensagem m;
    m.texto = std::string(aparar(texto ? *texto : titulo_da_midia.value_or("")));
    if (m.texto.empty() && !achado) return;
    const std::optional<double> valor = data.valor();
    m.data = valor ? data_apple_sem_regras(*valor) : std::nullopt;
    m.eu = de_mim == 1;
    const bool grupo = (jid && jid->find("@g.us") != std::string::npos) || membro;
    if (!m.eu && grupo) {
      std::string nome = membro ? *membro : apelido ? *apelido : antes_da_arroba(jid.value_or(""));
      auto [autor, novo] = autores.try_emplace(nome);
      if (novo) autor->second = std::move(nome);
      m.autor = autor->second;
    }
    if (achado) arquivo_da_linha.emplace(linha, achado);
    por_conversa.somar(*chat, data, linha++, std::move(m));
  }));

  por_conversa.entregar([&](std::int64_t chat, std::vector<Mensagem>& da_conversa, const std::vector<std::int64_t>& ordens) {
    for (std::size_t i = 0; i < da_conversa.size(); ++i) {
      const auto arquivo = arquivo_da_linha.find(ordens[i]);
      if (arquivo == arquivo_da_linha.end()) continue;
      Mensagem& m = da_conversa[i];
      const ArquivoManifesto& achado = *arquivo->second;
      m.anexos.push_back(analise.arquivos.size());
      // Its name is the last component of the media path, which the manifest's path ends with.
      analise.arquivos.push_back(Arquivo{m.data, std::string(achado.id), nome_do_arquivo(achado.caminho), "",
                                         achado.tamanho, false, true, Categoria::Whatsapp});
    }
    const auto titulo = titulos.find(chat);
    analise.conversas.push_back(
        Conversa{titulo != titulos.end() ? titulo->second : sem_titulo, std::move(da_conversa), Categoria::Whatsapp});
  });
  avisar_leitura_incompleta(analise, "whatsapp", falha);
  return {};
}

}  // namespace pelorin
