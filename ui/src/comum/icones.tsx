// The icon piece, the category icons and the spinner shared by the screens.

import type { JSX } from "preact";
import type { ChaveCategoria } from "../ponte/tipos";
import {
  Contact,
  FileText,
  Image,
  LoaderCircle,
  MessageCircle,
  MessagesSquare,
  Mic,
  PhoneCall,
  type LucideIcon,
} from "lucide-preact";

export type DesenhoDeIcone = LucideIcon;

interface PropsIcone {
  icone: DesenhoDeIcone;
  tamanho?: number;
  traco?: number;
  estilo?: JSX.CSSProperties;
  classe?: string;
}

export function Icone({ icone: Desenho, tamanho = 16, traco, estilo, classe }: PropsIcone) {
  return (
    <Desenho
      size={tamanho}
      strokeWidth={traco ?? 2}
      aria-hidden="true"
      class={classe}
      style={{ width: `${tamanho}px`, height: `${tamanho}px`, flex: "none", ...estilo }}
    />
  );
}

export const ICONES_DAS_CATEGORIAS: Record<ChaveCategoria, DesenhoDeIcone> = {
  fotos: Image,
  mensagens: MessageCircle,
  whatsapp: MessagesSquare,
  contatos: Contact,
  chamadas: PhoneCall,
  gravacoes: Mic,
  arquivos: FileText,
};

export const GIRANDO: JSX.CSSProperties = { animation: "spin 1s linear infinite" };

export function Carregando({ tamanho = 16 }: { tamanho?: number }) {
  return <Icone icone={LoaderCircle} tamanho={tamanho} estilo={GIRANDO} />;
}
