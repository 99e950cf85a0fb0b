#!/usr/bin/env bash
# The peak memory of reading a long record, in the board and in the record tool, beside the
# bound it must stay within: 1.5 times the file's size plus 64 MiB. For each size given (in MB,
# 100 by default) it writes a KIF of that size in Shift_JIS, both rooks stepping aside and back
# as the program's own writer writes it (no times: the most moves a byte can hold), and takes
# the peak resident set (/usr/bin/time's maximum) of the board opening it offscreen (and then
# making a move, which the autosave writes with the whole record), and of
# `rezo-kifu import`, `check`, `convert --to csa` and `convert --to kif`; then the same game as
# CSA and as USI (each against its own size), read by `check` and `import` and converted to KIF.
# The files go to a folder of their own under /tmp and are removed at the end; one measure runs
# at a time.
# Usage: bench/memory.sh BUILD_DIR [SIZE_MB...]
# REZO_KIFU_BEFORE=path/to/rezo-kifu measures an older build's rezo-kifu beside this one's.
set -euo pipefail
build=$1
shift
sizes=("${@:-100}")
work=$(mktemp -d /tmp/rezo-memory-XXXXXX)
trap 'rm -rf "$work"' EXIT
export QT_QPA_PLATFORM=offscreen XDG_CONFIG_HOME=$work/config XDG_STATE_HOME=$work/state
export LANG=C.UTF-8 LANGUAGE=ja

# A KIF of at least `mb` MB; the plies it holds on standard output.
write_kif() {  # mb file
  awk -v size=$(($1 * 1000000)) 'BEGIN {
    # 手合割：平手, the column heads, then ３八飛(28) ７二飛(82) ２八飛(38) ８二飛(72) in code page 932.
    head = "\216\350\215\207\212\204\201F\225\275\216\350\r\n\216\350\220\224----\216w\216\350---------\217\301\224\357\216\236\212\324--\r\n"
    c[0] = "\202R\224\252\224\362(28)"; c[1] = "\202V\223\361\224\362(82)"
    c[2] = "\202Q\224\252\224\362(38)"; c[3] = "\202W\223\361\224\362(72)"
    printf "%s", head
    written = length(head)
    for (n = 1; written < size; n++) {
      line = sprintf("%4d %s\r\n", n, c[(n - 1) % 4])
      printf "%s", line
      written += length(line)
    }
    print n - 1 >"/dev/stderr"
  }' >"$2" 2>"$work/plies"
  cat "$work/plies"
}

# The same game of `plies` plies as CSA or USI.
write_moves() {  # csa|usi plies file
  awk -v format="$1" -v plies="$2" 'BEGIN {
    split("+2838HI -8272HI +3828HI -7282HI", csa, " ")
    split("2h3h 8b7b 3h2h 7b8b", usi, " ")
    if (format == "csa") {
      printf "V2.2\nPI\n+\n"
      for (n = 0; n < plies; n++) print csa[n % 4 + 1]
    } else {
      printf "position startpos moves"
      for (n = 0; n < plies; n++) printf " %s", usi[n % 4 + 1]
      printf "\n"
    }
  }' >"$3"
}

# Peak resident set of a command in MiB; its output goes to $work/out.
peak() {
  /usr/bin/time -f %M -o "$work/time" "$@" >"$work/out" 2>"$work/err" || {
    echo "memory: failed: $* ($(tail -n 3 "$work/err"))" >&2
    return 1
  }
  awk '{ printf "%.0f", $1 / 1024 }' "$work/time"
}

report() {  # what peak_mib bytes
  awk -v what="$1" -v mib="$2" -v bytes="$3" 'BEGIN {
    bound = 1.5 * bytes / 1048576 + 64
    printf "%-28s %7d MiB  %5.2f x the file  bound %6.0f MiB  %s\n", what, mib,
      mib * 1048576 / bytes, bound, mib <= bound ? "within" : "OVER"
  }'
}

# A rezo-kifu command's peak, and an older build's beside it when REZO_KIFU_BEFORE names one.
tool() {  # bytes what args...
  local bytes=$1 what=$2
  shift 2
  report "rezo-kifu $what" "$(peak "$build/kifu/rezo-kifu" "$@")" "$bytes"
  if [[ -n ${REZO_KIFU_BEFORE:-} ]]; then
    report "  the same, before" "$(peak "$REZO_KIFU_BEFORE" "$@")" "$bytes"
  fi
  rm -f "$work/out.kif"
}

for mb in "${sizes[@]}"; do
  kif=$work/long.kif
  plies=$(write_kif "$mb" "$kif")
  bytes=$(stat -c %s "$kif")
  echo "== a ${mb} MB KIF: $bytes bytes, $plies plies"
  board=$(peak "$build/bench/open_record" "$kif")
  opened=$(head -n1 "$work/out")
  [[ $opened == "$plies moves"* ]] || { echo "memory: the board opened: $opened" >&2; exit 1; }
  report "board: open" "$board" "$bytes"
  # A move once the record is open: the autosave writes the whole record again, as KIF.
  report "board: open, move, autosave" "$(peak "$build/bench/open_record" "$kif" move)" "$bytes"
  rm -rf "$XDG_STATE_HOME"
  tool "$bytes" import import "$kif"
  tool "$bytes" check check "$kif"
  tool "$bytes" "convert --to csa" convert --to csa "$kif"
  tool "$bytes" "convert --to kif" convert --to kif -o "$work/out.kif" "$kif"
  rm -f "$kif"
  for format in csa usi; do
    file=$work/long.$format
    write_moves "$format" "$plies" "$file"
    bytes=$(stat -c %s "$file")
    echo "== the same game as ${format^^}: $bytes bytes"
    tool "$bytes" check check "$file"
    tool "$bytes" import import "$file"
    tool "$bytes" "convert --to kif" convert --to kif -o "$work/out.kif" "$file"
    rm -f "$file"
  done
done
