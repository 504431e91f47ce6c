#!/usr/bin/env bash
# The build's figures: configures and builds a fresh build folder the way
# "make test" does, then prints the wall time, the CPU time (user and system
# time of every compiler and linker process), the sum of the build's job times
# per target and the slowest translation units, from the build's own log
# (.ninja_log). With --test it runs the test suite too and prints its figures.
#
#   scripts/build-figures.sh [--no-ccache] [--test] [--top N] [--jobs N] [FOLDER]
#
# FOLDER (build-figures by default) must be new or a folder this script made;
# it is emptied first. --no-ccache builds with an empty cache's cost (ccache
# disabled), the figure of a fresh machine; without it ccache is used when it is
# installed, as "make" does. Summarise an existing build folder's log alone with
#
#   scripts/build-figures.sh --log-only FOLDER
set -euo pipefail
cd "$(dirname "$0")/.."

pasta=build-figures
sem_cache=0
testes=0
so_log=0
top=15
jobs=$(nproc)
while [ $# -gt 0 ]; do
  case "$1" in
    --no-ccache) sem_cache=1 ;;
    --test) testes=1 ;;
    --log-only) so_log=1 ;;
    --top) top=$2; shift ;;
    --jobs) jobs=$2; shift ;;
    -h|--help) sed -n '2,17p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    -*) echo "build-figures: unknown option $1" >&2; exit 2 ;;
    *) pasta=$1 ;;
  esac
  shift
done
case "$top" in ''|*[!0-9]*) echo "build-figures: --top takes a number" >&2; exit 2 ;; esac
case "$jobs" in ''|*[!0-9]*) echo "build-figures: --jobs takes a number" >&2; exit 2 ;; esac

# Seconds of CPU of this shell's finished children, from the "times" builtin
# (second line: user and system time of the children, as "1m2.345s 0m6.789s"),
# into $cpu. Called in this shell itself: in a command substitution "times"
# would report the subshell's children, none.
ler_cpu() {
  local t
  t=$(mktemp)
  times >"$t"
  cpu=$(sed -n 2p "$t" | awk '{
    total = 0
    for (i = 1; i <= 2; i++) { split($i, p, "m"); sub("s", "", p[2]); total += p[1] * 60 + p[2] }
    printf "%.1f", total }')
  rm -f "$t"
}
agora() { date +%s.%N; }
segundos() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.1f", b - a }'; }
minutos() { awk -v s="$1" 'BEGIN { printf "%d:%02d", s / 60, s % 60 }'; }

# Per-target sums and the slowest outputs of a .ninja_log (format v5: start and
# end in milliseconds, mtime, output, command hash). A rebuilt output keeps its
# last line; one command with several outputs counts once.
resumo_log() {
  local log=$1/.ninja_log
  [ -f "$log" ] || { echo "build-figures: no $log" >&2; exit 1; }
  awk -F'\t' -v top="$top" '
    NR == 1 { next }
    { ultimo[$4] = $0 }
    END {
      for (saida in ultimo) {
        split(ultimo[saida], c, "\t")
        job = c[5] ":" c[1] ":" c[2]
        if (job in visto) continue
        visto[job] = 1
        dur = (c[2] - c[1]) / 1000
        soma += dur
        alvo = saida
        if (match(alvo, /CMakeFiles\/[^\/]+\.dir/)) alvo = substr(alvo, RSTART + 11, RLENGTH - 15)
        else alvo = "(links and generated files)"
        por_alvo[alvo] += dur; n_alvo[alvo]++
        if (saida ~ /\.(o|gch)$/) { n++; tu_dur[n] = dur; tu_nome[n] = saida; soma_tu += dur }
      }
      printf "Sum of job times: %.0f s (%d translation units: %.0f s)\n\n", soma, n, soma_tu
      print "Job time per target:"
      m = 0
      for (a in por_alvo) { m++; ord_dur[m] = por_alvo[a]; ord_nome[m] = a }
      for (i = 1; i <= m; i++) for (j = i + 1; j <= m; j++) if (ord_dur[j] > ord_dur[i]) {
        t = ord_dur[i]; ord_dur[i] = ord_dur[j]; ord_dur[j] = t
        t = ord_nome[i]; ord_nome[i] = ord_nome[j]; ord_nome[j] = t }
      for (i = 1; i <= m; i++) printf "  %8.1f s  %4d jobs  %s\n", ord_dur[i], n_alvo[ord_nome[i]], ord_nome[i]
      print ""
      printf "Slowest %d translation units:\n", top
      for (i = 1; i <= n; i++) for (j = i + 1; j <= n; j++) if (tu_dur[j] > tu_dur[i]) {
        t = tu_dur[i]; tu_dur[i] = tu_dur[j]; tu_dur[j] = t
        t = tu_nome[i]; tu_nome[i] = tu_nome[j]; tu_nome[j] = t }
      for (i = 1; i <= n && i <= top; i++) printf "  %6.1f s  %s\n", tu_dur[i], tu_nome[i]
    }' "$log"
}

if [ $so_log -eq 1 ]; then
  resumo_log "$pasta"
  exit 0
fi

marca="$pasta/.build-figures"
if [ -e "$pasta" ] && [ ! -e "$marca" ]; then
  echo "build-figures: $pasta exists and was not made by this script; name a new folder" >&2
  exit 2
fi
rm -rf "$pasta"
mkdir -p "$pasta"
touch "$marca"

if [ $sem_cache -eq 1 ]; then
  export CCACHE_DISABLE=1
  cache="ccache disabled"
elif command -v ccache >/dev/null; then
  cache="ccache enabled"
else
  cache="no ccache installed"
fi

inicio=$(agora)
cmake -S . -B "$pasta" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >"$pasta/configure.log"
meio=$(agora)
cmake --build "$pasta" -j "$jobs" >"$pasta/build.log"
fim=$(agora)
ler_cpu
cpu_build=$cpu

echo "Build of $(git rev-parse --short HEAD 2>/dev/null || echo '?') in $pasta, $jobs jobs, $cache," \
  "on $(nproc) cores (load average before: $(cut -d' ' -f1-3 /proc/loadavg))"
echo "Configure: $(segundos "$inicio" "$meio") s wall"
echo "Build:     $(minutos "$(segundos "$meio" "$fim")") wall ($(segundos "$meio" "$fim") s)," \
  "$cpu_build CPU-s (configure included)"
if command -v ccache >/dev/null && [ $sem_cache -eq 0 ]; then
  echo "ccache:    $(ccache --print-stats 2>/dev/null | awk -F'\t' '
    $1 == "direct_cache_hit" || $1 == "preprocessed_cache_hit" { h += $2 }
    $1 == "cache_miss" { m += $2 } END { printf "%d hits, %d misses in its lifetime", h, m }')"
fi
echo
resumo_log "$pasta"

if [ $testes -eq 1 ]; then
  echo
  t0=$(agora)
  estado=0
  (cd "$pasta" && ctest -j "$jobs" >ctest.log 2>&1) || estado=$?
  t1=$(agora)
  ler_cpu
  cpu_total=$cpu
  cpu_testes=$(awk -v a="$cpu_build" -v b="$cpu_total" 'BEGIN { printf "%.1f", b - a }')
  echo "Tests:     $(minutos "$(segundos "$t0" "$t1")") wall ($(segundos "$t0" "$t1") s), $cpu_testes CPU-s;" \
    "$(grep -E 'tests passed' "$pasta/ctest.log" || echo 'see ctest.log')"
  echo "Total:     $(segundos "$inicio" "$t1") s wall, $cpu_total CPU-s"
  # From the log, whose lines end in the test's own time ("Passed   12.34 sec");
  # awk reads it all (no early close of the pipe).
  echo "Slowest tests:"
  sed -n 's/^ *[0-9]*\/[0-9]* Test *#[0-9]*: \([^ ]*\) .* \([0-9.]*\) sec$/\2 \1/p' "$pasta/ctest.log" | sort -rn |
    awk -v top="$top" 'NR <= top { printf "  %6.1f s  %s\n", $1, $2 }'
  exit $estado
fi
