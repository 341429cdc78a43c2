import { describe, expect, it } from "vitest";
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
  type AcaoAndroid,
  type AcaoIphone,
  type EstadoAndroid,
  type EstadoIphone,
} from "../src/telas/estado_fonte";
import type { Dispositivo, InfoBackup } from "../src/ponte/tipos";

function backup(pasta: string, marcas: Partial<InfoBackup> = {}): InfoBackup {
  return { pasta, aparelho: pasta, modelo: null, ios: null, data: null, criptografado: false, completo: true, ...marcas };
}

const INCOMPLETO = backup("/b/incompleto", { completo: false });
const CRIPTO = backup("/b/cripto", { criptografado: true });
const SIMPLES = backup("/b/simples");
const CRIPTO_2 = backup("/b/cripto-2", { criptografado: true });

const iphone = (inicio: EstadoIphone, ...acoes: AcaoIphone[]) => acoes.reduce(avancar_iphone, inicio);
const NOVO = inicio_iphone(null);

describe("iPhone panel", () => {
  it("starts with no list, the earlier folder chosen, an empty password and no folder error", () => {
    expect(NOVO).toEqual({ lista: null, selecionada: null, senha: "", erro_pasta: null });
    const de_volta = inicio_iphone({ tipo: "iphone", pasta: "/b/cripto", senha: "segredo" });
    expect(de_volta).toEqual({ lista: null, selecionada: "/b/cripto", senha: "", erro_pasta: null });
  });

  it.each<[string, EstadoIphone, InfoBackup[], string | null]>([
    ["nothing chosen: the first complete backup", NOVO, [INCOMPLETO, CRIPTO, SIMPLES], "/b/cripto"],
    ["only incomplete backups: nothing", NOVO, [INCOMPLETO], null],
    ["an empty list: nothing", NOVO, [], null],
    ["the earlier folder stays chosen", inicio_iphone({ tipo: "iphone", pasta: "/b/simples", senha: null }), [CRIPTO, SIMPLES], "/b/simples"],
    // Not in the new list: nothing is selected, but the choice is kept as it was.
    ["an earlier folder not in the list", inicio_iphone({ tipo: "iphone", pasta: "/b/foi", senha: null }), [CRIPTO], "/b/foi"],
  ])("the list arrives (%s)", (_caso, inicio, lista, selecionada) => {
    const s = iphone(inicio, { tipo: "lista", lista });
    expect(s.lista).toBe(lista);
    expect(s.selecionada).toBe(selecionada);
  });

  it("an earlier folder that is not in the new list selects no backup", () => {
    const s = iphone(inicio_iphone({ tipo: "iphone", pasta: "/b/foi", senha: null }), { tipo: "lista", lista: [CRIPTO] });
    expect(backup_escolhido(s)).toBeNull();
  });

  it("a failed list counts as an empty one and keeps the choice", () => {
    const s = iphone(inicio_iphone({ tipo: "iphone", pasta: "/b/x", senha: null }), { tipo: "lista_falhou" });
    expect(s).toEqual({ lista: [], selecionada: "/b/x", senha: "", erro_pasta: null });
  });

  it.each<[string, InfoBackup | null, string, object | null]>([
    ["no backup", null, "x", null],
    ["an incomplete backup", INCOMPLETO, "", null],
    ["an incomplete encrypted backup, even with a password", { ...INCOMPLETO, criptografado: true }, "x", null],
    ["a plain backup: senha null at once", SIMPLES, "", { tipo: "iphone", pasta: "/b/simples", senha: null }],
    ["a plain backup ignores a typed password", SIMPLES, "typed", { tipo: "iphone", pasta: "/b/simples", senha: null }],
    ["an encrypted backup without a password", CRIPTO, "", null],
    ["an encrypted backup with a password", CRIPTO, "segredo", { tipo: "iphone", pasta: "/b/cripto", senha: "segredo" }],
    ["blanks count as a password", CRIPTO, " ", { tipo: "iphone", pasta: "/b/cripto", senha: " " }],
  ])("readiness: %s", (_caso, b, senha, esperada) => {
    expect(escolha_iphone(b, senha)).toEqual(esperada);
  });

  it("the password belongs to the panel: another encrypted backup is ready at once", () => {
    const s = iphone(NOVO, { tipo: "lista", lista: [CRIPTO, CRIPTO_2] }, { tipo: "senha", senha: "abc" }, { tipo: "escolher", pasta: "/b/cripto-2" });
    expect(escolha_iphone(backup_escolhido(s), s.senha)).toEqual({ tipo: "iphone", pasta: "/b/cripto-2", senha: "abc" });
  });

  it.each<[string, AcaoIphone[], Partial<EstadoIphone>]>([
    [
      "a new folder goes first and is chosen, even incomplete",
      [{ tipo: "info", info: { ...INCOMPLETO, pasta: "/b/nova" } }],
      { lista: [{ ...INCOMPLETO, pasta: "/b/nova" }, CRIPTO, SIMPLES], selecionada: "/b/nova" },
    ],
    [
      "a folder already listed is replaced and moved to the top",
      [{ tipo: "info", info: { ...SIMPLES, aparelho: "novo" } }],
      { lista: [{ ...SIMPLES, aparelho: "novo" }, CRIPTO], selecionada: "/b/simples" },
    ],
    [
      "a failure shows its text; list and choice stay",
      [{ tipo: "info_falhou", erro: "não é um backup" }],
      { lista: [CRIPTO, SIMPLES], selecionada: "/b/cripto", erro_pasta: "não é um backup" },
    ],
    [
      "the next picker choice clears the text",
      [{ tipo: "info_falhou", erro: "não é um backup" }, { tipo: "pasta_escolhida" }],
      { erro_pasta: null },
    ],
  ])("another backup folder: %s", (_caso, acoes, esperado) => {
    const s = iphone(NOVO, { tipo: "lista", lista: [CRIPTO, SIMPLES] }, ...acoes);
    expect(s).toMatchObject(esperado);
  });

});

const fone = (serial: string, estado: string, modelo: string | null = null): Dispositivo => ({ serial, estado, modelo, produto: null });
const android = (inicio: EstadoAndroid, ...acoes: AcaoAndroid[]) => acoes.reduce(avancar_android, inicio);
const INSTALADAS = android(INICIO_ANDROID, { tipo: "ferramentas", instaladas: true });

describe("Android panel", () => {
  it("knows nothing at mount", () => {
    expect(INICIO_ANDROID).toEqual({ instaladas: null, consentimento: false, andamento: null, erro: null, lista: null, serial: null });
  });

  it("consent toggles", () => {
    expect(android(INICIO_ANDROID, { tipo: "consentir" }).consentimento).toBe(true);
    expect(android(INICIO_ANDROID, { tipo: "consentir" }, { tipo: "consentir" }).consentimento).toBe(false);
  });

  it.each<[string, AcaoAndroid[], Partial<EstadoAndroid>]>([
    ["a download starts with an empty bar and no error", [{ tipo: "baixar" }], { andamento: { feitos: 0, total: null }, erro: null }],
    ["its progress replaces the bar", [{ tipo: "baixar" }, { tipo: "baixando", andamento: { feitos: 5, total: 10 } }], { andamento: { feitos: 5, total: 10 } }],
    ["success installs the tools and clears the bar", [{ tipo: "baixar" }, { tipo: "baixou" }], { instaladas: true, andamento: null }],
    ["a failure shows its text and clears the bar", [{ tipo: "baixar" }, { tipo: "baixar_falhou", erro: "sem rede" }], { instaladas: false, andamento: null, erro: "sem rede" }],
    ["a new try clears the old error", [{ tipo: "baixar_falhou", erro: "sem rede" }, { tipo: "baixar" }], { erro: null }],
    ["progress before a download is ignored", [{ tipo: "baixando", andamento: { feitos: 1, total: 2 } }], { andamento: null }],
    [
      "progress after a failure does not bring the bar back",
      [{ tipo: "baixar" }, { tipo: "baixar_falhou", erro: "x" }, { tipo: "baixando", andamento: { feitos: 1, total: 2 } }],
      { andamento: null },
    ],
  ])("download: %s", (_caso, acoes, esperado) => {
    expect(android(android(INICIO_ANDROID, { tipo: "ferramentas", instaladas: false }), ...acoes)).toMatchObject(esperado);
  });

  it.each<[string, string | null, Dispositivo[], string | null]>([
    ["nothing chosen: the first ready phone", null, [fone("A", "unauthorized"), fone("B", "device"), fone("C", "device")], "B"],
    ["no ready phone: nothing", null, [fone("A", "unauthorized"), fone("B", "offline")], null],
    ["the chosen phone stays while it is ready", "C", [fone("B", "device"), fone("C", "device")], "C"],
    ["a chosen phone that left is replaced by the first ready one", "C", [fone("B", "device")], "B"],
    ["a chosen phone no longer ready is replaced", "C", [fone("C", "unauthorized"), fone("B", "device")], "B"],
    ["a chosen phone no longer ready, and none other: nothing", "C", [fone("C", "offline")], null],
    ["an empty list: nothing", "C", [], null],
  ])("a poll answer: %s", (_caso, antes, lista, depois) => {
    const inicio = antes === null ? INSTALADAS : android(INSTALADAS, { tipo: "escolher", serial: antes });
    const s = android({ ...inicio, erro: "velho" }, { tipo: "dispositivos", lista });
    expect(s.lista).toBe(lista);
    expect(s.serial).toBe(depois);
    expect(s.erro).toBeNull();
  });

  it("a phone that turns ready between two polls is chosen on its own", () => {
    const s = android(INSTALADAS, { tipo: "dispositivos", lista: [fone("X1", "unauthorized")] });
    expect(s.serial).toBeNull();
    expect(android(s, { tipo: "dispositivos", lista: [fone("X1", "device")] }).serial).toBe("X1");
  });

  it("a failed poll shows its text and keeps the list and the choice", () => {
    const lista = [fone("A", "device")];
    const s = android(INSTALADAS, { tipo: "dispositivos", lista }, { tipo: "dispositivos_falhou", erro: "adb caiu" });
    expect(s).toMatchObject({ lista, serial: "A", erro: "adb caiu" });
  });

  it.each<[string, Dispositivo[] | null, boolean]>([
    ["no list yet", null, false],
    ["an empty list", [], false],
    ["only phones that are not ready", [fone("A", "unauthorized"), fone("B", "offline")], false],
    ["one ready phone", [fone("A", "unauthorized"), fone("B", "device")], true],
  ])("some phone ready: %s", (_caso, lista, esperado) => {
    expect(algum_pronto({ ...INSTALADAS, lista })).toBe(esperado);
  });

  it.each([
    ["device", "pronto"],
    ["unauthorized", "permitir"],
    // Linux: the system does not open the USB device to us (udev rules, the plugdev group).
    ["no permissions", "sem_permissao"],
    ["offline", "sem_resposta"],
    ["recovery", "sem_resposta"],
    ["", "sem_resposta"],
  ])("a phone in state %j shows the chip %s", (estado, situacao) => {
    expect(situacao_do_aparelho(estado)).toBe(situacao);
  });

  it.each<[string, Dispositivo[] | null, boolean]>([
    ["no list yet", null, false],
    ["phones the system lets us open", [fone("A", "device"), fone("B", "unauthorized"), fone("C", "offline")], false],
    ["one phone it refuses", [fone("A", "device"), fone("B", "no permissions")], true],
  ])("the note on access permissions: %s", (_caso, lista, esperado) => {
    expect(algum_sem_permissao({ ...INSTALADAS, lista })).toBe(esperado);
  });

  it.each<[number, number | null, number]>([
    [0, null, 5],
    [123456, null, 5],
    [10, 0, 5],
    [0, 400, 0],
    [1048576, 4194304, 25],
    [1, 3, 33],
    [2, 3, 67],
    [4194304, 4194304, 100],
  ])("the bar of %d of %s bytes is %d %%", (feitos, total, largura) => {
    expect(largura_da_barra({ feitos, total })).toBe(largura);
  });
});

describe("the choice each panel hands up", () => {
  it.each([
    ["a phone", escolha_android("R58"), { tipo: "android", serial: "R58" }],
    ["no phone", escolha_android(null), null],
    ["a folder", escolha_pasta("/mnt/cartao"), { tipo: "pasta", pasta: "/mnt/cartao" }],
    ["no folder", escolha_pasta(null), null],
  ])("%s", (_caso, escolha, esperada) => {
    expect(escolha).toEqual(esperada);
  });
});
