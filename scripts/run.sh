#!/usr/bin/env bash
# Starts the program on its program folder, creating the folder and the delivered
# database on first use. The folder is TUVO_HOME when set, else $XDG_DATA_HOME/tuvo.
set -euo pipefail
BUILD=${1:-build}
CLI="$BUILD/src/cli/tuvo-cli"
GUI="$BUILD/src/gui/tuvo"
HOME_DIR=${TUVO_HOME:-${XDG_DATA_HOME:-$HOME/.local/share}/tuvo}

if [ ! -f "$HOME_DIR/BD/TUVO.FDB" ]; then
  "$CLI" init --dir "$HOME_DIR"
fi

if [ -x "$GUI" ] && { [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ] || [ -n "${QT_QPA_PLATFORM:-}" ]; }; then
  exec "$GUI" --dir "$HOME_DIR"
fi

echo "Pasta do programa: $HOME_DIR"
echo
"$CLI" --dir "$HOME_DIR" help
