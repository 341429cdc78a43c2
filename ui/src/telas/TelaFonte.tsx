// Step 1: where the phone's data is read from.

import type { ComponentChildren } from "preact";
import { useEffect, useReducer, useRef, useState } from "preact/hooks";
import {
  ArrowRight,
  Check,
  Download,
  FolderOpen,
  HardDrive,
  Info,
  Lock,
  MemoryStick,
  OctagonAlert,
  RefreshCw,
  ShieldCheck,
  Smartphone,
  Usb,
} from "lucide-preact";
import * as comandos from "../ponte/comandos";
import type { ErroComCodigo, Escolha, InfoBackup } from "../ponte/tipos";
import { useSondagem } from "../comum/useSondagem";
import { Carregando, Icone, type DesenhoDeIcone } from "../comum/icones";
import { TextoComNegrito } from "../comum/TextoComNegrito";
import { endereco_do_guia, type Guia } from "../config";
import { idioma_atual } from "../textos/idioma";
import { data_curta, tamanho_legivel } from "../textos/formato";
import { traduzir_tela as t } from "../textos/traduzir";
import {
  algum_pronto,
  algum_sem_permissao,
  avancar_android,
  avancar_iphone,
  backup_escolhido,
  escolha_android,
  escolha_iphone,
  escolha_pasta,
  inicio_iphone,
  INICIO_ANDROID,
  largura_da_barra,
  situacao_do_aparelho,
  type EscolhaIphone,
} from "./estado_fonte";

type Cartao = "iphone" | "android" | "pasta";

const CARTOES: { id: Cartao; icone: DesenhoDeIcone; titulo: string; sub: string }[] = [
  { id: "iphone", icone: Smartphone, titulo: "aba-iphone", sub: "aba-iphone-sub" },
  { id: "android", icone: Usb, titulo: "aba-android", sub: "aba-android-sub" },
  { id: "pasta", icone: MemoryStick, titulo: "aba-pasta", sub: "aba-pasta-sub" },
];

export const INTERVALO_DISPOSITIVOS_MS = 3000;

function abrir_guia(guia: Guia) {
  comandos.abrir(endereco_do_guia(guia, idioma_atual())).catch(() => {});
}

interface PropsTelaFonte {
  erroSenha: ErroComCodigo | null;
  escolhaAnterior: Escolha | null;
  onLer: (escolha: Escolha) => void;
}

export function TelaFonte({ erroSenha, escolhaAnterior, onLer }: PropsTelaFonte) {
  const [cartao, setCartao] = useState<Cartao>(escolhaAnterior?.tipo ?? "iphone");
  const [pronta, setPronta] = useState<Escolha | null>(null);
  const pode_seguir = pronta !== null && pronta.tipo === cartao;

  return (
    <section class="screen active">
      <div class="scroll">
        <div class="recorte-lateral">
          <div class="wrap" style={{ position: "relative" }}>
            <div class="welcome-glow" aria-hidden="true" />
            <div class="eyebrow">{t("passo-n", { n: 1 })}</div>
            <h1 class="h1">{t("fonte-titulo")}</h1>
            <p class="lead">{t("fonte-lead")}</p>
            <div class="disks" role="radiogroup" aria-label={t("origem")}>
              {CARTOES.map((c) => (
                <button
                  type="button"
                  key={c.id}
                  class="disk"
                  role="radio"
                  aria-checked={cartao === c.id ? "true" : "false"}
                  onClick={() => setCartao(c.id)}
                >
                  <div class="disk-top">
                    <span class="disk-ic">
                      <Icone icone={c.icone} tamanho={22} />
                    </span>
                    <div class="disk-txt">
                      <div class="disk-name">{t(c.titulo)}</div>
                      <div class="disk-sub">{t(c.sub)}</div>
                    </div>
                    <span class="radio" aria-hidden="true">
                      <Icone icone={Check} tamanho={12} traco={3} />
                    </span>
                  </div>
                </button>
              ))}
            </div>
            <div class="fonte-painel">
              {cartao === "iphone" && (
                <PainelIphone
                  erro={erroSenha}
                  anterior={escolhaAnterior?.tipo === "iphone" ? escolhaAnterior : null}
                  onPronta={setPronta}
                  onLer={onLer}
                />
              )}
              {cartao === "android" && <PainelAndroid onPronta={setPronta} />}
              {cartao === "pasta" && <PainelPasta onPronta={setPronta} />}
            </div>
          </div>
        </div>
      </div>
      <footer class="foot">
        <span class="foot-note">
          <Icone icone={ShieldCheck} tamanho={15} />
          {t("fonte-rodape")}
        </span>
        <div class="end">
          <button
            type="button"
            class="btn btn-primary btn-lg"
            disabled={!pode_seguir}
            onClick={() => {
              if (pronta && pronta.tipo === cartao) onLer(pronta);
            }}
          >
            {t("fonte-seguir")} <Icone icone={ArrowRight} classe="flip" />
          </button>
        </div>
      </footer>
    </section>
  );
}

function CaixaDeErro({ texto }: { texto: string }) {
  return (
    <div class="erro-box" role="alert">
      <Icone icone={OctagonAlert} />
      <span>{texto}</span>
    </div>
  );
}

interface PropsIphone {
  erro: ErroComCodigo | null;
  anterior: EscolhaIphone | null;
  onPronta: (escolha: Escolha | null) => void;
  onLer: (escolha: Escolha) => void;
}

function PainelIphone({ erro, anterior, onPronta, onLer }: PropsIphone) {
  const [s, despachar] = useReducer(avancar_iphone, anterior, inicio_iphone);
  const { lista, selecionada, senha, erro_pasta: erroPasta } = s;

  useEffect(() => {
    let vivo = true;
    comandos.backups().then(
      (resposta) => vivo && despachar({ tipo: "lista", lista: resposta }),
      () => vivo && despachar({ tipo: "lista_falhou" }),
    );
    return () => {
      vivo = false;
    };
  }, []);

  const backup = backup_escolhido(s);

  useEffect(() => {
    onPronta(escolha_iphone(backup, senha));
  }, [backup, senha]);

  const outra_pasta = async () => {
    const pasta = await comandos.escolher_pasta(t("iphone-escolher-pasta")).catch(() => null);
    if (pasta === null) return;
    despachar({ tipo: "pasta_escolhida" });
    try {
      despachar({ tipo: "info", info: await comandos.info_backup(pasta) });
    } catch (e) {
      despachar({ tipo: "info_falhou", erro: comandos.texto_do_erro(e) });
    }
  };

  if (lista === null) {
    return (
      <p class="muted small com-icone">
        <Carregando />
        {t("iphone-procurando")}
      </p>
    );
  }

  return (
    <>
      {lista.length === 0 ? (
        <div class="vazio card">
          <Icone icone={Info} tamanho={20} />
          <b>{t("iphone-vazio-titulo")}</b>
          <p>{t("iphone-vazio-texto")}</p>
          <div>
            <button type="button" class="link" onClick={() => abrir_guia("backup")}>
              {t("iphone-ver-passos")}
              <Icone icone={ArrowRight} tamanho={14} classe="flip" />
            </button>
          </div>
        </div>
      ) : (
        <div class="lista card" role="radiogroup" aria-label={t("iphone-backups")}>
          {lista.map((b) => (
            <LinhaBackup key={b.pasta} b={b} escolhida={b.pasta === selecionada} onEscolher={() => despachar({ tipo: "escolher", pasta: b.pasta })} />
          ))}
        </div>
      )}
      {backup?.criptografado && (
        <CartaoSenha
          senha={senha}
          onSenha={(nova) => despachar({ tipo: "senha", senha: nova })}
          erro={erro}
          onEnter={() => onLer({ tipo: "iphone", pasta: backup.pasta, senha })}
        />
      )}
      {erroPasta !== null && <CaixaDeErro texto={erroPasta} />}
      <div class="acoes">
        <button type="button" class="btn btn-outline" onClick={() => void outra_pasta()}>
          <Icone icone={FolderOpen} />
          {t("iphone-outra-pasta")}
        </button>
        <button type="button" class="link" onClick={() => abrir_guia("backup")}>
          {t("iphone-como-backup")}
        </button>
      </div>
    </>
  );
}

// One choosable row of a list (a backup, a phone): radio mark, phone icon, then its texts.
function LinhaRadio({
  escolhida,
  desativada,
  onEscolher,
  children,
}: {
  escolhida: boolean;
  desativada: boolean;
  onEscolher: () => void;
  children: ComponentChildren;
}) {
  return (
    <button
      type="button"
      class="linha"
      role="radio"
      aria-checked={escolhida ? "true" : "false"}
      disabled={desativada}
      onClick={onEscolher}
    >
      <span class="radio" aria-hidden="true">
        <Icone icone={Check} tamanho={12} traco={3} />
      </span>
      <span class="linha-ic">
        <Icone icone={Smartphone} tamanho={18} />
      </span>
      {children}
    </button>
  );
}

function LinhaBackup({ b, escolhida, onEscolher }: { b: InfoBackup; escolhida: boolean; onEscolher: () => void }) {
  const detalhe = [b.modelo, b.ios ? `iOS ${b.ios}` : null].filter((p): p is string => p !== null && p !== "").join(" · ");
  return (
    <LinhaRadio escolhida={escolhida} desativada={!b.completo} onEscolher={onEscolher}>
      <span class="linha-t">
        <b>{b.aparelho}</b>
        <small>{detalhe}</small>
      </span>
      <span class="linha-d">
        <span>{b.data ? t("iphone-backup-de", { data: data_curta(b.data) }) : t("iphone-data-desconhecida")}</span>
        <span class="linha-tags">
          {b.criptografado && (
            <span class="chip brand">
              <Icone icone={Lock} tamanho={11} />
              {t("iphone-criptografado")}
            </span>
          )}
          {!b.completo && <span class="chip warn">{t("iphone-incompleto")}</span>}
        </span>
      </span>
    </LinhaRadio>
  );
}

interface PropsSenha {
  senha: string;
  onSenha: (s: string) => void;
  erro: ErroComCodigo | null;
  onEnter: () => void;
}

function CartaoSenha({ senha, onSenha, erro, onEnter }: PropsSenha) {
  const cartao = useRef<HTMLDivElement>(null);
  const campo = useRef<HTMLInputElement>(null);
  const com_erro = erro !== null && erro.codigo !== "cancelado";
  // The field takes the keyboard as it appears. Back from a refused password, the card sits
  // under the list of backups, often below the window's edge: the whole card is brought into
  // view, so its error shows with the field, and the field takes the focus where it is.
  useEffect(() => {
    if (com_erro) cartao.current?.scrollIntoView?.({ block: "nearest" });
    campo.current?.focus({ preventScroll: com_erro });
  }, [com_erro]);
  // The field sits in no form and is never remembered by the browser: the password
  // lives only in this panel's memory and goes nowhere but to the analysis.
  return (
    <div class="senha card" ref={cartao}>
      <label class="campo-l" for="senha">
        <Icone icone={Lock} tamanho={14} />
        {t("iphone-senha")}
      </label>
      <input
        ref={campo}
        id="senha"
        class="campo-in"
        type="password"
        autocomplete="off"
        autocapitalize="off"
        spellcheck={false}
        value={senha}
        placeholder={t("iphone-senha-dica")}
        onInput={(e) => onSenha((e.currentTarget as HTMLInputElement).value)}
        onKeyDown={(e) => {
          if (e.key === "Enter" && senha !== "") onEnter();
        }}
      />
      <p class="muted small">{t("iphone-senha-nota")}</p>
      {com_erro && <CaixaDeErro texto={erro.mensagem} />}
    </div>
  );
}

function PainelAndroid({ onPronta }: { onPronta: (escolha: Escolha | null) => void }) {
  const [s, despachar] = useReducer(avancar_android, INICIO_ANDROID);
  const { instaladas, consentimento, andamento, erro, lista, serial } = s;

  useEffect(() => {
    let vivo = true;
    comandos.ferramentas().then(
      (f) => vivo && despachar({ tipo: "ferramentas", instaladas: f.instaladas }),
      () => vivo && despachar({ tipo: "ferramentas", instaladas: false }),
    );
    const saida = comandos.ouvir_baixando((a) => {
      if (vivo) despachar({ tipo: "baixando", andamento: a });
    });
    return () => {
      vivo = false;
      saida.then((parar) => parar()).catch(() => {});
    };
  }, []);

  const sondagem = useSondagem(
    (viva) =>
      comandos.dispositivos().then(
        (nova) => {
          if (viva()) despachar({ tipo: "dispositivos", lista: nova });
        },
        (e) => {
          if (viva()) despachar({ tipo: "dispositivos_falhou", erro: comandos.texto_do_erro(e) });
        },
      ),
    INTERVALO_DISPOSITIVOS_MS,
    instaladas === true,
  );

  useEffect(() => {
    onPronta(escolha_android(serial));
  }, [serial]);

  const baixar = async () => {
    despachar({ tipo: "baixar" });
    try {
      await comandos.baixar_ferramentas();
      despachar({ tipo: "baixou" });
    } catch (e) {
      despachar({ tipo: "baixar_falhou", erro: comandos.texto_do_erro(e) });
    }
  };

  if (instaladas === null) return null;

  if (!instaladas) {
    const baixando = andamento !== null;
    const alternar = () => despachar({ tipo: "consentir" });
    return (
      <div class="card bloco">
        <h2 class="h3">{t("android-antes-titulo")}</h2>
        <p class="muted" style={{ marginTop: "6px" }}>
          {t("android-antes-texto")}
        </p>
        <div
          class="consent"
          role="checkbox"
          tabIndex={0}
          aria-checked={consentimento ? "true" : "false"}
          onClick={alternar}
          onKeyDown={(e) => {
            if (e.key === " ") {
              e.preventDefault();
              alternar();
            }
          }}
        >
          <span class="cbox" aria-hidden="true">
            <Icone icone={Check} tamanho={14} traco={3} />
          </span>
          <span>
            {t("android-concordo")} <b>{t("android-concordo-termos")}</b>
            {t("android-concordo-fim")}
          </span>
        </div>
        {andamento && (
          <div style={{ marginTop: "14px" }}>
            <div class="bar">
              <i style={{ width: `${largura_da_barra(andamento)}%` }} />
            </div>
            <p class="muted small num" style={{ marginTop: "6px" }}>
              {andamento.total !== null
                ? t("de-total", { feitos: tamanho_legivel(andamento.feitos), total: tamanho_legivel(andamento.total) })
                : tamanho_legivel(andamento.feitos)}
            </p>
          </div>
        )}
        {erro !== null && <CaixaDeErro texto={erro} />}
        <div class="acoes">
          <button type="button" class="btn btn-primary" disabled={!consentimento || baixando} onClick={() => void baixar()}>
            {baixando ? <Carregando /> : <Icone icone={Download} />}
            {t("android-baixar")}
          </button>
        </div>
      </div>
    );
  }

  const alguma_pronta = algum_pronto(s);
  return (
    <>
      <div class="lista card" role="radiogroup" aria-label={t("android-celulares")}>
        {lista === null || lista.length === 0 ? (
          <div class="linha vazia">
            <span class="linha-ic">
              <Carregando tamanho={18} />
            </span>
            <span class="linha-t">
              <b>{t("android-procurando")}</b>
              <small>{t("android-procurando-sub")}</small>
            </span>
          </div>
        ) : (
          lista.map((d) => (
            <LinhaRadio
              key={d.serial}
              escolhida={d.serial === serial}
              desativada={d.estado !== "device"}
              onEscolher={() => despachar({ tipo: "escolher", serial: d.serial })}
            >
              <span class="linha-t">
                <b>{d.modelo ?? t("celular-android")}</b>
                <small class="mono">{d.serial}</small>
              </span>
              <span class="linha-d">
                <ChipDoAparelho estado={d.estado} />
              </span>
            </LinhaRadio>
          ))
        )}
      </div>
      {algum_sem_permissao(s) && (
        <div class="nota">
          <Icone icone={Info} />
          <span>
            <TextoComNegrito texto={t("android-sem-permissao-nota")} />
          </span>
        </div>
      )}
      {erro !== null && <CaixaDeErro texto={erro} />}
      {!alguma_pronta && (
        <div class="card bloco">
          <h2 class="h3">{t("android-preparar")}</h2>
          <ol class="passos">
            {[1, 2, 3, 4].map((n) => (
              <li key={n}>
                <TextoComNegrito texto={t(`android-passo-${n}`)} />
              </li>
            ))}
          </ol>
          <p class="muted small">{t("android-tela-quebrada-nota")}</p>
          <div class="acoes">
            <button type="button" class="btn btn-outline" onClick={() => sondagem.agora()}>
              <Icone icone={RefreshCw} />
              {t("android-procurar")}
            </button>
            <button type="button" class="link" onClick={() => abrir_guia("tela")}>
              {t("android-guia-tela")}
            </button>
            <button type="button" class="link" onClick={() => abrir_guia("pc")}>
              {t("android-guia-pc")}
            </button>
          </div>
        </div>
      )}
    </>
  );
}

function ChipDoAparelho({ estado }: { estado: string }) {
  switch (situacao_do_aparelho(estado)) {
    case "pronto":
      return (
        <span class="chip ok">
          <Icone icone={Check} tamanho={11} />
          {t("android-pronto")}
        </span>
      );
    case "permitir":
      return <span class="chip warn">{t("android-permitir")}</span>;
    case "sem_permissao":
      // Unplugging does not help here: the note under the list says what does.
      return <span class="chip warn">{t("android-sem-permissao")}</span>;
    case "sem_resposta":
      return <span class="chip neutral">{t("android-sem-resposta")}</span>;
  }
}

function PainelPasta({ onPronta }: { onPronta: (escolha: Escolha | null) => void }) {
  const [pasta, setPasta] = useState<string | null>(null);
  useEffect(() => {
    onPronta(escolha_pasta(pasta));
  }, [pasta]);
  const escolher = async () => {
    const nova = await comandos.escolher_pasta(t("pasta-escolher")).catch(() => null);
    if (nova !== null) setPasta(nova);
  };
  return (
    <div class="card bloco">
      <h2 class="h3">{t("pasta-titulo")}</h2>
      <p class="muted">{t("pasta-texto")}</p>
      <div class="acoes">
        <button type="button" class="btn btn-outline" onClick={() => void escolher()}>
          <Icone icone={HardDrive} />
          {pasta === null ? t("pasta-escolher") : t("pasta-escolher-outra")}
        </button>
        {pasta !== null && <span class="mono pathbox">{pasta}</span>}
      </div>
    </div>
  );
}
