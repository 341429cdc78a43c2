#include "celular/src/iphone/extrair/whatsapp.hpp"

#include <algorithm>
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

// A group member: its name, when it has one; a row that could not be read makes the messages
// that name it be left out.
struct Membro {
  bool legivel = true;
  std::optional<std::string> nome;
};

std::string antes_da_arroba(std::string_view jid) { return std::string(jid.substr(0, jid.find('@'))); }

}  // namespace

Resultado<void, Erro> ler_whatsapp(BackupIphone& backup, Analise& analise, std::string_view dominio) {
  auto aberto = TENTAR(backup.abrir_banco(dominio, "ChatStorage.sqlite"));
  if (!aberto) return {};
  sqlite3* banco = aberto->get();
  const std::string sem_titulo = traduzir("conversa-sem-titulo");
  FalhaDeLeitura falha("ChatStorage.sqlite");

  // Each table is read alone, in its own order, and joined here: a damaged page of one costs
  // the rows on it. Every query is prepared before any row is read, so that a database lacking
  // one of them gives the warning and nothing else.
  LeitorDeTabela sessoes = TENTAR(LeitorDeTabela::preparar(banco, {"ZWACHATSESSION", "Z_PK, ZCONTACTJID, ZPARTNERNAME"}));
  std::optional<LeitorDeTabela> itens;
  const std::set<std::string> colunas_midia = colunas_da_tabela(banco, "ZWAMEDIAITEM");
  if (!colunas_midia.empty())
    itens = TENTAR(LeitorDeTabela::preparar(
        banco, {"ZWAMEDIAITEM", "Z_PK, ZMEDIALOCALPATH, " + coluna_ou_null(colunas_midia, "ZTITLE", "ZWAMEDIAITEM")}));
  const std::set<std::string> colunas = colunas_da_tabela(banco, "ZWAMESSAGE");
  const bool com_membros = colunas.contains("ZGROUPMEMBER") && !colunas_da_tabela(banco, "ZWAGROUPMEMBER").empty();
  LeitorDeTabela mensagens = TENTAR(LeitorDeTabela::preparar(
      banco, {"ZWAMESSAGE", "ZCHATSESSION, ZISFROMME, ZTEXT, ZMESSAGEDATE, " + coluna_ou_null(colunas, "ZMEDIAITEM", "ZWAMESSAGE") +
                                ", " + coluna_ou_null(colunas, "ZFROMJID", "ZWAMESSAGE") + ", " +
                                coluna_ou_null(colunas, "ZPUSHNAME", "ZWAMESSAGE") + ", " +
                                (com_membros ? "ZGROUPMEMBER" : "NULL")}));
  std::optional<LeitorDeTabela> membros;
  if (com_membros) membros = TENTAR(LeitorDeTabela::preparar(banco, {"ZWAGROUPMEMBER", "Z_PK, ZCONTACTNAME"}));

  PorChave<Midia> midias;
  if (itens) {
    TENTAR(ler_tabela(*itens, falha, [&](Celulas& c) {
      const std::int64_t chave = c.inteiro(0);
      auto caminho = c.texto(1);
      auto titulo = c.texto(2);
      if (!c.pular()) midias.somar(chave, {std::move(caminho), std::move(titulo)});
    }));
  }
  midias.fechar();
  // The name of each group member; a row of an unexpected type makes the messages that name it
  // be left out, as a join on it did.
  PorChave<Membro> nomes_dos_membros;
  if (membros) {
    TENTAR(ler_tabela(*membros, falha, [&](Celulas& c) {
      const std::int64_t chave = c.inteiro(0);
      if (c.pular()) return;
      auto nome = c.texto(1);
      nomes_dos_membros.somar(chave, Membro{!c.pular(), std::move(nome)});
    }));
  }
  nomes_dos_membros.fechar();

  // The messages in the table's order, each in its chat; put in order in memory (ties in the
  // table's order).
  MensagensLidas lidas;
  // The file of each message that has one, by its place in the table: it enters
  // Analise::arquivos once the messages are in order.
  std::unordered_map<std::int64_t, const ArquivoManifesto*> arquivo_da_linha;
  std::int64_t linha = 0;
  // Each author's name is kept once and shared by all of their messages.
  std::unordered_map<std::string, TextoCompartilhado> autores;
  TENTAR(ler_tabela(mensagens, falha, [&](Celulas& c) {
    const auto chat = c.inteiro_opcional(0);
    const auto de_mim = c.inteiro_opcional(1);
    const auto texto = c.texto(2);
    const NumeroDoBanco data = c.numero_exato(3);
    const auto midia = c.inteiro_opcional(4);
    const auto jid = c.texto(5);
    const auto apelido = c.texto(6);
    const std::optional<std::int64_t> chave_do_membro = c.referencia(7);
    if (c.pular() || !chat) return;
    const Membro* membro = chave_do_membro ? nomes_dos_membros.achar(*chave_do_membro) : nullptr;
    if (membro && !membro->legivel) return;
    const std::optional<std::string>* nome_do_membro = membro && membro->nome ? &membro->nome : nullptr;

    const ArquivoManifesto* achado = nullptr;
    std::optional<std::string> titulo_da_midia;
    if (const Midia* item = midia ? midias.achar(*midia) : nullptr; item && item->caminho) {
      std::string_view caminho = *item->caminho;
      while (caminho.starts_with('/')) caminho.remove_prefix(1);
      achado = backup.arquivo(dominio, "Message/" + std::string(caminho));
      if (!achado) achado = backup.arquivo(dominio, caminho);
      titulo_da_midia = item->titulo;
    }
    Mensagem m;
    m.texto = std::string(aparar(texto ? *texto : titulo_da_midia.value_or("")));
    if (m.texto.empty() && !achado) return;
    const std::optional<double> valor = data.valor();
    m.data = valor ? data_apple_sem_regras(*valor) : std::nullopt;
    m.eu = de_mim == 1;
    const bool grupo = (jid && jid->find("@g.us") != std::string::npos) || nome_do_membro;
    if (!m.eu && grupo) {
      std::string nome = nome_do_membro ? **nome_do_membro : apelido ? *apelido : antes_da_arroba(jid.value_or(""));
      auto [autor, novo] = autores.try_emplace(nome);
      if (novo) autor->second = std::move(nome);
      m.autor = autor->second;
    }
    if (achado) arquivo_da_linha.emplace(linha, achado);
    lidas.colocar(*chat, lidas.somar(data, linha++, std::move(m)));
  }));

  // The titles of the chats that kept a message.
  const auto titulos = TENTAR(ler_titulos(
      sessoes, falha, lidas.chats(), [&](std::optional<std::string_view> jid, std::optional<std::string_view> parceiro) {
        const std::string numero = jid ? antes_da_arroba(*jid) : "";
        if (parceiro && !e_branco(*parceiro)) return std::string(*parceiro);
        if (!numero.empty()) return "+" + numero;
        return sem_titulo;
      }));

  lidas.entregar([&](std::int64_t chat, std::vector<Mensagem>& da_conversa, const std::vector<std::int64_t>& ordens) {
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
