#!/usr/bin/env python3
"""Lists the message codes written as string literals in a C++ source tree.

A message code is a literal whose whole text is four digits ("0144") or a
two-character prefix followed by four digits ("FE0224", "990075"); the number
looked up in ZQMTBT13_MENSAGEM_SISTEMA is the value of its last four digits.
Comments are skipped; raw strings, character literals and digit separators are
understood, so a quote inside them does not start a literal.

Some literals have the shape of a code without being one; they are left out
unless --todos is given (they are then listed with the reason):
  - fillers: every character "0" or every character "9" ("0000", "999999");
  - years and competences: four digits from 1900 to 2099 ("1967"), or six
    digits made of such a year and a month 01-12 ("196701"); no message has
    such a number and no prefix in use is "19" or "20";
  - known domain constants listed in NAO_CODIGOS (the CBO "005121").

Examples:
  tools/codigos_mensagem.py                      # codes under ./src
  tools/codigos_mensagem.py src tests --resumo   # one line per number
  tools/codigos_mensagem.py --catalogo db/ref/ZQMTBT13_MENSAGEM_SISTEMA.tsv
      # marks the numbers missing from the catalogue; exit status 1 if any
"""

import argparse
import os
import re
import sys
from collections import defaultdict

EXTENSOES = {".cpp", ".cc", ".cxx", ".c", ".h", ".hh", ".hpp", ".hxx", ".ipp", ".inl"}

# Literals with the shape of a code that are domain constants, with the reason.
NAO_CODIGOS = {
    "005121": "CBO dos trabalhadores domésticos (categoria 06)",
}

FORMA_CODIGO = re.compile(r"(?:[A-Z0-9]{2})?[0-9]{4}")


def motivo_nao_codigo(literal):
    """Reason why a literal shaped like a code is not one, or None."""
    if literal in NAO_CODIGOS:
        return NAO_CODIGOS[literal]
    if set(literal) <= {"0"} or set(literal) <= {"9"}:
        return "preenchimento"
    if literal.isdigit() and 1900 <= int(literal[:4]) <= 2099:
        if len(literal) == 4:
            return "ano"
        if 1 <= int(literal[4:]) <= 12:
            return "competência"
    return None


def numero_mensagem(literal):
    return int(literal[-4:])


def literais(texto):
    """Yields (line, text) of every ordinary or raw string literal of C++ source."""
    i, n, linha = 0, len(texto), 1
    while i < n:
        c = texto[i]
        if c == "\n":
            linha += 1
            i += 1
        elif texto.startswith("//", i):
            fim = texto.find("\n", i)
            i = n if fim < 0 else fim
        elif texto.startswith("/*", i):
            fim = texto.find("*/", i + 2)
            fim = n if fim < 0 else fim + 2
            linha += texto.count("\n", i, fim)
            i = fim
        elif c == '"':
            inicio = i
            token = _token_antes(texto, i)
            if token.endswith("R") and token in ("R", "u8R", "uR", "UR", "LR"):
                abre = texto.find("(", i + 1)
                delim = texto[i + 1:abre]
                fecho = ")" + delim + '"'
                fim = texto.find(fecho, abre + 1)
                fim = n if fim < 0 else fim
                yield linha, texto[abre + 1:fim]
                linha += texto.count("\n", inicio, fim)
                i = fim + len(fecho)
            else:
                j = i + 1
                while j < n and texto[j] != '"' and texto[j] != "\n":
                    j += 2 if texto[j] == "\\" else 1
                yield linha, texto[i + 1:j]
                i = j + 1
        elif c == "'":
            token = _token_antes(texto, i)
            if token and token[0].isdigit():  # digit separator: 1'000'000
                i += 1
                continue
            j = i + 1
            while j < n and texto[j] != "'" and texto[j] != "\n":
                j += 2 if texto[j] == "\\" else 1
            i = j + 1
        else:
            i += 1


def _token_antes(texto, i):
    """The identifier or number that ends right before position i."""
    j = i
    while j > 0 and (texto[j - 1].isalnum() or texto[j - 1] == "_"):
        j -= 1
    return texto[j:i]


def arquivos(pastas):
    for pasta in pastas:
        if os.path.isfile(pasta):
            yield pasta
            continue
        for raiz, dirs, nomes in os.walk(pasta):
            dirs.sort()
            for nome in sorted(nomes):
                if os.path.splitext(nome)[1] in EXTENSOES:
                    yield os.path.join(raiz, nome)


def ler_catalogo(caminho):
    numeros = set()
    with open(caminho, encoding="utf-8") as f:
        next(f, None)  # header
        for linha in f:
            campo = linha.split("\t", 1)[0].strip()
            if campo:
                numeros.add(int(campo))
    return numeros


def main(argv=None):
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("pastas", nargs="*", default=["src"], help="pastas ou arquivos (padrão: src)")
    ap.add_argument("--catalogo", help="TSV do catálogo; marca os números ausentes e sai com 1 se houver")
    ap.add_argument("--todos", action="store_true", help="lista também os literais que não são códigos")
    ap.add_argument("--resumo", action="store_true", help="uma linha por número, com os códigos e a contagem")
    args = ap.parse_args(argv)

    catalogo = ler_catalogo(args.catalogo) if args.catalogo else None
    por_numero = defaultdict(list)
    ausentes = 0
    for arq in arquivos(args.pastas):
        with open(arq, encoding="utf-8", errors="replace") as f:
            texto = f.read()
        for linha, lit in literais(texto):
            if not FORMA_CODIGO.fullmatch(lit):
                continue
            motivo = motivo_nao_codigo(lit)
            if motivo and not args.todos:
                continue
            numero = numero_mensagem(lit)
            marca = ""
            if motivo:
                marca = "  (não é código: %s)" % motivo
            elif catalogo is not None and numero not in catalogo:
                marca = "  AUSENTE DO CATÁLOGO"
                ausentes += 1
            if not motivo:
                por_numero[numero].append(lit)
            if not args.resumo:
                print('%s:%d: "%s" -> %d%s' % (arq, linha, lit, numero, marca))
    if args.resumo:
        for numero in sorted(por_numero):
            codigos = sorted(set(por_numero[numero]))
            falta = "  AUSENTE DO CATÁLOGO" if catalogo is not None and numero not in catalogo else ""
            print("%4d  %3d uso(s)  %s%s" % (numero, len(por_numero[numero]), " ".join(codigos), falta))
    if catalogo is not None and ausentes:
        print("%d uso(s) de números ausentes do catálogo" % ausentes, file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
