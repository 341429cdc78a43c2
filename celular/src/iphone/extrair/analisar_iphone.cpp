#include "celular/src/iphone/extrair/analisar_iphone.hpp"

#include "celular/src/comum/ordem_contatos.hpp"
#include "celular/src/iphone/extrair/chamadas.hpp"
#include "celular/src/iphone/extrair/contatos.hpp"
#include "celular/src/iphone/extrair/fotos.hpp"
#include "celular/src/iphone/extrair/gravacoes.hpp"
#include "celular/src/iphone/extrair/mensagens.hpp"
#include "celular/src/iphone/extrair/whatsapp.hpp"
#include "nucleo/src/idioma/traduzir.hpp"
#include "nucleo/src/memoria/paginas_grandes.hpp"

namespace pelorin {

std::optional<std::string> detalhe_do_backup(const std::optional<std::string>& modelo,
                                              const std::optional<std::string>& ios) {
  if (modelo && ios) return *modelo + " · iOS " + *ios;
  if (ios) return "iOS " + *ios;
  return modelo;
}

Aviso aviso_iphone(std::string_view chave, const Erro& erro) {
  return Aviso{std::string(chave), traduzir("aviso-iphone-" + std::string(chave), {{"detalhe", texto(erro)}})};
}

void avisar_leitura_incompleta(Analise& analise, std::string_view chave, const FalhaDeLeitura& falha) {
  if (!falha.detalhe()) return;
  analise.avisos.push_back(Aviso{std::string(chave), traduzir("aviso-iphone-" + std::string(chave) + "-incompleto",
                                                              {{"detalhe", *falha.detalhe()}})});
}

bool lido_pela_analise(std::string_view dominio, std::string_view caminho) {
  if (dominio == "HomeDomain") return caminho == BANCO_SMS || caminho == BANCO_AGENDA || caminho == BANCO_CHAMADAS;
  if (dominio == DOMINIO_CAMERA) return caminho.starts_with(PASTA_DA_CAMERA) || caminho == BIBLIOTECA_DE_FOTOS;
  if (dominio == DOMINIO_MEMOS) return caminho.starts_with(PASTA_DE_MEMOS);
  return dominio == "MediaDomain" || dominio == DOMINIO_WHATSAPP || dominio == DOMINIO_WHATSAPP_BUSINESS;
}

Analise analisar_iphone(BackupIphone& backup) {
  const InfoBackup& info = backup.info();
  Analise a;
  a.fonte = InfoFonte{TipoFonte::Iphone, info.aparelho, detalhe_do_backup(info.modelo, info.ios), info.data, info.pasta};
  // Every item is a file of the manifest (a photo, a recording, an attachment, a WhatsApp
  // medium): room for as many at once, in pages of 2 MiB, where growing the list moved its
  // items again and each new page of it cost a page fault. Room never used costs nothing.
  a.arquivos.reserve(backup.arquivos().size());
  em_paginas_grandes(a.arquivos.data(), a.arquivos.capacity() * sizeof(Arquivo));

  // Files whose manifest rows could not be read are missing from every category below.
  avisar_leitura_incompleta(a, "manifesto", backup.falha_do_manifesto());
  extrair_fotos(backup, a);
  extrair_gravacoes(backup, a);
  if (auto r = extrair_contatos(backup, a); !r) a.avisos.push_back(aviso_iphone("contatos", r.erro()));
  const IndiceContatos indice = indice_de_contatos(a.contatos);
  if (auto r = extrair_mensagens(backup, indice, a); !r) a.avisos.push_back(aviso_iphone("mensagens", r.erro()));
  for (std::string_view dominio : {DOMINIO_WHATSAPP, DOMINIO_WHATSAPP_BUSINESS})
    if (auto r = ler_whatsapp(backup, a, dominio); !r) a.avisos.push_back(aviso_iphone("whatsapp", r.erro()));
  if (auto r = extrair_chamadas(backup, indice, a); !r) a.avisos.push_back(aviso_iphone("chamadas", r.erro()));
  return a;
}

}  // namespace pelorin
