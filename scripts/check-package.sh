#!/usr/bin/env bash
# Builds the Debian package into a scratch folder and checks it the way a user's
# machine would take it, without installing it, a chroot or a container:
#   - lintian finds no error; the desktop entry and the AppStream metainfo
#     validate;
#   - the file list holds the programs, the delivered database's schema and every
#     reference table of db/ref, the user's guide, the icons, the manual pages;
#   - the dependencies name the engine, Qt, the translations, the font and the
#     libraries; no maintainer script touches anything on removal;
#   - the extracted programs run from a scratch folder: tuvo --version/--help,
#     tuvo-cli init in the user's data folder, import-payroll of the sample file;
#     without their share folder they refuse instead of reading the sources.
# Run by the "pacote" test of make test (and so by .ci/run).
#   scripts/check-package.sh [BUILD_DIR]
set -euo pipefail
RAIZ=$(cd "$(dirname "$0")/.." && pwd)
BUILD=$(cd "${1:-$RAIZ/build}" && pwd)
ID=invalid.tuvo.eletronica

falha() {
  echo "check-package: $*" >&2
  exit 1
}
for ferramenta in cpack lintian desktop-file-validate appstreamcli dpkg-deb dpkg-shlibdeps; do
  command -v "$ferramenta" >/dev/null || falha "$ferramenta not found (scripts/install-deps.sh installs it)"
done

RASCUNHO=$(mktemp -d "${TMPDIR:-/tmp}/tuvo-pacote.XXXXXX")
trap 'rm -rf "$RASCUNHO"' EXIT

echo "== Building the package"
cpack --config "$BUILD/CPackConfig.cmake" -G DEB -B "$RASCUNHO/cpack" >"$RASCUNHO/cpack.log" 2>&1 ||
  { cat "$RASCUNHO/cpack.log" >&2; falha "cpack failed"; }
PACOTES=("$RASCUNHO"/cpack/tuvo_*.deb)
[ ${#PACOTES[@]} -eq 1 ] && [ -f "${PACOTES[0]}" ] || falha "expected one tuvo_*.deb, found: ${PACOTES[*]}"
DEB=${PACOTES[0]}
echo "$(basename "$DEB"): $(du -k "$DEB" | cut -f1) KiB"

echo "== lintian"
# Errors fail; warnings and notes are shown.
lintian --fail-on error --tag-display-limit 0 "$DEB" || falha "lintian reports errors"

echo "== File list (dpkg-deb -c)"
dpkg-deb -c "$DEB" | awk '{print $6}' | sed 's|^\./|/|' | sort >"$RASCUNHO/arquivos"
grep -v '/$' "$RASCUNHO/arquivos"
esperados=(
  /usr/bin/tuvo
  /usr/bin/tuvo-cli
  /usr/share/tuvo/db/schema.sql
  /usr/share/tuvo/ajuda/index.html
  "/usr/share/applications/$ID.desktop"
  "/usr/share/metainfo/$ID.metainfo.xml"
  /usr/share/man/man1/tuvo.1.gz
  /usr/share/man/man1/tuvo-cli.1.gz
  /usr/share/doc/tuvo/copyright
  /usr/share/doc/tuvo/changelog.gz
)
for lado in 16 22 24 32 48 64 128 256; do
  esperados+=("/usr/share/icons/hicolor/${lado}x${lado}/apps/$ID.png")
done
for imagem in "$RAIZ"/docs/ajuda/imagens/*.png; do
  esperados+=("/usr/share/tuvo/ajuda/imagens/$(basename "$imagem")")
done
for tabela in "$RAIZ"/db/ref/*.tsv; do
  esperados+=("/usr/share/tuvo/db/ref/$(basename "$tabela")")
done
for f in "${esperados[@]}"; do
  grep -qxF "$f" "$RASCUNHO/arquivos" || falha "the package lacks $f"
done
if grep -E '^/(home|root|tmp|usr/local|opt|var|etc)/' "$RASCUNHO/arquivos"; then
  falha "the package installs outside /usr"
fi

echo "== Control (dpkg -I)"
dpkg -I "$DEB"
DEPENDE=$(dpkg-deb -f "$DEB" Depends)
for pacote in firebird3.0-server-core libfbclient2 qt6-qpa-plugins qt6-translations-l10n fonts-dejavu-core \
  libqt6widgets6 libqt6gui6 libqt6printsupport6 libqt6core6 libzip4 libssl3 libcurl4 libpugixml1v5 libfmt9; do
  grep -qE "(^|, )$pacote( |,|$)" <<<"$DEPENDE" || falha "Depends lacks $pacote: $DEPENDE"
done
# Removing or purging the package runs nothing: the users' program folders stay.
mkdir -p "$RASCUNHO/controle"
dpkg-deb -e "$DEB" "$RASCUNHO/controle"
for script in preinst postinst prerm postrm; do
  [ ! -e "$RASCUNHO/controle/$script" ] || falha "unexpected maintainer script $script"
done

echo "== Extracting"
RAIZ_PACOTE="$RASCUNHO/raiz"
dpkg-deb -x "$DEB" "$RAIZ_PACOTE"

echo "== desktop-file-validate, appstreamcli validate"
desktop-file-validate "$RAIZ_PACOTE/usr/share/applications/$ID.desktop" || falha "desktop entry invalid"
appstreamcli validate --no-net "$RAIZ_PACOTE/usr/share/metainfo/$ID.metainfo.xml" || falha "metainfo invalid"

echo "== The extracted programs, from a scratch folder"
# A user of their own: HOME and the data, cache and config folders in the scratch
# folder, no program folder or database folder named.
USUARIO="$RASCUNHO/usuario"
mkdir -p "$USUARIO" "$RASCUNHO/trabalho"
cd "$RASCUNHO/trabalho"
rodar() {
  env -u TUVO_HOME -u TUVO_DB_DIR -u XDG_DATA_HOME -u XDG_CACHE_HOME -u XDG_CONFIG_HOME -u DISPLAY -u WAYLAND_DISPLAY \
    HOME="$USUARIO" "$@"
}
CLI="$RAIZ_PACOTE/usr/bin/tuvo-cli"
GUI="$RAIZ_PACOTE/usr/bin/tuvo"

rodar "$GUI" --version | grep -qx "tuvo [0-9.]*" || falha "tuvo --version"
rodar "$GUI" --help | grep -q -- "--dir PASTA" || falha "tuvo --help"
rodar "$CLI" --version | grep -qx "tuvo-cli [0-9.]*" || falha "tuvo-cli --version"

rodar "$CLI" init || falha "tuvo-cli init"
PASTA="$USUARIO/.local/share/tuvo"
[ -f "$PASTA/MELQ.ini" ] && [ -f "$PASTA/BD/TUVO.FDB" ] && [ -f "$PASTA/Arquivos/TUVO.re" ] ||
  falha "init did not make the program folder in the user's data folder ($PASTA)"
rodar "$CLI" import-payroll "$PASTA/Arquivos/TUVO.re" || falha "import-payroll of the sample file"
VINCULOS=$(rodar "$CLI" sql "SELECT COUNT(*) FROM ZQMTBG04_VINCULO_EMPREGATICIO" | tail -n 1)
[ "$VINCULOS" -gt 0 ] 2>/dev/null || falha "the sample import loaded no link ($VINCULOS)"
echo "links loaded: $VINCULOS"
MENSAGENS=$(rodar "$CLI" sql "SELECT COUNT(*) FROM ZQMTBT13_MENSAGEM_SISTEMA" | tail -n 1)
[ "$MENSAGENS" -gt 0 ] 2>/dev/null || falha "the delivered message catalogue is empty ($MENSAGENS)"

# Without its share folder an installed program refuses to build a database, and
# says which file it misses, rather than reading the tree it was built from.
mv "$RAIZ_PACOTE/usr/share/tuvo/db" "$RAIZ_PACOTE/usr/share/tuvo/db.fora"
if rodar "$CLI" --dir "$RASCUNHO/sem-dados" init >"$RASCUNHO/sem-dados.log" 2>&1; then
  falha "init succeeded without the installed database files"
fi
grep -q "share/tuvo/db/schema.sql" "$RASCUNHO/sem-dados.log" ||
  { cat "$RASCUNHO/sem-dados.log" >&2; falha "init without the installed database files did not name them"; }
[ ! -e "$RASCUNHO/sem-dados/BD/TUVO.FDB" ] || falha "init without the installed files left a database"

echo "check-package: $(basename "$DEB") passed"
