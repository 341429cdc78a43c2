#!/usr/bin/python3
"""Checks sample save folders with tools that do not share code with the program.

Usage: salvar_conferir.py VNU_JAR ESPERADO.json [ESPERADO.json ...]

Each ESPERADO.json names one save folder ("pasta") and what it should hold: the sheet
separator ("separador"), the contacts and the calls saved. For every folder:
  - relatorio.json is byte-identical to json.dumps(json.loads(text), indent=2, ensure_ascii=False);
  - every listed file exists inside the folder with the listed size and SHA-256;
  - the vCard parses with vobject and gives the contacts saved;
  - the sheets round-trip through the csv module with the language's separator;
  - neither holds what it cannot (NUL and the other controls but tab and the line breaks,
    noncharacters): U+FFFD stands in their place;
and every HTML page of every folder (pages, indexes, reports) passes the Nu HTML Checker
without errors, in one run of Java.
Exits 1 with the reasons when anything fails.
"""
import csv
import hashlib
import io
import json
import os
import subprocess
import sys

import vobject

falhas = []


def falhou(onde, texto):
    falhas.append(f"{onde}: {texto}")


def conferir_registro(pasta):
    caminho = os.path.join(pasta, "relatorio.json")
    with open(caminho, "rb") as f:
        bruto = f.read()
    texto = bruto.decode("utf-8")
    dados = json.loads(texto)
    refeito = json.dumps(json.loads(texto), indent=2, ensure_ascii=False)
    if refeito != texto:
        falhou(caminho, "differs from Python's json.dumps(indent=2, ensure_ascii=False)")
    raiz = os.path.realpath(pasta)
    for a in dados["arquivos"]:
        p = os.path.realpath(os.path.join(pasta, a["caminho"]))
        if not p.startswith(raiz + os.sep):
            falhou(a["caminho"], "listed outside the save folder")
            continue
        if not os.path.isfile(p):
            falhou(a["caminho"], "listed but missing")
            continue
        with open(p, "rb") as f:
            conteudo = f.read()
        if len(conteudo) != a["tamanho"]:
            falhou(a["caminho"], f"size {len(conteudo)} != listed {a['tamanho']}")
        if hashlib.sha256(conteudo).hexdigest() != a["sha256"]:
            falhou(a["caminho"], "SHA-256 differs from the listed one")
    return dados


def limpo(texto):
    """What a vCard value or a sheet's field holds of a text: U+FFFD in place of NUL, the
    other controls but tab, LF and CR, U+007F..U+009F and the noncharacters."""
    def fora(ch):
        o = ord(ch)
        if o < 0x20:
            return ch not in "\t\n\r"
        return 0x7F <= o <= 0x9F or 0xFDD0 <= o <= 0xFDEF or (o & 0xFFFE) == 0xFFFE
    return "".join("\ufffd" if fora(ch) else ch for ch in texto)


def linhas_sem_cr(texto):
    # What a vCard value keeps of a text: CR LF and a lone CR become LF, what it cannot hold
    # becomes U+FFFD.
    return limpo(texto.replace("\r\n", "\n").replace("\r", "\n"))


def conferir_vcard(caminho, contatos):
    with open(caminho, "rb") as f:
        bruto = f.read()
    texto = bruto.decode("utf-8")
    for linha in texto.split("\r\n")[:-1]:
        if "\r" in linha or "\n" in linha:
            falhou(caminho, f"a line holds a bare line break: {linha!r}")
    try:
        cartoes = list(vobject.readComponents(texto))
    except Exception as e:  # vobject's ParseError and friends
        falhou(caminho, f"vobject cannot read it: {e}")
        return
    if len(cartoes) != len(contatos):
        falhou(caminho, f"{len(cartoes)} cards for {len(contatos)} contacts")
        return
    for cartao, c in zip(cartoes, contatos):
        if cartao.fn.value != linhas_sem_cr(c["nome"]):
            falhou(caminho, f"FN {cartao.fn.value!r} != {c['nome']!r}")
        if cartao.n.value.family != linhas_sem_cr(c["nome"]):
            falhou(caminho, f"N {cartao.n.value.family!r} != {c['nome']!r}")
        tels = [t.value for t in cartao.contents.get("tel", [])]
        if tels != [linhas_sem_cr(t) for t in c["telefones"]]:
            falhou(caminho, f"TEL {tels!r} != {c['telefones']!r}")
        emails = [e.value for e in cartao.contents.get("email", [])]
        if emails != [linhas_sem_cr(e) for e in c["emails"]]:
            falhou(caminho, f"EMAIL {emails!r} != {c['emails']!r}")
        org = cartao.contents.get("org")
        if c["organizacao"] is None:
            if org:
                falhou(caminho, "ORG present without an organisation")
        elif not org or ";".join(org[0].value) != linhas_sem_cr(c["organizacao"]):
            falhou(caminho, f"ORG {org[0].value if org else None!r} != {c['organizacao']!r}")


def ler_planilha(caminho, separador):
    with open(caminho, "rb") as f:
        bruto = f.read()
    if not bruto.startswith(b"\xef\xbb\xbf"):
        falhou(caminho, "no byte order mark")
    if not bruto.endswith(b"\r\n"):
        falhou(caminho, "does not end with CR LF")
    texto = bruto.decode("utf-8-sig")
    return list(csv.reader(io.StringIO(texto, newline=""), delimiter=separador))


def conferir_planilha(caminho, separador, colunas, esperadas):
    linhas = ler_planilha(caminho, separador)
    if not linhas or len(linhas[0]) != colunas:
        falhou(caminho, f"header {linhas[0] if linhas else None!r} has not {colunas} fields")
    corpo = linhas[1:]
    if corpo != esperadas:
        falhou(caminho, f"rows {corpo!r} != {esperadas!r}")


def main():
    vnu = sys.argv[1]
    paginas = []
    for esperado_json in sys.argv[2:]:
        with open(esperado_json, encoding="utf-8") as f:
            esperado = json.load(f)
        pasta = esperado["pasta"]
        conferir_registro(pasta)
        sep = esperado["separador"]
        for raiz, _, nomes in os.walk(pasta):
            for nome in nomes:
                p = os.path.join(raiz, nome)
                if nome.endswith(".html"):
                    paginas.append(p)
                elif nome.endswith(".vcf"):
                    conferir_vcard(p, esperado["contatos"])
                elif nome.endswith(".csv"):
                    if os.path.basename(raiz) == esperado["pasta_contatos"]:
                        linhas = [[limpo(c["nome"]), limpo(c["organizacao"] or ""),
                                   limpo(" / ".join(c["telefones"])), limpo(" / ".join(c["emails"]))]
                                  for c in esperado["contatos"]]
                        conferir_planilha(p, sep, 4, linhas)
                    else:
                        linhas = [[c["data"], c["tipo"], limpo(c["numero"]), limpo(c["nome"] or ""),
                                   str(c["duracao_s"])] for c in esperado["chamadas"]]
                        conferir_planilha(p, sep, 5, linhas)
    if not paginas:
        falhou("html", "no pages found")
    else:
        r = subprocess.run(["java", "-jar", vnu, "--errors-only", "--format", "text"] + sorted(paginas),
                           capture_output=True, text=True)
        if r.returncode != 0:
            falhou("Nu HTML Checker", (r.stdout + r.stderr).strip())
    if falhas:
        print("\n".join(falhas))
        sys.exit(1)
    print(f"ok: {len(sys.argv) - 2} saves, {len(paginas)} HTML pages")


main()
