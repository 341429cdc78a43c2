// Step 2: reading the source, then what can be saved, with a preview of one category.

import { useEffect, useRef, useState } from "preact/hooks";
import {
  ArrowLeft,
  ArrowRight,
  Check,
  Info,
  OctagonAlert,
  PhoneIncoming,
  PhoneMissed,
  PhoneOutgoing,
  RefreshCw,
} from "lucide-preact";
import * as comandos from "../ponte/comandos";
import { FilaDeMiniaturas } from "../ponte/fila_miniaturas";
import type { ChaveCategoria, ItemPrevia, RespostaAnalise } from "../ponte/tipos";
import { Carregando, ICONES_DAS_CATEGORIAS, Icone, type DesenhoDeIcone } from "../comum/icones";
import { memorizado } from "../comum/memorizado";
import { copia_pequena } from "../comum/reduzir_imagem";
import type { EstadoAnalise } from "../quadro/estado";
import { data_curta, data_e_hora, numero_local, quantidade_da_categoria, tamanho_legivel } from "../textos/formato";
import { traduzir_tela as t } from "../textos/traduzir";

export const ITENS_POR_PAGINA = 60;

// Each answer is shrunk to the copy the tile keeps before the next request goes out.
const fila = new FilaDeMiniaturas((indice) => comandos.miniatura(indice), copia_pequena);

interface PropsTelaAnalise {
  analise: EstadoAnalise;
  marcadas: ChaveCategoria[];
  onMarcar: (marcadas: ChaveCategoria[]) => void;
  onVoltar: () => void;
  onTentar: () => void;
  onSeguir: () => void;
}

export function TelaAnalise(props: PropsTelaAnalise) {
  const { analise } = props;
  const [foco, setFoco] = useState<ChaveCategoria | null>(null);

  if (analise === null || analise.estado === "lendo") {
    return (
      <section class="screen active">
        <div class="scroll">
          <div class="wrap lendo">
            <Carregando tamanho={36} />
            <h1 class="h2">{t("lendo-titulo")}</h1>
            <p class="muted mono">{analise?.pasta ?? ""}</p>
            <p class="muted small">{t("lendo-nota")}</p>
          </div>
        </div>
        <footer class="foot">
          <div class="end">
            <button type="button" class="btn btn-outline" onClick={() => comandos.cancelar().catch(() => {})}>
              {t("cancelar")}
            </button>
          </div>
        </footer>
      </section>
    );
  }

  if (analise.estado === "erro") {
    return (
      <section class="screen active">
        <div class="scroll">
          <div class="wrap">
            <div class="eyebrow">{t("passo-n", { n: 2 })}</div>
            <h1 class="h1">{t("erro-leitura-titulo")}</h1>
            <div class="erro-box" role="alert">
              <Icone icone={OctagonAlert} />
              <span>{analise.erro.mensagem}</span>
            </div>
            {analise.erro.codigo === "adb" && (
              <p class="lead" style={{ marginTop: "16px" }}>
                {t("erro-leitura-adb")}
              </p>
            )}
          </div>
        </div>
        <footer class="foot">
          <button type="button" class="btn btn-ghost" onClick={props.onVoltar}>
            <Icone icone={ArrowLeft} classe="flip" />
            {t("voltar")}
          </button>
          <div class="end">
            <button type="button" class="btn btn-primary" onClick={props.onTentar}>
              <Icone icone={RefreshCw} />
              {t("tentar-de-novo")}
            </button>
          </div>
        </footer>
      </section>
    );
  }

  return <Resultado {...props} v={analise.v} foco={foco} setFoco={setFoco} />;
}

interface PropsResultado extends PropsTelaAnalise {
  v: RespostaAnalise;
  foco: ChaveCategoria | null;
  setFoco: (c: ChaveCategoria | null) => void;
}

function Resultado({ v, foco, setFoco, marcadas, onMarcar, onVoltar, onSeguir }: PropsResultado) {
  const primeira = v.resumo.find((l) => l.itens > 0)?.categoria ?? null;
  const focada = foco ?? primeira;
  useEffect(() => {
    if (foco === null && primeira !== null) setFoco(primeira);
  }, [foco, primeira]);

  let sobrancelha = `${t("passo-n", { n: 2 })} · ${v.fonte?.aparelho ?? ""}`;
  if (v.fonte?.data) sobrancelha += ` · ${t("analise-backup-de", { data: data_curta(v.fonte.data) })}`;
  const n_marcados = v.resumo.filter((l) => marcadas.includes(l.categoria)).reduce((s, l) => s + l.itens, 0);

  const alternar = (categoria: ChaveCategoria) => {
    onMarcar(marcadas.includes(categoria) ? marcadas.filter((c) => c !== categoria) : [...marcadas, categoria]);
  };

  return (
    <section class="screen active">
      <div class="scroll">
        <div class="wrap wide">
          <div class="eyebrow">{sobrancelha}</div>
          {v.resumo.length > 0 ? (
            <h1 class="h1">{t("analise-titulo")}</h1>
          ) : (
            <>
              <h1 class="h1">{t("analise-vazia")}</h1>
              <p class="lead">{t("analise-vazia-nota")}</p>
            </>
          )}
          {v.resumo.length > 0 && (
            <div class="cats">
              {v.resumo.map((l) => {
                const marcada = marcadas.includes(l.categoria);
                return (
                  <div
                    key={l.categoria}
                    class={`cat card${focada === l.categoria ? " foco" : ""}`}
                    data-categoria={l.categoria}
                    onClick={() => setFoco(l.categoria)}
                  >
                    <button
                      type="button"
                      class="cat-check"
                      role="checkbox"
                      aria-checked={marcada ? "true" : "false"}
                      aria-label={t("analise-salvar-cat", { categoria: l.nome })}
                      onClick={(e) => {
                        e.stopPropagation();
                        alternar(l.categoria);
                      }}
                    >
                      <span class="cbox" aria-hidden="true">
                        <Icone icone={Check} tamanho={14} traco={3} />
                      </span>
                    </button>
                    <span class="cat-ic">
                      <Icone icone={ICONES_DAS_CATEGORIAS[l.categoria]} tamanho={20} />
                    </span>
                    <b>{l.nome}</b>
                    <span class="cat-n num">{quantidade_da_categoria(l.categoria, l.itens)}</span>
                    <span class="cat-s">
                      {l.bytes > 0 && <span>{tamanho_legivel(l.bytes)}</span>}
                      {l.apagados > 0 && <span class="chip warn">{t("analise-na-lixeira", { n: l.apagados })}</span>}
                    </span>
                  </div>
                );
              })}
            </div>
          )}
          {v.avisos.length > 0 && (
            <div class="avisos">
              {v.avisos.map((a, i) => (
                <div class="nota" key={i}>
                  <Icone icone={Info} />
                  <span>{a.texto}</span>
                </div>
              ))}
            </div>
          )}
          {focada !== null && <PainelPrevia key={focada} categoria={focada} />}
        </div>
      </div>
      <footer class="foot">
        <button type="button" class="btn btn-ghost" onClick={onVoltar}>
          <Icone icone={ArrowLeft} classe="flip" />
          {t("analise-outro-celular")}
        </button>
        <span class="foot-note">{t("analise-marcados", { n: n_marcados })}</span>
        <div class="end">
          <button type="button" class="btn btn-primary btn-lg" disabled={marcadas.length === 0} onClick={onSeguir}>
            {t("analise-seguir")}
            <Icone icone={ArrowRight} classe="flip" />
          </button>
        </div>
      </footer>
    </section>
  );
}

function PainelPrevia({ categoria }: { categoria: ChaveCategoria }) {
  // The items as the pages came, each page an array of its own: "show more" appends a page and
  // leaves the earlier ones as they were, so drawing the preview again passes over each of them
  // as one unchanged piece.
  const [paginas, setPaginas] = useState<ItemPrevia[][]>([]);
  const [total, setTotal] = useState(0);
  const [carregando, setCarregando] = useState(false);
  const vivo = useRef(true);

  const carregar = (inicio: number) => {
    setCarregando(true);
    comandos
      .previa(categoria, inicio, ITENS_POR_PAGINA)
      .then(
        (r) => {
          if (!vivo.current) return;
          setTotal(r.total);
          setPaginas((atuais) => (inicio === 0 ? [r.itens] : [...atuais, r.itens]));
        },
        () => {},
      )
      .finally(() => {
        if (vivo.current) setCarregando(false);
      });
  };

  useEffect(() => {
    vivo.current = true;
    carregar(0);
    return () => {
      vivo.current = false;
    };
  }, []);

  const carregados = paginas.reduce((n, pagina) => n + pagina.length, 0);
  const grade =
    categoria === "fotos" ||
    (categoria === "whatsapp" && carregados > 0 && paginas.every((pagina) => pagina.every((i) => i.tipo === "arquivo")));

  return (
    <div class="previa-cat card">
      <div class="previa-cab">
        <b>{t("previa")}</b>
        <span class="muted small num">
          {t("de-total", { feitos: numero_local(Math.min(carregados, total)), total: numero_local(total) })}
        </span>
      </div>
      {grade ? (
        <div class="grade">
          {paginas.map((pagina, n) => (
            <PaginaDeMiniaturas key={n} itens={pagina} />
          ))}
        </div>
      ) : (
        <ul class="itens">
          {paginas.map((pagina, n) => (
            <PaginaDeLinhas key={n} itens={pagina} />
          ))}
        </ul>
      )}
      {carregados < total && (
        <div class="previa-mais">
          <button type="button" class="btn btn-outline" disabled={carregando} onClick={() => carregar(carregados)}>
            {carregando && <Carregando />}
            {t("previa-mais")}
          </button>
        </div>
      )}
    </div>
  );
}

// One page of the preview, drawn straight into the grid or the list (no element of its own).
// A page is drawn when it arrives and, after that, only on a change of language: a tile
// is drawn again by itself when its picture arrives.
const PaginaDeMiniaturas = memorizado(function PaginaDeMiniaturas({ itens }: { itens: ItemPrevia[] }) {
  return <>{itens.map((i) => (i.tipo === "arquivo" ? <MiniaturaDaPrevia key={i.indice} item={i} /> : null))}</>;
});

const PaginaDeLinhas = memorizado(function PaginaDeLinhas({ itens }: { itens: ItemPrevia[] }) {
  return (
    <>
      {itens.map((i, n) => (
        <li key={n}>
          <LinhaDaPrevia i={i} />
        </li>
      ))}
    </>
  );
});

function extensao(nome: string): string {
  const ponto = nome.lastIndexOf(".");
  return (ponto >= 0 ? nome.slice(ponto + 1) : nome).toUpperCase();
}

function MiniaturaDaPrevia({ item }: { item: Extract<ItemPrevia, { tipo: "arquivo" }> }) {
  const [imagem, setImagem] = useState<string | null>(null);
  const azulejo = useRef<HTMLDivElement>(null);

  useEffect(() => {
    const el = azulejo.current;
    if (!el) return;
    let desistir: (() => void) | null = null;
    const observador = new IntersectionObserver((entradas) => {
      if (entradas.some((e) => e.isIntersecting)) {
        observador.disconnect();
        desistir = fila.pedir_miniatura(item.indice, (img) => {
          if (img !== null) setImagem(img);
        });
      }
    });
    observador.observe(el);
    return () => {
      observador.disconnect();
      desistir?.();
      // A tile that leaves the page lets its picture go at once.
      el.querySelector("img")?.removeAttribute("src");
    };
  }, []);

  const dica = `${item.nome} · ${tamanho_legivel(item.tamanho)} · ${data_e_hora(item.data)}`;
  return (
    <div class="mini-foto" ref={azulejo} title={dica} data-indice={item.indice}>
      {imagem !== null ? <img src={imagem} alt={item.nome} /> : <span class="mini-ext">{extensao(item.nome)}</span>}
      {item.apagado && <span class="mini-lixo">{t("previa-lixeira")}</span>}
    </div>
  );
}

const ICONES_CHAMADA: Record<string, DesenhoDeIcone> = {
  recebida: PhoneIncoming,
  feita: PhoneOutgoing,
  perdida: PhoneMissed,
  recusada: PhoneMissed,
};

function LinhaDaPrevia({ i }: { i: ItemPrevia }) {
  let icone: DesenhoDeIcone;
  let forte: string;
  let fraco: string;
  let detalhe: { linha: string; pequena: string } | null = null;
  switch (i.tipo) {
    case "conversa":
      icone = ICONES_DAS_CATEGORIAS.mensagens;
      forte = i.titulo;
      fraco = i.trecho;
      detalhe = {
        linha:
          t("previa-mensagens", { n: i.mensagens }) + (i.anexos !== 0 ? ` · ${t("previa-anexos", { n: i.anexos })}` : ""),
        pequena: data_e_hora(i.ultima),
      };
      break;
    case "contato":
      icone = ICONES_DAS_CATEGORIAS.contatos;
      forte = i.nome;
      fraco = i.detalhe;
      break;
    case "chamada": {
      icone = ICONES_CHAMADA[i.sentido] ?? PhoneMissed;
      const sentido = t(`chamada-${i.sentido}`);
      forte = i.nome ?? i.numero;
      fraco = i.nome !== null ? i.numero : sentido;
      detalhe = {
        linha: `${sentido} · ${t("duracao", { min: Math.floor(i.duracao_s / 60), s: i.duracao_s % 60 })}`,
        pequena: data_e_hora(i.data),
      };
      break;
    }
    case "arquivo":
    default:
      icone = ICONES_DAS_CATEGORIAS.arquivos;
      forte = i.nome;
      fraco = i.pasta;
      detalhe = { linha: tamanho_legivel(i.tamanho), pequena: data_e_hora(i.data) };
      break;
  }
  return (
    <div class="item">
      <span class="item-ic">
        <Icone icone={icone} />
      </span>
      <span class="item-t">
        <b>{forte}</b>
        <small>{fraco}</small>
      </span>
      {detalhe && (
        <span class="item-d">
          <span>{detalhe.linha}</span>
          <small>{detalhe.pequena}</small>
        </span>
      )}
    </div>
  );
}
