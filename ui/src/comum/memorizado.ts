// Components drawn again only when what they show can have changed.

import { h, type Component, type FunctionComponent } from "preact";
import { idioma_atual } from "../textos/idioma";

function props_mudaram(antes: object, depois: object): boolean {
  const a = antes as Record<string, unknown>;
  const d = depois as Record<string, unknown>;
  for (const chave in a) if (!(chave in d)) return true;
  for (const chave in d) if (a[chave] !== d[chave]) return true;
  return false;
}

/**
 * `componente`, drawn again by its parent only when one of its props is no longer the same
 * value (`===`) or the page language has changed since it was last drawn; its own state
 * draws it as usual. The language counts because a change of language draws the page again
 * from the top and every text is looked up in the language of the moment: a component kept
 * as it was would go on showing the old language.
 */
export function memorizado<P extends object>(componente: FunctionComponent<P>): FunctionComponent<P> {
  function Memorizado(this: Component<P>, props: P) {
    const idioma = idioma_atual();
    this.shouldComponentUpdate = (proximas: Readonly<P>) => idioma_atual() !== idioma || props_mudaram(props, proximas);
    return h(componente, props);
  }
  return Memorizado as FunctionComponent<P>;
}
