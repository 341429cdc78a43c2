// Phone databases laid out as an iPhone makes them, one page of each table and of each index
// overwritten in turn, with zeros or with a copy of another leaf of the same b-tree: what the
// analysis keeps of each category must be what SQLite can read of each table (each row once),
// joined as the category joins them, and the category's warning must come exactly when a table
// it reads lost rows. Also: every query of the analysis reads one table in its own order, and a
// join that names millions of chats without messages costs no memory.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <fstream>
#include <functional>
#include <map>
#include <set>

#include "celular/src/comum/ordem_contatos.hpp"
#include "celular/src/iphone/extrair/analisar_iphone.hpp"
#include "celular/src/iphone/extrair/fotos.hpp"
#include "celular/tests/apoio/backup_de_teste.hpp"
#include "celular/tests/apoio/bancos_de_iphone.hpp"
#include "celular/tests/apoio/impressao.hpp"
#include "celular/tests/apoio/leitura_de_backup.hpp"
#include "nucleo/tests/apoio/idioma_guardado.hpp"
#include "nucleo/tests/apoio/pasta_temporaria.hpp"
#include "nucleo/tests/apoio/processo_filho.hpp"

namespace {

namespace fs = std::filesystem;
using namespace pelorin;
using teste::BackupDeTeste;
using teste::ImagemDeBanco;
using teste::LinhaLida;
using teste::linhas_legiveis;

constexpr const char* HOME = "HomeDomain";
constexpr const char* MEDIA = "MediaDomain";
const std::string CAMERA(DOMINIO_CAMERA);
const std::string ZAP(DOMINIO_WHATSAPP);

std::string zeros(int n, int largura) {
  std::string r = std::to_string(n);
  return std::string(r.size() < static_cast<std::size_t>(largura) ? largura - r.size() : 0, '0') + r;
}
std::int64_t inteiro(const std::optional<std::string>& t) { return t ? std::stoll(*t) : 0; }

// ---- sms.db: 3,000 messages in 80 chats of two senders and the owner, each with a picture ----
// (the rows of chat and handle padded with a column the analysis does not read, so that every
// table spans a few leaves, and, in pages of 512 bytes, has pages between its root and its leaves;
// and some parts of deleted messages, a table of few rows a leaf)

constexpr int CHATS_SMS = 80;
constexpr int MENSAGENS_SMS = 3000;
constexpr int MENSAGENS_POR_ANEXO = 1;
int chat_da_mensagem(int m) { return 1 + (m * 7) % CHATS_SMS; }
std::string anexo_sms(int a) {
  return "Library/SMS/Attachments/" + std::to_string(a % 10) + "/" + std::to_string(a) + "/IMG_" + std::to_string(a) + ".jpeg";
}

std::string sql_sms() {
  std::string s = std::string(teste::ESQUEMA_SMS) + "BEGIN;";
  for (int c = 1; c <= CHATS_SMS; ++c) {
    s += "INSERT INTO chat (ROWID, guid, style, chat_identifier, display_name, account_login) VALUES (" + std::to_string(c) +
         ", 'chat-" + std::to_string(c) + "', 43, '+55119000" + zeros(c, 4) + "', " +
         (c % 5 == 0 ? std::string("NULL") : "'Grupo " + std::to_string(c) + "'") + ", '" + std::string(300, 'l') + "');";
    for (int h : {2 * c - 1, 2 * c}) {
      s += "INSERT INTO handle (ROWID, id, service, person_centric_id) VALUES (" + std::to_string(h) + ", '+5511988" +
           zeros(h, 5) + "', 'SMS', '" + std::string(200, 'p') + "');";
      s += "INSERT INTO chat_handle_join VALUES (" + std::to_string(c) + ", " + std::to_string(h) + ");";
    }
  }
  for (int m = 1; m <= MENSAGENS_SMS; ++m) {
    const int c = chat_da_mensagem(m);
    const std::string data = std::to_string(700000000 + m) + "000000000";
    s += "INSERT INTO message (ROWID, guid, text, handle_id, date, is_from_me, service) VALUES (" + std::to_string(m) +
         ", 'msg-" + std::to_string(m) + "', 'mensagem " + zeros(m, 4) + " " + std::string(80, 'x') + "', " +
         std::to_string(2 * c - m / CHATS_SMS % 2) + ", " + data + ", " + std::to_string(m / CHATS_SMS % 3 == 0) + ", 'SMS');";
    s += "INSERT INTO chat_message_join VALUES (" + std::to_string(c) + ", " + std::to_string(m) + ", " + data + ");";
    if (m % MENSAGENS_POR_ANEXO == 0) {
      const int a = m / MENSAGENS_POR_ANEXO;
      s += "INSERT INTO attachment (ROWID, guid, filename, transfer_name) VALUES (" + std::to_string(a) + ", 'at-" +
           std::to_string(a) + "', '~/" + anexo_sms(a) + "', 'IMG_" + std::to_string(a) + ".jpeg');";
      s += "INSERT INTO message_attachment_join VALUES (" + std::to_string(m) + ", " + std::to_string(a) + ");";
    }
  }
  for (int p = 1; p <= 20; ++p)
    s += "INSERT INTO recoverable_message_part (chat_id, message_id, part_index, delete_date, part_text) VALUES (1, " +
         std::to_string(10000 + p) + ", 0, 1, zeroblob(600));";
  return s + "COMMIT;";
}

// The conversations of one category, a line a message: text, then "eu", its author or "-",
// then the names of its attachments.
std::string conversas(const Analise& a, Categoria categoria) {
  std::string r;
  for (const Conversa& c : a.conversas) {
    if (c.categoria != categoria) continue;
    r += "# " + c.titulo + "\n";
    for (const Mensagem& m : c.mensagens) {
      r += m.texto + " | " + (m.eu ? std::string("eu") : m.autor.value_or("-")) + " |";
      for (const std::uint64_t i : m.anexos) r += " " + a.arquivos.at(i).nome;
      r += "\n";
    }
  }
  return r;
}

// One message of the expected conversations.
struct Esperada {
  std::string texto;
  bool eu;
  std::optional<std::string> autor;
  std::vector<std::string> anexos;
};

// Renders conversations as conversas() does; authors only where two or more people wrote.
std::string conversas_esperadas(const std::map<std::int64_t, std::pair<std::string, std::vector<Esperada>>>& por_chat) {
  std::string r;
  for (const auto& [chat, conversa] : por_chat) {
    const auto& [titulo, mensagens] = conversa;
    std::set<std::string> autores;
    for (const Esperada& m : mensagens)
      if (!m.eu && m.autor) autores.insert(*m.autor);
    r += "# " + titulo + "\n";
    for (const Esperada& m : mensagens) {
      r += m.texto + " | " + (m.eu ? std::string("eu") : autores.size() >= 2 && m.autor ? *m.autor : "-") + " |";
      for (const std::string& n : m.anexos) r += " " + n;
      r += "\n";
    }
  }
  return r;
}

std::string sms_esperado(const ImagemDeBanco& i, const ImagemDeBanco& d) {
  const auto mensagens = linhas_legiveis(i, d, "message", "text, handle_id, is_from_me");
  const auto juncao = linhas_legiveis(i, d, "chat_message_join", "chat_id, message_id");
  const auto handles = linhas_legiveis(i, d, "handle", "id");
  const auto chats = linhas_legiveis(i, d, "chat", "chat_identifier, display_name");
  const auto anexos = linhas_legiveis(i, d, "attachment", "transfer_name");
  const auto anexos_juncao = linhas_legiveis(i, d, "message_attachment_join", "message_id, attachment_id");
  std::map<std::int64_t, std::vector<std::int64_t>> por_chat;  // message row ids; dates follow them
  for (const auto& [id, j] : juncao)
    if (mensagens.contains(inteiro(j[1]))) por_chat[inteiro(j[0])].push_back(inteiro(j[1]));
  std::map<std::int64_t, std::vector<std::string>> anexos_da_mensagem;  // in the join's order
  for (const auto& [aid, aj] : anexos_juncao)
    if (const auto a = anexos.find(inteiro(aj[1])); a != anexos.end()) anexos_da_mensagem[inteiro(aj[0])].push_back(*a->second[0]);
  std::map<std::int64_t, std::pair<std::string, std::vector<Esperada>>> r;
  for (auto& [chat, ids] : por_chat) {
    std::sort(ids.begin(), ids.end());
    const auto c = chats.find(chat);
    std::string titulo = c == chats.end() ? "Conversa" : c->second[1] ? *c->second[1] : *c->second[0];
    std::vector<Esperada> lista;
    for (const std::int64_t id : ids) {
      const LinhaLida& m = mensagens.at(id);
      Esperada e{m[0]->substr(0, m[0]->find_last_not_of(' ') + 1), inteiro(m[2]) == 1, std::nullopt, {}};
      if (const auto h = handles.find(inteiro(m[1])); h != handles.end()) e.autor = h->second[0];
      if (const auto a = anexos_da_mensagem.find(id); a != anexos_da_mensagem.end()) e.anexos = a->second;
      lista.push_back(std::move(e));
    }
    r[chat] = {titulo, std::move(lista)};
  }
  return conversas_esperadas(r);
}

// ---- ChatStorage.sqlite: 2,000 messages in 80 chats, every fourth a group of four members, two of
// whom write ----
// (the rows of chats, members and media padded with a column the analysis does not read, so that
// every table spans a few leaves, and, in pages of 512 bytes, has pages between its root and its
// leaves; and receipts of some messages, a table of one row a leaf)

constexpr int CHATS_ZAP = 80;
constexpr int MENSAGENS_ZAP = 2000;
int sessao_da_mensagem(int i) { return 1 + (i * 3) % CHATS_ZAP; }
// The Z_PK of member `k` (1 to 4) of the group of chat `c`.
int membro(int c, int k) { return (c / 4 - 1) * 4 + k; }
std::string jid_da_sessao(int s) {
  return s % 4 == 0 ? "1203630000" + zeros(s, 3) + "@g.us" : "5511977" + zeros(s, 4) + "@s.whatsapp.net";
}

std::string sql_whatsapp() {
  std::string s = std::string(teste::ESQUEMA_WHATSAPP) + "BEGIN;";
  for (int c = 1; c <= CHATS_ZAP; ++c) {
    s += "INSERT INTO ZWACHATSESSION (Z_PK, Z_ENT, ZCONTACTJID, ZPARTNERNAME, ZLASTMESSAGETEXT) VALUES (" + std::to_string(c) +
         ", 4, '" + jid_da_sessao(c) + "', " + (c % 3 == 0 ? std::string("NULL") : "'Contato " + std::to_string(c) + "'") +
         ", '" + std::string(330, 't') + "');";
    if (c % 4 == 0)
      for (int k : {1, 2, 3, 4})
        s += "INSERT INTO ZWAGROUPMEMBER (Z_PK, ZCHATSESSION, ZCONTACTNAME, ZMEMBERJID) VALUES (" +
             std::to_string(membro(c, k)) + ", " + std::to_string(c) + ", 'Membro " + std::to_string(c) + "-" +
             std::to_string(k) + "', '5511' || " + std::to_string(k) + " || '" + std::string(330, 'j') + "@s.whatsapp.net');";
  }
  for (int r = 1; r <= 10; ++r)
    s += "INSERT INTO ZWAMESSAGEINFO (Z_PK, Z_ENT, ZMESSAGE, ZRECEIPTINFO) VALUES (" + std::to_string(r) + ", 10, " +
         std::to_string(r) + ", zeroblob(2500));";
  for (int i = 1; i <= MENSAGENS_ZAP; ++i) {
    const int c = sessao_da_mensagem(i);
    const bool grupo = c % 4 == 0;
    const std::string midia = i % 25 == 0 ? std::to_string(i) : "NULL";
    if (i % 25 == 0)
      s += "INSERT INTO ZWAMEDIAITEM (Z_PK, ZMESSAGE, ZMEDIALOCALPATH, ZMEDIAURL) VALUES (" + midia + ", " + std::to_string(i) +
           ", 'Media/" + std::to_string(c) + "/" + std::to_string(i) + ".jpg', 'https://mmg.whatsapp.net/" +
           std::string(200, 'u') + "');";
    s += "INSERT INTO ZWAMESSAGE (Z_PK, Z_ENT, ZISFROMME, ZCHATSESSION, ZGROUPMEMBER, ZMEDIAITEM, ZMESSAGEDATE, ZFROMJID,"
         " ZPUSHNAME, ZSTANZAID, ZTEXT) VALUES (" +
         std::to_string(i) + ", 9, " + std::to_string(i / CHATS_ZAP % 4 == 0) + ", " + std::to_string(c) + ", " +
         (grupo ? std::to_string(membro(c, 1 + i / CHATS_ZAP % 2)) : "NULL") + ", " + midia + ", " + std::to_string(700000000 + i) +
         ".5, '" + jid_da_sessao(c) + "', " + (grupo ? "'Apelido " + std::to_string(1 + i / CHATS_ZAP % 2) + "'" : std::string("NULL")) +
         ", 'stanza-" + std::to_string(i) + "', 'zap " + zeros(i, 4) + " " + std::string(60, 'y') + "');";
  }
  return s + "COMMIT;";
}

std::string whatsapp_esperado(const ImagemDeBanco& i, const ImagemDeBanco& d) {
  const auto mensagens = linhas_legiveis(i, d, "ZWAMESSAGE", "ZCHATSESSION, ZISFROMME, ZTEXT, ZMEDIAITEM, ZFROMJID, ZPUSHNAME, ZGROUPMEMBER");
  const auto sessoes = linhas_legiveis(i, d, "ZWACHATSESSION", "ZCONTACTJID, ZPARTNERNAME");
  const auto membros = linhas_legiveis(i, d, "ZWAGROUPMEMBER", "ZCONTACTNAME");
  const auto midias = linhas_legiveis(i, d, "ZWAMEDIAITEM", "ZMEDIALOCALPATH");
  std::map<std::int64_t, std::pair<std::string, std::vector<Esperada>>> r;
  for (const auto& [id, m] : mensagens) {  // by Z_PK: dates follow it
    const std::int64_t chat = inteiro(m[0]);
    auto& [titulo, lista] = r[chat];
    if (lista.empty()) {
      const auto s = sessoes.find(chat);
      titulo = s == sessoes.end() ? "Conversa" : s->second[1] ? *s->second[1] : "+" + s->second[0]->substr(0, s->second[0]->find('@'));
    }
    Esperada e{m[2]->substr(0, m[2]->find_last_not_of(' ') + 1), inteiro(m[1]) == 1, std::nullopt, {}};
    const bool grupo = m[4]->find("@g.us") != std::string::npos;
    if (grupo) {
      const auto membro = m[6] ? membros.find(inteiro(m[6])) : membros.end();
      e.autor = membro != membros.end() ? *membro->second[0] : m[5] ? *m[5] : m[4]->substr(0, m[4]->find('@'));
    }
    if (m[3] && midias.contains(inteiro(m[3]))) e.anexos.push_back(std::to_string(id) + ".jpg");
    lista.push_back(std::move(e));
  }
  // WhatsApp shows authors in every group message, not only where two people wrote.
  std::string t;
  for (const auto& [chat, conversa] : r) {
    t += "# " + conversa.first + "\n";
    for (const Esperada& m : conversa.second) {
      t += m.texto + " | " + (m.eu ? std::string("eu") : m.autor.value_or("-")) + " |";
      for (const std::string& n : m.anexos) t += " " + n;
      t += "\n";
    }
  }
  return t;
}

// ---- CallHistory.storedata: 1,500 calls, and the numbers of 60 (a table of fewer rows a leaf) ----

std::string sql_chamadas() {
  std::string s = std::string(teste::ESQUEMA_CHAMADAS) + "BEGIN;";
  for (int i = 1; i <= 1500; ++i)
    s += "INSERT INTO ZCALLRECORD (Z_PK, Z_ENT, ZANSWERED, ZORIGINATED, ZDATE, ZDURATION, ZADDRESS, ZLOCATION, ZUNIQUE_ID)"
         " VALUES (" + std::to_string(i) + ", 2, " + std::to_string(i % 3 != 0) + ", " + std::to_string(i % 2) + ", " +
         std::to_string(700000000 + (i * 37) % 1500 * 100) + ".0, " + std::to_string(i % 60) + ", '+5511955" + zeros(i, 4) +
         "', 'Cidade " + std::string(40, 'z') + "', 'uuid-" + std::to_string(i) + "');";
  for (int h = 1; h <= 60; ++h)
    s += "INSERT INTO ZHANDLE (Z_PK, Z_ENT, ZTYPE, ZNORMALIZEDVALUE, ZVALUE) VALUES (" + std::to_string(h) + ", 3, 2, '+5511955" +
         zeros(h, 4) + "', '+55 11 955" + zeros(h, 4) + std::string(300, ' ') + "');";
  return s + "COMMIT;";
}

std::string chamadas(const Analise& a) {
  std::string r;
  for (const Chamada& c : a.chamadas) r += c.numero + " " + std::to_string(c.data.value_or(0)) + "\n";
  return r;
}

std::string chamadas_esperadas(const ImagemDeBanco& i, const ImagemDeBanco& d) {
  std::vector<std::pair<double, std::string>> r;
  for (const auto& [id, l] : linhas_legiveis(i, d, "ZCALLRECORD", "ZDATE, ZADDRESS")) r.emplace_back(std::stod(*l[0]), *l[1]);
  std::sort(r.begin(), r.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
  std::string t;
  for (const auto& [data, numero] : r) t += numero + " " + std::to_string(static_cast<std::int64_t>(data) + 978307200) + "\n";
  return t;
}

// ---- AddressBook.sqlitedb: 800 people with a phone and an e-mail each, and their text to search
// (a table of fewer rows a leaf) ----

std::string sql_agenda() {
  std::string s = std::string(teste::ESQUEMA_AGENDA) + "BEGIN;";
  for (int p = 1; p <= 800; ++p) {
    s += "INSERT INTO ABPerson (ROWID, First, Last, FirstSort, Note) VALUES (" + std::to_string(p) + ", 'Nome " + zeros(p, 4) +
         "', 'Sobrenome', 'nome " + zeros(p, 4) + "', '" + std::string(60, 'n') + "');";
    s += "INSERT INTO ABMultiValue (UID, record_id, property, identifier, label, value) VALUES (" + std::to_string(2 * p - 1) +
         ", " + std::to_string(p) + ", 3, 0, 1, '+5511966" + zeros(p, 4) + "'), (" + std::to_string(2 * p) + ", " +
         std::to_string(p) + ", 4, 0, 2, 'pessoa" + std::to_string(p) + "@exemplo.com');";
    s += "INSERT INTO ABPersonFullTextSearch_content (docid, c0First, c1Last, c15Phone, c16Email) VALUES (" +
         std::to_string(p) + ", 'Nome " + zeros(p, 4) + "', 'Sobrenome', '" + std::string(200, '5') + "', 'pessoa" +
         std::to_string(p) + "@exemplo.com');";
  }
  return s + "COMMIT;";
}

std::string contatos(std::vector<Contato> c) {
  std::sort(c.begin(), c.end(), [](const Contato& a, const Contato& b) { return a.nome < b.nome; });
  std::string r;
  for (const Contato& p : c) {
    r += p.nome + " |";
    for (const std::string& t : p.telefones) r += " " + t;
    r += " |";
    for (const std::string& e : p.emails) r += " " + e;
    r += "\n";
  }
  return r;
}

std::string contatos_esperados(const ImagemDeBanco& i, const ImagemDeBanco& d) {
  const auto pessoas = linhas_legiveis(i, d, "ABPerson", "First, Last");
  std::map<std::int64_t, Contato> r;
  for (const auto& [id, p] : pessoas) r[id].nome = *p[0] + " " + *p[1];
  for (const auto& [id, v] : linhas_legiveis(i, d, "ABMultiValue", "record_id, property, value")) {
    const auto p = r.find(inteiro(v[0]));
    if (p != r.end()) (inteiro(v[1]) == 3 ? p->second.telefones : p->second.emails).push_back(*v[2]);
  }
  std::vector<Contato> lista;
  for (auto& [id, c] : r) lista.push_back(std::move(c));
  return contatos(std::move(lista));
}

// ---- Photos.sqlite: 800 photos, every tenth in the trash, and more of their attributes (a table of
// fewer rows a leaf) ----

std::string nome_da_foto(int i) { return "IMG_" + zeros(i, 4) + ".JPG"; }

std::string sql_fotos() {
  std::string s = std::string(teste::ESQUEMA_FOTOS) + "BEGIN;";
  for (int i = 1; i <= 800; ++i)
    s += "INSERT INTO ZASSET (Z_PK, Z_ENT, ZKIND, ZTRASHEDSTATE, ZDATECREATED, ZDIRECTORY, ZFILENAME, ZUUID) VALUES (" +
         std::to_string(i) + ", 3, 0, " + std::to_string(i % 10 == 0) + ", " + std::to_string(700000000 + i) +
         ", 'DCIM/100APPLE', '" + nome_da_foto(i) + "', 'uuid-" + std::to_string(i) + std::string(60, '-') + "');"
         "INSERT INTO ZADDITIONALASSETATTRIBUTES (Z_PK, Z_ENT, ZASSET, ZORIGINALFILESIZE, ZORIGINALFILENAME,"
         " ZPLACEANNOTATIONDATA) VALUES (" + std::to_string(i) + ", 1, " + std::to_string(i) + ", 1, '" + nome_da_foto(i) +
         "', zeroblob(300));";
  return s + "COMMIT;";
}

std::string fotos(const Analise& a) {
  std::string r;
  for (const Arquivo& f : a.arquivos)
    if (f.categoria == Categoria::Fotos) r += f.nome + " " + std::to_string(f.data.value_or(0)) + (f.apagado ? " apagada" : "") + "\n";
  return r;
}

std::string fotos_esperadas(const ImagemDeBanco& i, const ImagemDeBanco& d) {
  const auto ativos = linhas_legiveis(i, d, "ZASSET", "ZDATECREATED, ZTRASHEDSTATE");
  std::string r;
  for (int f = 1; f <= 800; ++f) {
    const auto a = ativos.find(f);
    if (a == ativos.end()) r += nome_da_foto(f) + " 1600000000\n";
    else r += nome_da_foto(f) + " " + std::to_string(inteiro(a->second[0]) + 978307200) + (inteiro(a->second[1]) == 1 ? " apagada" : "") + "\n";
  }
  return r;
}

struct Caso {
  const char* chave;
  std::string dominio;
  std::string caminho;
  std::string sql;
  std::set<std::string> tabelas;  // the tables the step reads
  std::string aviso;               // the warning up to the damage's text, after the database's name
  std::function<void(BackupDeTeste&)> arquivos;
  std::function<std::string(const ImagemDeBanco&, const ImagemDeBanco&)> esperado;
  std::function<std::string(const Analise&)> obtido;
};

std::vector<Caso> casos() {
  return {
      {"mensagens", HOME, "Library/SMS/sms.db", sql_sms(),
       {"message", "chat_message_join", "handle", "chat", "attachment", "message_attachment_join"},
       "Não consegui ler todas as mensagens; as que consegui ler foram mantidas: sms.db: ",
       [](BackupDeTeste& b) {
         for (int a = 1; a <= MENSAGENS_SMS / MENSAGENS_POR_ANEXO; ++a) b.arquivo(MEDIA, anexo_sms(a), "jpeg " + std::to_string(a));
       },
       sms_esperado, [](const Analise& a) { return conversas(a, Categoria::Mensagens); }},
      {"whatsapp", ZAP, "ChatStorage.sqlite", sql_whatsapp(), {"ZWAMESSAGE", "ZWACHATSESSION", "ZWAGROUPMEMBER", "ZWAMEDIAITEM"},
       "Não consegui ler todas as conversas do WhatsApp; o que consegui ler foi mantido: ChatStorage.sqlite: ",
       [](BackupDeTeste& b) {
         for (int i = 25; i <= MENSAGENS_ZAP; i += 25)
           b.arquivo(ZAP, "Message/Media/" + std::to_string(sessao_da_mensagem(i)) + "/" + std::to_string(i) + ".jpg", "jpeg");
       },
       whatsapp_esperado, [](const Analise& a) { return conversas(a, Categoria::Whatsapp); }},
      {"chamadas", HOME, "Library/CallHistoryDB/CallHistory.storedata", sql_chamadas(), {"ZCALLRECORD"},
       "Não consegui ler todas as chamadas; as que consegui ler foram mantidas: CallHistory.storedata: ",
       [](BackupDeTeste&) {}, chamadas_esperadas, chamadas},
      {"contatos", HOME, "Library/AddressBook/AddressBook.sqlitedb", sql_agenda(), {"ABPerson", "ABMultiValue"},
       "Não consegui ler todos os contatos; os que consegui ler foram mantidos: AddressBook.sqlitedb: ",
       [](BackupDeTeste&) {}, contatos_esperados, [](const Analise& a) { return contatos(a.contatos); }},
      {"fotos", CAMERA, "Media/PhotoData/Photos.sqlite", sql_fotos(), {"ZASSET"},
       "Não consegui ler a biblioteca de fotos inteira (todas as fotos são salvas mesmo assim, algumas pela data do "
       "arquivo): Photos.sqlite: ",
       [](BackupDeTeste& b) {
         for (int i = 1; i <= 800; ++i) b.arquivo(CAMERA, "Media/DCIM/100APPLE/" + nome_da_foto(i), "f", 1600000000);
       },
       fotos_esperadas, fotos},
  };
}

using teste::analisar_pasta;

// One damage of a case's database: its bytes, and the b-tree it hit.
struct Dano {
  std::string descricao;
  std::string banco;
  std::string arvore;
  bool tabela;  // the b-tree is a table (not an index)
};

class PaginasDanificadas : public teste::PastaTemporaria {
 protected:
  // Writes the backup of `c` with its database intact, then with each of `danos` in turn in
  // its place: what the analysis keeps is what SQLite can read of each table by row id, and the
  // step's warning, ending in `detalhe`, comes exactly when the damage hit a table it reads.
  void conferir(const Caso& c, const std::string& inteiro, const std::vector<Dano>& danos, const std::string& detalhe) {
    BackupDeTeste b;
    c.arquivos(b);
    b.arquivo(c.dominio, c.caminho, inteiro);
    const fs::path pasta = pasta_ / c.chave;
    b.escrever(pasta);
    const std::string id = teste::id_de(c.dominio, c.caminho);
    const fs::path arquivo = pasta / id.substr(0, 2) / id;
    const ImagemDeBanco intacta(inteiro);
    const std::string tudo = c.esperado(intacta, intacta);
    {
      const Analise a = analisar_pasta(pasta);
      EXPECT_EQ(c.obtido(a), tudo);
      EXPECT_TRUE(a.avisos.empty());
    }
    for (const Dano& d : danos) {
      SCOPED_TRACE(d.descricao);
      teste::gravar_arquivo(arquivo, d.banco);
      const ImagemDeBanco danificada(d.banco);
      const Analise a = analisar_pasta(pasta);
      const std::string esperado = c.esperado(intacta, danificada);
      EXPECT_EQ(c.obtido(a), esperado);
      if (d.tabela && c.tabelas.contains(d.arvore)) {
        EXPECT_NE(esperado, tudo);  // the page held rows the step reads
        EXPECT_EQ(a.avisos, (std::vector<Aviso>{{c.chave, c.aviso + detalhe}}));
      } else {
        EXPECT_EQ(esperado, tudo);
        EXPECT_TRUE(a.avisos.empty());
      }
    }
  }

  teste::IdiomaGuardado idioma_{"pt-BR"};
};

TEST_F(PaginasDanificadas, CadaPaginaCustaSoAsLinhasQueGuarda) {
  for (const Caso& c : casos()) {
    SCOPED_TRACE(c.chave);
    const std::string inteiro = teste::bytes_de_banco(c.sql);
    std::vector<Dano> danos;
    for (const teste::PaginaDeArvore& p : teste::paginas_a_danificar(inteiro))
      danos.push_back({p.arvore + ", page " + std::to_string(p.numero) + " (" + p.tipo + ")",
                       teste::zerar_pagina(inteiro, p.numero), p.arvore, p.tabela});
    conferir(c, inteiro, danos, "database disk image is malformed");
  }
}

// A leaf that holds a copy of another leaf of its b-tree (a misdirected write), which SQLite
// reads without an error: each row the step reads is kept once, the rows of the overwritten leaf
// are lost, and the step warns. In every table each step reads (each spans a few leaves), and in
// every index, which costs nothing.
TEST_F(PaginasDanificadas, FolhaComCopiaDeOutraNaoRepeteLinhas) {
  for (const Caso& c : casos()) {
    SCOPED_TRACE(c.chave);
    const std::string inteiro = teste::bytes_de_banco(c.sql);
    std::set<std::string> copiadas;
    std::vector<Dano> danos;
    for (const teste::FolhaCopiada& f : teste::folhas_a_copiar(inteiro)) {
      danos.push_back({f.arvore + ", " + f.qual + " (page " + std::to_string(f.numero) + " holding page " +
                           std::to_string(f.de) + ")",
                       teste::copiar_pagina(inteiro, f.de, f.numero), f.arvore, f.tabela});
      copiadas.insert(f.arvore);
    }
    for (const std::string& t : c.tabelas) EXPECT_TRUE(copiadas.contains(t)) << t << " spans one leaf";
    conferir(c, inteiro, danos, "rows out of order (a damaged page)");
  }
}

// The warnings of an analysis as text, "<chave>: <texto>" each.
std::vector<std::string> avisos(const Analise& a) {
  std::vector<std::string> r;
  for (const Aviso& v : a.avisos) r.push_back(v.chave + ": " + v.texto);
  return r;
}

// A table whose pages no longer reach all its rows, which SQLite reads without an error, as a
// sound table of fewer rows: its root, or a page between the root and the leaves (in databases of
// pages of 512 bytes, where the tables are deep enough to have one), holding a copy of one of its
// leaves, or a leaf holding a leaf of another table whose row ids lie within its own, whose rows
// read in its place. In every table each step reads (each has an index, which SQLite counts the
// table by): the analysis keeps what the pages give, exactly what it keeps of the same database
// with the table's indexes gone from its schema, which it reads without a warning (nothing counts
// the table there); and the step warns that rows are missing.
TEST_F(PaginasDanificadas, PaginasQueNaoAlcancamTodasAsLinhas) {
  const std::string faltando = "rows missing from the table's pages (a damaged page)";
  for (const Caso& c : casos()) {
    SCOPED_TRACE(c.chave);
    std::set<std::string> raizes, meios, estranhas;
    for (const char* pagina : {"", "PRAGMA page_size = 512;"}) {
      const std::string inteiro = teste::bytes_de_banco(pagina + c.sql);
      const bool funda = *pagina != '\0';
      SCOPED_TRACE(funda ? "pages of 512 bytes" : "pages of 4096 bytes");
      std::vector<teste::PaginaSobrescrita> danos;
      for (const teste::PaginaSobrescrita& p : teste::raizes_e_meios_a_sobrescrever(inteiro)) {
        if (!c.tabelas.contains(p.arvore) || (p.numero == teste::arvores(inteiro).at(p.arvore).raiz) == funda) continue;
        danos.push_back(p);
        (funda ? meios : raizes).insert(p.arvore);
      }
      if (!funda) {
        for (const std::string& t : c.tabelas) {
          const auto p = teste::folha_de_outra_tabela(inteiro, t);
          if (!p) continue;
          danos.push_back(*p);
          estranhas.insert(t);
        }
      }
      BackupDeTeste b;
      c.arquivos(b);
      b.arquivo(c.dominio, c.caminho, inteiro);
      const fs::path pasta = pasta_ / (std::string(c.chave) + (funda ? "-512" : ""));
      b.escrever(pasta);
      const std::string id = teste::id_de(c.dominio, c.caminho);
      const fs::path arquivo = pasta / id.substr(0, 2) / id;
      const ImagemDeBanco intacta(inteiro);
      const std::string tudo = c.esperado(intacta, intacta);
      EXPECT_EQ(c.obtido(analisar_pasta(pasta)), tudo);
      for (const teste::PaginaSobrescrita& d : danos) {
        SCOPED_TRACE(d.arvore + ", " + d.qual + " (page " + std::to_string(d.numero) + " holding page " +
                     std::to_string(d.de) + ")");
        const std::string danificado = teste::copiar_pagina(inteiro, d.de, d.numero);
        teste::gravar_arquivo(arquivo, teste::sem_indices(danificado, d.arvore));
        const Analise sem_indices = analisar_pasta(pasta);
        EXPECT_EQ(avisos(sem_indices), std::vector<std::string>{});
        teste::gravar_arquivo(arquivo, danificado);
        const Analise a = analisar_pasta(pasta);
        EXPECT_EQ(avisos(a), std::vector<std::string>{c.chave + std::string(": ") + c.aviso + faltando});
        EXPECT_EQ(c.obtido(a), c.obtido(sem_indices));
        EXPECT_NE(c.obtido(a), tudo);
        // A copy of one of its own leaves holds the table's own rows: what SQLite finds of each by
        // its row id.
        if (d.qual.find("holding a leaf of ") == std::string::npos) {
          const ImagemDeBanco danificada(danificado);
          EXPECT_EQ(c.obtido(a), c.esperado(intacta, danificada));
        }
      }
    }
    EXPECT_EQ(raizes, c.tabelas);
    EXPECT_EQ(estranhas, c.tabelas);
    EXPECT_EQ(meios, c.tabelas);
  }
}

// The statements run on every connection opened while a Rastreio lives (through SQLite's
// automatic extensions, which every new connection runs): the test's window on the queries.
std::vector<std::string>* consultas_vistas = nullptr;

int ao_executar(unsigned, void*, void* consulta, void*) {
  if (consultas_vistas) consultas_vistas->push_back(sqlite3_sql(static_cast<sqlite3_stmt*>(consulta)));
  return 0;
}

int ao_abrir(sqlite3* banco, char**, const sqlite3_api_routines*) {
  sqlite3_trace_v2(banco, SQLITE_TRACE_STMT, ao_executar, nullptr);
  return SQLITE_OK;
}

class Rastreio {
 public:
  Rastreio() {
    consultas_vistas = &consultas;
    sqlite3_auto_extension(reinterpret_cast<void (*)()>(ao_abrir));
  }
  ~Rastreio() {
    sqlite3_cancel_auto_extension(reinterpret_cast<void (*)()>(ao_abrir));
    consultas_vistas = nullptr;
  }
  std::vector<std::string> consultas;
};

// The plan SQLite makes for `sql` on `banco`, a line a step.
std::vector<std::string> plano(sqlite3* banco, const std::string& sql) {
  std::vector<std::string> r;
  sqlite3_stmt* s = nullptr;
  EXPECT_EQ(sqlite3_prepare_v2(banco, ("EXPLAIN QUERY PLAN " + sql).c_str(), -1, &s, nullptr), SQLITE_OK) << sql;
  while (sqlite3_step(s) == SQLITE_ROW) r.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(s, 3)));
  sqlite3_finalize(s);
  return r;
}

// Every query of the analysis (the manifest's rows and each step's) reads one table, in the
// order of its row ids, through no index, sorting nothing: on the databases as a phone lays
// them out, where the joins of before scanned an index and looked the rows up elsewhere.
TEST_F(PaginasDanificadas, CadaConsultaLeUmaTabelaNaSuaOrdem) {
  std::vector<std::unique_ptr<ImagemDeBanco>> imagens;
  BackupDeTeste b;
  for (const Caso& c : casos()) {
    c.arquivos(b);
    const std::string bytes = teste::bytes_de_banco(c.sql);
    b.arquivo(c.dominio, c.caminho, bytes);
    imagens.push_back(std::make_unique<ImagemDeBanco>(bytes));
  }
  const std::string gravacoes =
      "CREATE TABLE ZCLOUDRECORDING (Z_PK INTEGER PRIMARY KEY, ZDATE TIMESTAMP, ZPATH VARCHAR, ZCUSTOMLABEL VARCHAR);"
      "CREATE INDEX ZCLOUDRECORDING_ZPATH_INDEX ON ZCLOUDRECORDING (ZPATH);"
      "INSERT INTO ZCLOUDRECORDING VALUES (1, 1, 'a.m4a', 'Reunião');";
  b.banco("AppDomainGroup-group.com.apple.VoiceMemos.shared", "Recordings/CloudRecordings.db", gravacoes);
  imagens.push_back(std::make_unique<ImagemDeBanco>(teste::bytes_de_banco(gravacoes)));
  // The manifest's table as a phone makes it, with its indexes (one of them on flags).
  imagens.push_back(std::make_unique<ImagemDeBanco>(teste::bytes_de_banco(
      "CREATE TABLE Files (fileID TEXT PRIMARY KEY, domain TEXT, relativePath TEXT, flags INTEGER, file BLOB);"
      "CREATE INDEX FilesDomainIdx ON Files(domain); CREATE INDEX FilesRelativePathIdx ON Files(relativePath);"
      "CREATE INDEX FilesFlagsIdx ON Files(flags);")));
  b.escrever(pasta_ / "todos");

  Rastreio rastreio;
  const Analise a = analisar_pasta(pasta_ / "todos");
  EXPECT_TRUE(a.avisos.empty());
  EXPECT_FALSE(a.conversas.empty());
  std::set<std::string> lidas;
  for (const std::string& sql : rastreio.consultas) {
    // The schema, and the count of a table's rows through its index, which the rows read are
    // checked against.
    if (sql.starts_with("PRAGMA") || sql.find("count(") != std::string::npos) continue;
    SCOPED_TRACE(sql);
    const std::size_t de = sql.find(" FROM ");
    ASSERT_NE(de, std::string::npos);
    const std::string tabela = sql.substr(de + 6, sql.find(' ', de + 6) - de - 6);
    lidas.insert(tabela);
    const auto imagem = std::find_if(imagens.begin(), imagens.end(), [&](const auto& i) {
      sqlite3_stmt* s = nullptr;
      sqlite3_prepare_v2(i->get(), "SELECT 1 FROM sqlite_schema WHERE type = 'table' AND name = ?", -1, &s, nullptr);
      sqlite3_bind_text(s, 1, tabela.c_str(), -1, SQLITE_TRANSIENT);
      const bool tem = sqlite3_step(s) == SQLITE_ROW;
      sqlite3_finalize(s);
      return tem;
    });
    ASSERT_NE(imagem, imagens.end());
    EXPECT_EQ(plano((*imagem)->get(), sql), std::vector<std::string>{"SEARCH " + tabela + " USING INTEGER PRIMARY KEY (rowid>?)"});
  }
  EXPECT_EQ(lidas, (std::set<std::string>{"ABMultiValue", "ABPerson", "Files", "ZASSET", "ZCALLRECORD", "ZCLOUDRECORDING",
                                          "ZWACHATSESSION", "ZWAGROUPMEMBER", "ZWAMEDIAITEM", "ZWAMESSAGE", "attachment",
                                          "chat", "chat_message_join", "handle", "message", "message_attachment_join"}));
}

// A join that names half a million chats, each of a message the table does not hold, beside one
// real message: the analysis keeps the one conversation, and its memory does not grow with the
// chats claimed (a place was kept, or reserved from a count, for each of them).
TEST_F(PaginasDanificadas, JuncaoQueNomeiaConversasSemMensagensNaoCustaMemoria) {
  constexpr int CHATS = 500'000;
  BackupDeTeste b;
  b.banco(HOME, "Library/SMS/sms.db",
          std::string(teste::ESQUEMA_SMS) +
              "INSERT INTO chat (ROWID, guid, chat_identifier, display_name) VALUES (1, 'c', '+5511', 'Única');"
              "INSERT INTO message (ROWID, guid, text, date) VALUES (1, 'm', 'a única mensagem', 1);"
              "INSERT INTO chat_message_join (chat_id, message_id) VALUES (1, 1);"
              "WITH RECURSIVE n(x) AS (SELECT 2 UNION ALL SELECT x + 1 FROM n WHERE x < " + std::to_string(CHATS) + ")"
              " INSERT INTO chat_message_join (chat_id, message_id) SELECT x, 1000000 + x FROM n;");
  b.escrever(pasta_ / "juncao");
  // In a child of its own, so that its peak memory is its own: the growth of its peak over what
  // it held when it began.
  const auto memoria_kib = [](const char* campo) {
    std::ifstream status("/proc/self/status");
    for (std::string linha; std::getline(status, linha);)
      if (linha.starts_with(campo)) return std::stol(linha.substr(std::strlen(campo)));
    return 0L;
  };
  const std::string r = teste::no_filho([&]() -> std::string {
    const long antes = memoria_kib("VmRSS:");
    const Analise a = analisar_pasta(pasta_ / "juncao");
    const long pico = memoria_kib("VmHWM:");
    if (conversas(a, Categoria::Mensagens) != "# Única\na única mensagem | - |\n") return "wrong: " + conversas(a, Categoria::Mensagens);
    if (!a.avisos.empty()) return "warning: " + a.avisos[0].texto;
    return std::to_string((pico - antes) / 1024);
  });
  ASSERT_FALSE(r.empty());
  ASSERT_TRUE(std::isdigit(static_cast<unsigned char>(r[0]))) << r;
  EXPECT_LT(std::stol(r), 24) << "MiB over the start";
}

}  // namespace
