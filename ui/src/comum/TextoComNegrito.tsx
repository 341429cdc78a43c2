// Our own screen sentences mark bold parts with double asterisks.

export function pedacos_com_negrito(texto: string): { texto: string; negrito: boolean }[] {
  return texto.split("**").map((pedaco, i) => ({ texto: pedaco, negrito: i % 2 === 1 }));
}

export function TextoComNegrito({ texto }: { texto: string }) {
  return (
    <>
      {pedacos_com_negrito(texto).map((p, i) => (p.negrito ? <b key={i}>{p.texto}</b> : p.texto))}
    </>
  );
}
