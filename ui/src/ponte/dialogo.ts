// The shell's folder dialog.

export async function abrir_dialogo_de_pasta(titulo: string): Promise<string | null> {
  const ponte = window.__PELORIN__;
  if (!ponte) return null;
  const resposta = await ponte.invoke("dialogo|abrir", {
    options: { multiple: false, directory: true, title: titulo },
  });
  return typeof resposta === "string" ? resposta : null;
}
