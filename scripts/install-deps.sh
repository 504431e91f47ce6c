#!/usr/bin/env bash
# Installs every Debian 12 package the build, the run and the tests need.
# Idempotent and non-interactive: packages already present are skipped.
set -euo pipefail

PACKAGES=(
  # toolchain
  build-essential cmake ninja-build pkg-config git
  # the linker the build uses when present: each link of a test program takes
  # seconds instead of a quarter of a minute, which a rebuild pays for every program
  mold
  # database: embedded engine (Engine12 plugin), client library, headers, isql-fb
  firebird3.0-server-core firebird3.0-utils firebird-dev libfbclient2
  # archives, crypto, xml, http, formatting
  libzip-dev zipcmp zipmerge ziptool libssl-dev libpugixml-dev libcurl4-openssl-dev libfmt-dev
  # desktop program
  qt6-base-dev qt6-base-dev-tools libqt6printsupport6 qt6-qpa-plugins libgl-dev
  # Qt's own Brazilian Portuguese texts (standard dialogs and buttons)
  qt6-translations-l10n
  # tests and benchmarks
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  # fuzzing (libFuzzer comes with clang); the sources' layout (the "formato" test)
  clang libclang-rt-14-dev clang-format python3
  # reports: the one font every page is drawn with; the report tests read the
  # PDF's text (pdftotext) and decode its bar code from a raster (pdftoppm, zbarimg)
  fonts-dejavu-core poppler-utils zbar-tools
  # the Debian package (make package): dpkg-shlibdeps, the manual pages written
  # from the programs' help, and the package's checks
  dpkg-dev help2man lintian desktop-file-utils appstream
)

# The Firebird server binary (/usr/sbin/firebird): the shared-database test runs a
# private server of its own from it. The package's system service is never
# started by this script and is left disabled.
SERVER_PACKAGE=firebird3.0-server
SERVER_SERVICE=firebird3.0

installed() {
  dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q "install ok installed"
}

missing=()
for p in "${PACKAGES[@]}"; do
  installed "$p" || missing+=("$p")
done
server_missing=0
installed "$SERVER_PACKAGE" || server_missing=1

if [ ${#missing[@]} -eq 0 ] && [ $server_missing -eq 0 ]; then
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then
  SUDO="sudo"
fi

export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
if [ ${#missing[@]} -gt 0 ]; then
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

[ $server_missing -eq 1 ] || exit 0

# Something answering on the default Firebird port of this machine.
listening_3050() {
  (exec 3<>/dev/tcp/127.0.0.1/3050) 2>/dev/null
}
busy_before=0
listening_3050 && busy_before=1

# The package's scripts start its service through invoke-rc.d and
# deb-systemd-invoke; both obey /usr/sbin/policy-rc.d, and exit status 101 denies
# every start. An existing policy is set aside and put back afterwards.
POLICY=/usr/sbin/policy-rc.d
POLICY_SAVED=/usr/sbin/policy-rc.d.tuvo-install-deps
restore_policy() {
  $SUDO rm -f "$POLICY"
  if $SUDO test -e "$POLICY_SAVED"; then $SUDO mv "$POLICY_SAVED" "$POLICY"; fi
}
# A saved policy left by an interrupted run is the original: keep it.
if $SUDO test -e "$POLICY" && ! $SUDO test -e "$POLICY_SAVED"; then
  $SUDO mv "$POLICY" "$POLICY_SAVED"
fi
trap restore_policy EXIT
printf '#!/bin/sh\n# Written by install-deps.sh while it installs the Firebird server package.\nexit 101\n' |
  $SUDO tee "$POLICY" >/dev/null
$SUDO chmod 755 "$POLICY"

$SUDO apt-get install -y -qq --no-install-recommends "$SERVER_PACKAGE"

restore_policy
trap - EXIT

# Disabled for boot, under systemd and under the init scripts alike.
$SUDO deb-systemd-helper disable "$SERVER_SERVICE.service" >/dev/null 2>&1 || true
if [ -d /run/systemd/system ]; then
  $SUDO systemctl disable --now "$SERVER_SERVICE.service" >/dev/null 2>&1 || true
fi
$SUDO update-rc.d "$SERVER_SERVICE" disable >/dev/null 2>&1 || true

if [ $busy_before -eq 0 ] && listening_3050; then
  echo "install-deps: a Firebird server listens on 127.0.0.1:3050 after installing $SERVER_PACKAGE;" \
    "stop it (systemctl stop $SERVER_SERVICE) — the tests run a private server of their own" >&2
  exit 1
fi
