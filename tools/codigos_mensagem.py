#!/usr/bin/env python3
"""Lists the uses of message numbers (ZQMTBT13_MENSAGEM_SISTEMA) in a C++ source tree.

A use is one of these forms (comments are skipped; raw strings, character
literals and digit separators are understood, so a quote inside them does not
start a literal):
  - code: a string literal whose whole text is four digits ("0144") or a
    two-character prefix followed by four digits ("FE0224", "990075"); the
    number looked up is the value of its last four digits;
  - short code: a string literal of one to three digits given to an error code,
    that is written right after "CodigoErro =" or "CodigoErro," ("82", "494");
    the number is its value;
  - number: an integer literal that is the first argument of Registrar or
    RegistrarEstrutura (the import's inconsistencies), is assigned to
    numeroMensagem / NumeroMensagem (alone or as both branches of "?:"), is
    compared with NumeroMensagem, or
    initialises a "constexpr int" named Erro... or Mensagem..., or one of a run
    of such constants right under a comment that speaks of message numbers.
A code literal written with ContextoMensagem::Name in the same statement is
shown with that context.

Some literals have the shape of a code without being one; they are left out
unless --todos is given (they are then listed with the reason):
  - fillers: every character "0" or every character "9" ("0000", "999999");
  - years and competences: four digits from 1900 to 2099 ("1967"), or six
    digits made of such a year and a month 01-12 ("196701"); no message has
    such a number and no prefix in use is "19" or "20";
  - known domain constants listed in NAO_CODIGOS (the CBO "005121", the
    constant "0239" of the guide bar code).

Examples:
  tools/codigos_mensagem.py                      # uses under ./src
  tools/codigos_mensagem.py src tests --resumo   # one line per number
  tools/codigos_mensagem.py --catalogo db/ref/ZQMTBT13_MENSAGEM_SISTEMA.tsv
      # marks the numbers missing from the catalogue; exit status 1 if any
  tools/codigos_mensagem.py --indice             # Markdown index: number -> file, function
  tools/codigos_mensagem.py --conferir-indice db/MENSAGENS.md   # 1 when it is stale
  tools/codigos_mensagem.py --indice-em db/MENSAGENS.md
      # rewrites that index between the lines INICIO_INDICE and FIM_INDICE of the file
  tools/codigos_mensagem.py --sem-uso --catalogo db/ref/ZQMTBT13_MENSAGEM_SISTEMA.tsv
      # catalogue numbers that no source uses yet
"""

import argparse
import difflib
import io
import os
import re
import sys
from collections import defaultdict

EXTENSOES = {".cpp", ".cc", ".cxx", ".c", ".h", ".hh", ".hpp", ".hxx", ".ipp", ".inl"}

# Literals with the shape of a code that are domain constants, with the reason.
NAO_CODIGOS = {
    "005121": "CBO dos trabalhadores domésticos (categoria 06)",
    "0239": "constante do código de barras da guia",
}

FORMA_CODIGO = re.compile(r"(?:[A-Z0-9]{2})?[0-9]{4}")
CODIGO_CURTO = re.compile(r"[0-9]{1,3}")
ANTES_CODIGO_CURTO = re.compile(r"\b[Cc]odigoErro\s*[=,]\s*$")
CONTEXTO = re.compile(r"\bContextoMensagem::(\w+)")

# Integer forms, on the source with comments and literals blanked out. Group
# "valor" holds the number, or "expr" an expression whose integers are all uses.
NUMEROS = [
    re.compile(r"\b(?:Registrar|RegistrarEstrutura)\s*\(\s*(?P<valor>[0-9]+)\s*,"),
    re.compile(r"\b[nN]umeroMensagem\s*=(?!=)\s*(?:[^;?=]*\?\s*)?(?P<expr>[0-9]+\s*(?::\s*[0-9]+\s*)?);"),
    re.compile(r"\bNumeroMensagem\s*==\s*(?P<valor>[0-9]+)\b"),
    re.compile(r"\b(?P<valor>[0-9]+)\s*==\s*\w*\.?NumeroMensagem\b"),
    re.compile(r"\bconstexpr\s+int\s+(?:Erro|Mensagem)\w*\s*=\s*(?P<valor>[0-9]+)\s*;"),
]
CONSTANTE = re.compile(r"^\s*(?:static\s+|inline\s+)*constexpr\s+int\s+\w+\s*=\s*(?P<valor>[0-9]+)\s*;")
COMENTARIO_MENSAGEM = re.compile(r"^\s*//.*\b(?:[Mm]ensage[mn]s?|[Mm]essages?)\b")
INTEIRO = re.compile(r"(?<![\w.'])[0-9]+(?![\w.'])")
# Where a use sits: the function whose definition starts at the beginning of a
# line above it, or the class whose declaration does.
DEFINICAO = re.compile(r"^(?!(?:if|for|while|switch|return|namespace|using|typedef)\b)"
                       r"(?:[\w:<>,*&]+\s+)+\**&?((?:\w+::)*~?\w+)\s*\(")
CLASSE = re.compile(r"^(?:class|struct)\s+(\w+)\s*(?:final\s*)?(?:[:{]|$)")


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


def analisar(texto):
    """The string literals of C++ source as (start, end, text) and the source with
    comments and the insides of literals blanked (line breaks kept)."""
    saida = list(texto)
    lits = []
    i, n = 0, len(texto)

    def apagar(de, ate):
        for k in range(de, min(ate, n)):
            if saida[k] != "\n":
                saida[k] = " "

    while i < n:
        c = texto[i]
        if texto.startswith("//", i):
            fim = texto.find("\n", i)
            fim = n if fim < 0 else fim
            apagar(i, fim)
            i = fim
        elif texto.startswith("/*", i):
            fim = texto.find("*/", i + 2)
            fim = n if fim < 0 else fim + 2
            apagar(i, fim)
            i = fim
        elif c == '"':
            token = _token_antes(texto, i)
            if token.endswith("R") and token in ("R", "u8R", "uR", "UR", "LR"):
                abre = texto.find("(", i + 1)
                abre = n if abre < 0 else abre
                fecho = ")" + texto[i + 1:abre] + '"'
                fim = texto.find(fecho, abre + 1)
                fim = n if fim < 0 else fim
                lits.append((i, fim + len(fecho), texto[abre + 1:fim]))
                apagar(i + 1, fim + len(fecho) - 1)
                i = fim + len(fecho)
            else:
                j = i + 1
                while j < n and texto[j] != '"' and texto[j] != "\n":
                    j += 2 if texto[j] == "\\" else 1
                lits.append((i, j + 1, texto[i + 1:j]))
                apagar(i + 1, j)
                i = j + 1
        elif c == "'":
            token = _token_antes(texto, i)
            if token and token[0].isdigit():  # digit separator: 1'000'000
                i += 1
                continue
            j = i + 1
            while j < n and texto[j] != "'" and texto[j] != "\n":
                j += 2 if texto[j] == "\\" else 1
            apagar(i + 1, j)
            i = j + 1
        else:
            i += 1
    return lits, "".join(saida)


def literais(texto):
    """Yields (line, text) of every ordinary or raw string literal of C++ source."""
    lits, _ = analisar(texto)
    for inicio, _fim, lit in lits:
        yield texto.count("\n", 0, inicio) + 1, lit


def _token_antes(texto, i):
    """The identifier or number that ends right before position i."""
    j = i
    while j > 0 and (texto[j - 1].isalnum() or texto[j - 1] == "_"):
        j -= 1
    return texto[j:i]


def _inicio_comando(mascarado, pos):
    """Start of the statement holding position pos (after the last ; { or })."""
    return max(mascarado.rfind(s, 0, pos) for s in ";{}") + 1


def _fim_comando(mascarado, pos):
    fins = [f for f in (mascarado.find(s, pos) for s in ";{}") if f >= 0]
    return min(fins) if fins else len(mascarado)


def usos(texto, todos=False):
    """The uses of message numbers in one source text, in order: dicts with line,
    forma ("código", "código curto", "número"), escrito (as written), numero,
    contexto (ContextoMensagem value or "") and motivo (set only for literals
    that are not codes, listed with todos)."""
    lits, mascarado = analisar(texto)
    achados = []
    linha_de = lambda pos: texto.count("\n", 0, pos) + 1

    for inicio, fim, lit in lits:
        if FORMA_CODIGO.fullmatch(lit):
            motivo = motivo_nao_codigo(lit)
            if motivo and not todos:
                continue
            comando = mascarado[_inicio_comando(mascarado, inicio):_fim_comando(mascarado, fim)]
            ctx = CONTEXTO.search(comando)
            achados.append({"pos": inicio, "linha": linha_de(inicio), "forma": "código", "escrito": lit,
                            "numero": numero_mensagem(lit), "contexto": ctx.group(1) if ctx else "",
                            "motivo": motivo})
        elif CODIGO_CURTO.fullmatch(lit) and ANTES_CODIGO_CURTO.search(mascarado[max(0, inicio - 80):inicio]):
            achados.append({"pos": inicio, "linha": linha_de(inicio), "forma": "código curto", "escrito": lit,
                            "numero": int(lit), "contexto": "", "motivo": None})

    vistos = set()

    def numero(pos, valor):
        if pos in vistos or int(valor) == 0:  # 0 is never a message (an unset code)
            return
        vistos.add(pos)
        achados.append({"pos": pos, "linha": linha_de(pos), "forma": "número", "escrito": valor,
                        "numero": int(valor), "contexto": "", "motivo": None})

    for padrao in NUMEROS:
        for m in padrao.finditer(mascarado):
            if m.groupdict().get("valor") is not None:
                numero(m.start("valor"), m.group("valor"))
            else:
                for n in INTEIRO.finditer(m.group("expr")):
                    numero(m.start("expr") + n.start(), n.group(0))

    # Runs of constants under a comment about messages.
    linhas = mascarado.split("\n")
    originais = texto.split("\n")
    deslocamento = [0]
    for l in linhas:
        deslocamento.append(deslocamento[-1] + len(l) + 1)
    bloco = False
    for k, l in enumerate(linhas):
        m = CONSTANTE.match(l)
        if m and bloco:
            numero(deslocamento[k] + m.start("valor"), m.group("valor"))
        elif COMENTARIO_MENSAGEM.match(originais[k]):
            bloco = True
        elif not (m or originais[k].lstrip().startswith("//")):
            bloco = False

    achados.sort(key=lambda a: a["pos"])
    _localizar(achados, linhas)
    return achados


def _localizar(achados, linhas):
    """Sets "onde" of each use: the enclosing function or class, or ""."""
    onde_linha, atual = [], ""
    for l in linhas:
        m = DEFINICAO.match(l) or CLASSE.match(l)
        if m:
            atual = m.group(1)
        onde_linha.append(atual)
    for a in achados:
        a["onde"] = onde_linha[a["linha"] - 1]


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
    """Number -> text of the catalogue file."""
    textos = {}
    with open(caminho, encoding="utf-8") as f:
        next(f, None)  # header
        for linha in f:
            partes = linha.rstrip("\n").split("\t")
            if partes[0].strip():
                textos[int(partes[0])] = partes[1] if len(partes) > 1 else ""
    return textos


def _descricao(uso):
    escrito = '"%s"' % uso["escrito"] if uso["forma"] != "número" else uso["escrito"]
    if uso["contexto"]:
        escrito += " (ContextoMensagem::%s)" % uso["contexto"]
    return escrito


def imprimir_indice(por_numero, saida):
    """One row per number; each use as `file` function, the form written: one
    entry per function and form (no line numbers, which every edit moves)."""
    print("| Number | Uses: file, function or class, code as written |", file=saida)
    print("|---|---|", file=saida)
    for numero in sorted(por_numero):
        partes = []
        for arq, u in por_numero[numero]:
            onde = " %s" % u["onde"] if u["onde"] else ""
            entrada = "`%s`%s %s" % (arq, onde, _descricao(u))
            if entrada not in partes:
                partes.append(entrada)
        print("| %d | %s |" % (numero, "<br>".join(partes)), file=saida)


INICIO_INDICE = "<!-- indice: tools/codigos_mensagem.py --indice-em -->"
FIM_INDICE = "<!-- fim do indice -->"


def _partes_indice(caminho):
    with open(caminho, encoding="utf-8") as f:
        texto = f.read()
    inicio, fim = texto.find(INICIO_INDICE), texto.find(FIM_INDICE)
    if inicio < 0 or fim < inicio:
        raise SystemExit("%s: marcas %s e %s não encontradas" % (caminho, INICIO_INDICE, FIM_INDICE))
    return texto[:inicio], texto[inicio + len(INICIO_INDICE) + 1:fim], texto[fim:]


def escrever_indice(por_numero, caminho):
    """Replaces the lines between INICIO_INDICE and FIM_INDICE of the file."""
    antes, _, depois = _partes_indice(caminho)
    tabela = io.StringIO()
    imprimir_indice(por_numero, tabela)
    with open(caminho, "w", encoding="utf-8") as f:
        f.write(antes + INICIO_INDICE + "\n" + tabela.getvalue() + depois)


def conferir_indice(por_numero, caminho):
    """0 when the file's index is the one the sources give; else 1, naming the
    first rows that differ and how to rewrite it."""
    _, atual, _ = _partes_indice(caminho)
    tabela = io.StringIO()
    imprimir_indice(por_numero, tabela)
    if atual == tabela.getvalue():
        return 0
    esperadas, escritas = tabela.getvalue().splitlines(), atual.splitlines()
    diferentes = [l for l in difflib.unified_diff(escritas, esperadas, lineterm="", n=0)
                  if l[:1] in "+-" and not l.startswith(("+++", "---"))]
    print("%s: o índice não corresponde às fontes; reescreva-o com "
          "tools/codigos_mensagem.py --indice-em %s" % (caminho, caminho), file=sys.stderr)
    for linha in diferentes[:10]:
        print("  " + linha[:200], file=sys.stderr)
    return 1


def main(argv=None):
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("pastas", nargs="*", default=["src"], help="pastas ou arquivos (padrão: src)")
    ap.add_argument("--catalogo", help="TSV do catálogo; marca os números ausentes e sai com 1 se houver")
    ap.add_argument("--todos", action="store_true", help="lista também os literais que não são códigos")
    ap.add_argument("--resumo", action="store_true", help="uma linha por número, com as formas e a contagem")
    ap.add_argument("--indice", action="store_true",
                    help="tabela Markdown: cada número com o arquivo e a função de cada uso")
    ap.add_argument("--indice-em", metavar="ARQUIVO",
                    help="reescreve o índice entre as marcas de início e fim do índice do arquivo")
    ap.add_argument("--conferir-indice", metavar="ARQUIVO",
                    help="sai com 1 se o índice do arquivo não for o que as fontes dão")
    ap.add_argument("--sem-uso", action="store_true",
                    help="com --catalogo: os números do catálogo que nenhuma fonte usa")
    args = ap.parse_args(argv)
    if args.sem_uso and not args.catalogo:
        ap.error("--sem-uso precisa de --catalogo")

    catalogo = ler_catalogo(args.catalogo) if args.catalogo else None
    por_numero = defaultdict(list)
    ausentes = 0
    listar = not (args.resumo or args.indice or args.indice_em or args.conferir_indice or args.sem_uso)
    for arq in arquivos(args.pastas):
        with open(arq, encoding="utf-8", errors="replace") as f:
            texto = f.read()
        nome = arq.replace(os.sep, "/")
        for uso in usos(texto, todos=args.todos):
            marca = ""
            if uso["motivo"]:
                marca = "  (não é código: %s)" % uso["motivo"]
            elif catalogo is not None and uso["numero"] not in catalogo:
                marca = "  AUSENTE DO CATÁLOGO"
                ausentes += 1
            if not uso["motivo"]:
                por_numero[uso["numero"]].append((nome, uso))
            if listar:
                forma = "" if uso["forma"] == "código" else "  (%s)" % uso["forma"]
                print("%s:%d: %s -> %d%s%s" % (nome, uso["linha"], _descricao(uso), uso["numero"], forma, marca))
    if args.resumo:
        for numero in sorted(por_numero):
            escritos = sorted(set(u["escrito"] for _, u in por_numero[numero]))
            falta = "  AUSENTE DO CATÁLOGO" if catalogo is not None and numero not in catalogo else ""
            print("%4d  %3d uso(s)  %s%s" % (numero, len(por_numero[numero]), " ".join(escritos), falta))
    if args.indice:
        imprimir_indice(por_numero, sys.stdout)
    if args.indice_em:
        escrever_indice(por_numero, args.indice_em)
    if args.conferir_indice and conferir_indice(por_numero, args.conferir_indice):
        return 1
    if args.sem_uso:
        for numero in sorted(set(catalogo) - set(por_numero)):
            print("%4d  %s" % (numero, catalogo[numero]))
    if catalogo is not None and ausentes:
        print("%d uso(s) de números ausentes do catálogo" % ausentes, file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
