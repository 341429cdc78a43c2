#include "celular/src/iphone/extrair/whatsapp.hpp"

#include <unordered_map>

#include "celular/src/iphone/extrair/linhas.hpp"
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

  const auto titulos = TENTAR(ler_titulos(
      TENTAR(preparar(banco, "SELECT Z_PK, ZCONTACTJID, ZPARTNERNAME FROM ZWACHATSESSION")),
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
    TENTAR(percorrer(itens, [&](Celulas& c) {
      const std::int64_t chave = c.inteiro(0);
      auto caminho = c.texto(1);
      auto titulo = c.texto(2);
      if (c.pular()) return;
      midias[chave] = {std::move(caminho), std::move(titulo)};
    }));
  }

  const std::set<std::string> colunas = colunas_da_tabela(banco, "ZWAMESSAGE");
  const bool membros = colunas.contains("ZGROUPMEMBER") && !colunas_da_tabela(banco, "ZWAGROUPMEMBER").empty();
  const Consulta mensagens = TENTAR(preparar(
      banco, "SELECT m.ZCHATSESSION, m.ZISFROMME, m.ZTEXT, m.ZMESSAGEDATE, " + coluna_ou_null(colunas, "ZMEDIAITEM", "m") +
                 ", " + coluna_ou_null(colunas, "ZFROMJID", "m") + ", " + coluna_ou_null(colunas, "ZPUSHNAME", "m") + ", " +
                 (membros ? "g.ZCONTACTNAME" : "NULL") + " FROM ZWAMESSAGE m " +
                 (membros ? "LEFT JOIN ZWAGROUPMEMBER g ON g.Z_PK = m.ZGROUPMEMBER" : "") +
                 " ORDER BY m.ZCHATSESSION, m.ZMESSAGEDATE"));

  std::optional<std::int64_t> chat_atual;
  Conversa atual;
  auto fechar = [&] {
    if (chat_atual && !atual.mensagens.empty()) analise.conversas.push_back(std::move(atual));
    atual = Conversa{};
  };
  // A failed domain adds nothing: what the messages added before a failure is taken back.
  const std::size_t arquivos_antes = analise.arquivos.size();
  const std::size_t conversas_antes = analise.conversas.size();
  // Each author's name is kept once and shared by all of their messages.
  std::unordered_map<std::string, TextoCompartilhado> autores;
  const auto lidas = percorrer(mensagens, [&](Celulas& c) {
    const auto chat = c.inteiro_opcional(0);
    const auto de_mim = c.inteiro_opcional(1);
    const auto texto = c.texto(2);
    const auto data_bruta = c.numero(3);
    const auto midia = c.inteiro_opcional(4);
    const auto jid = c.texto(5);
    const auto apelido = c.texto(6);
    const auto membro = c.texto(7);
    if (c.pular() || !chat) return;
    if (chat != chat_atual) {
      fechar();
      chat_atual = chat;
      const auto titulo = titulos.find(*chat);
      atual = Conversa{titulo != titulos.end() ? titulo->second : sem_titulo, {}, Categoria::Whatsapp};
    }
    const Data data = data_bruta ? data_apple_sem_regras(*data_bruta) : std::nullopt;

    Mensagem m;
    std::optional<std::string> titulo_da_midia;
    if (midia) {
      const auto item = midias.find(*midia);
      if (item != midias.end() && item->second.caminho) {
        std::string_view caminho = *item->second.caminho;
        while (caminho.starts_with('/')) caminho.remove_prefix(1);
        const ArquivoManifesto* achado = backup.arquivo(dominio, "Message/" + std::string(caminho));
        if (!achado) achado = backup.arquivo(dominio, caminho);
        if (achado) {
          m.anexos.push_back(analise.arquivos.size());
          Arquivo a;
          a.data = data;
          a.origem = achado->id;
          a.nome = nome_do_arquivo(caminho);
          a.tamanho = achado->tamanho;
          a.anexo = true;
          a.categoria = Categoria::Whatsapp;
          analise.arquivos.push_back(std::move(a));
        }
        titulo_da_midia = item->second.titulo;
      }
    }
    m.texto = std::string(aparar(texto ? *texto : titulo_da_midia.value_or("")));
    if (m.texto.empty() && m.anexos.empty()) return;
    m.eu = de_mim == 1;
    const bool grupo = (jid && jid->find("@g.us") != std::string::npos) || membro;
    if (!m.eu && grupo) {
      std::string nome = membro ? *membro : apelido ? *apelido : antes_da_arroba(jid.value_or(""));
      auto [autor, novo] = autores.try_emplace(nome);
      if (novo) autor->second = std::move(nome);
      m.autor = autor->second;
    }
    m.data = data;
    atual.mensagens.push_back(std::move(m));
  });
  if (!lidas) {
    analise.arquivos.resize(arquivos_antes);
    analise.conversas.resize(conversas_antes);
    return lidas.erro();
  }
  fechar();
  return {};
}

}  // namespace pelorin
