// Step 2: reading the source, then what can be saved, with a preview of one category.

import { useEffect, useLayoutEffect, useMemo, useRef, useState } from "preact/hooks";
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
import { FilaDeMiniaturas, MiniaturasDaPrevia } from "../ponte/fila_miniaturas";
import type { ChaveCategoria, ItemPrevia, RespostaAnalise } from "../ponte/tipos";
import { Carregando, ICONES_DAS_CATEGORIAS, Icone, type DesenhoDeIcone } from "../comum/icones";
import { memorizado } from "../comum/memorizado";
import { azulejos_por_bloco, colunas_da_grade, colunas_desenhadas, em_blocos } from "./blocos_da_grade";
import { copia_pequena } from "../comum/reduzir_imagem";
import { novo_trabalhador, PreparoDeMiniaturas } from "../comum/preparo_de_miniaturas";
import type { EstadoAnalise } from "../quadro/estado";
import { data_curta, data_e_hora, numero_local, quantidade_da_categoria, tamanho_legivel } from "../textos/formato";
import { traduzir_tela as t } from "../textos/traduzir";

export const ITENS_POR_PAGINA = 60;

// Each answer is shrunk to the copy the tile keeps before the next request goes out, off the
// page's thread where the engine allows it.
const preparo = new PreparoDeMiniaturas(novo_trabalhador, copia_pequena);
const fila = new FilaDeMiniaturas((indice) => comandos.miniatura(indice), (imagem) => preparo.preparar(imagem));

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

// The number of columns the last preview grid had: a new grid is grouped for it from its first
// drawing, the window being most often as wide as it was.
let colunas_da_ultima_grade = 1;

/**
 * The number of columns of the preview grid drawn in `grade` (while there is one), following
 * its width. It is read from a block as the engine laid it out, so that the grouping and the
 * columns agree to the pixel; while there is no block, it is worked out from the grid's width.
 */
function useColunas(grade: { current: HTMLElement | null }, presente: boolean): number {
  const [colunas, setColunas] = useState(colunas_da_ultima_grade);
  // Whether the number was read from a block since the width last changed.
  const lida = useRef(false);
  const ler = (el: HTMLElement): number | null => {
    const bloco = el.firstElementChild;
    const lidas = bloco === null ? null : colunas_desenhadas(getComputedStyle(bloco).gridTemplateColumns);
    lida.current = lidas !== null;
    return lidas;
  };
  const mudar = (n: number) => {
    colunas_da_ultima_grade = n;
    setColunas(n);
  };

  useLayoutEffect(() => {
    const el = grade.current;
    if (!presente || el === null || typeof ResizeObserver === "undefined") return;
    let largura = -1;
    // The first report comes after the grid's first layout, before that layout is shown.
    const observador = new ResizeObserver((entradas) => {
      const nova = entradas[entradas.length - 1]?.contentRect.width;
      // The grid grows at each page: only a new width can change the columns.
      if (nova === undefined || nova === largura) return;
      largura = nova;
      mudar(ler(el) ?? colunas_da_grade(nova));
    });
    observador.observe(el);
    return () => observador.disconnect();
  }, [presente]);

  // The first block drawn since the width changed tells the number as the engine made it.
  useLayoutEffect(() => {
    const el = grade.current;
    if (!presente || lida.current || el === null) return;
    const lidas = ler(el);
    if (lidas !== null && lidas !== colunas) mudar(lidas);
  });
  return colunas;
}

function PainelPrevia({ categoria }: { categoria: ChaveCategoria }) {
  // The items as the pages came, each page an array of its own: "show more" appends a page and
  // leaves the earlier ones as they were, so drawing the preview again passes over each of them
  // as one unchanged piece.
  const [paginas, setPaginas] = useState<ItemPrevia[][]>([]);
  const [total, setTotal] = useState(0);
  const [carregando, setCarregando] = useState(false);
  const vivo = useRef(true);
  const [miniaturas] = useState(() => new MiniaturasDaPrevia(fila));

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
      miniaturas.soltar();
    };
  }, []);

  const carregados = paginas.reduce((n, pagina) => n + pagina.length, 0);
  const grade =
    categoria === "fotos" ||
    (categoria === "whatsapp" && carregados > 0 && paginas.every((pagina) => pagina.every((i) => i.tipo === "arquivo")));

  // The grid is drawn as blocks of whole rows, about a page each (see blocos_da_grade): a new
  // page lays out only the last block and its own. A change in the number of columns groups
  // the tiles anew.
  const elemento_da_grade = useRef<HTMLDivElement>(null);
  const colunas = useColunas(elemento_da_grade, grade);
  const por_bloco = azulejos_por_bloco(colunas, ITENS_POR_PAGINA);
  const blocos_antes = useRef<ItemPrevia[][]>([]);
  const blocos = useMemo(() => {
    if (!grade) return [];
    return (blocos_antes.current = em_blocos(paginas.flat(), por_bloco, blocos_antes.current));
  }, [grade, paginas, por_bloco]);

  return (
    <div class="previa-cat card">
      <div class="previa-cab">
        <b>{t("previa")}</b>
        <span class="muted small num">
          {t("de-total", { feitos: numero_local(Math.min(carregados, total)), total: numero_local(total) })}
        </span>
      </div>
      {grade ? (
        <div class="grade" ref={elemento_da_grade}>
          {blocos.map((bloco, n) => (
            <BlocoDeMiniaturas key={n} itens={bloco} miniaturas={miniaturas} />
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

// A block of the grid is drawn when its items change (a page arrived into it, or the grid was
// grouped anew) and on a change of language; only its new tiles are drawn then: a tile is
// drawn again by itself when its picture arrives.
const BlocoDeMiniaturas = memorizado(function BlocoDeMiniaturas({
  itens,
  miniaturas,
}: {
  itens: ItemPrevia[];
  miniaturas: MiniaturasDaPrevia;
}) {
  return (
    <div class="grade-bloco">
      {itens.map((i) => (i.tipo === "arquivo" ? <MiniaturaGuardada key={i.indice} item={i} miniaturas={miniaturas} /> : null))}
    </div>
  );
});

// One page of the list, drawn straight into it (no element of its own), when it arrives and
// again only on a change of language.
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

// Up to this many letters the label fits the narrowest tile; a longer one gets its own box,
// which cuts it at the tile's edges.
const LETRAS_QUE_CABEM = 8;

function MiniaturaDaPrevia({ item, miniaturas }: { item: Extract<ItemPrevia, { tipo: "arquivo" }>; miniaturas: MiniaturasDaPrevia }) {
  const [imagem, setImagem] = useState<string | null>(() => miniaturas.imagem(item.indice));
  const azulejo = useRef<HTMLDivElement>(null);

  useEffect(() => {
    const el = azulejo.current;
    if (!el) return;
    const deixar = miniaturas.ouvir(item.indice, setImagem);
    // An item asked for already (by the tile it had before the grid was grouped anew) only
    // waits for its picture.
    let observador: IntersectionObserver | null = null;
    if (!miniaturas.pedida(item.indice)) {
      observador = new IntersectionObserver((entradas) => {
        if (entradas.some((e) => e.isIntersecting)) {
          observador?.disconnect();
          miniaturas.pedir(item.indice);
        }
      });
      observador.observe(el);
    }
    return () => {
      observador?.disconnect();
      deixar();
      // A tile that leaves the page lets its picture go at once.
      el.style.removeProperty("background-image");
    };
  }, []);

  // The picture is the tile's own background, its label kept in place unseen as the image's
  // element with the name as its text: a picture that arrives changes how the tile is drawn,
  // never its layout, and the tile's rounded corners clip it as they clip the tile (an image
  // element clipped by its own corners costs the engine a clip of its own per picture, which
  // every frame goes over again).
  const dica = `${item.nome} · ${tamanho_legivel(item.tamanho)} · ${data_e_hora(item.data)}`;
  return (
    <div
      class={imagem !== null ? "mini-foto com-imagem" : "mini-foto"}
      ref={azulejo}
      title={dica}
      data-indice={item.indice}
      style={imagem !== null ? { backgroundImage: `url("${imagem}")` } : undefined}
    >
      <Rotulo texto={extensao(item.nome)} imagem={imagem !== null ? item.nome : null} />
      {item.apagado && <span class="mini-lixo">{t("previa-lixeira")}</span>}
    </div>
  );
}

// The tile's label; while the tile shows its picture, the picture's element, named `imagem`.
function Rotulo({ texto, imagem = null }: { texto: string; imagem?: string | null }) {
  return (
    <span
      class={texto.length > LETRAS_QUE_CABEM ? "mini-ext longa" : "mini-ext"}
      role={imagem !== null ? "img" : undefined}
      aria-label={imagem ?? undefined}
    >
      {texto}
    </span>
  );
}

// A tile is drawn again by its block only on a change of language.
const MiniaturaGuardada = memorizado(MiniaturaDaPrevia);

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
