#!/usr/bin/env bash
# Start-up side by side: time to the first presented frame and peak memory (max RSS) of
# `gloop` and of the bare SDL2 window in bench/bare_window.c, on the same display and driver
# (SDL_VIDEODRIVER=offscreen needs no display); and of the bare window drawing one picture.
# usage: bench/bare_window_compare.sh [BUILD_DIR] [RUNS]
# Prints one line each, "bare MS KB", "picture MS KB" and "gloop MS KB SCENE_MS": medians of
# the runs. Gloop's window shows the first scene's background first (MS); SCENE_MS is when the
# scene's own first frame, the logo, followed.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build}"
runs="${2:-9}"
gloop="$build/gloop"
bare="$build/bare_window"
cc -O2 "$root/bench/bare_window.c" $(pkg-config --cflags --libs sdl2) -o "$bare"
data="$(mktemp -d)"
trap 'rm -rf "$data"' EXIT

measure() {  # prints "ms kB scene-ms" for one launch
  local out first scene
  out="$(GLOOP_T0_NS=$(date +%s%N) /usr/bin/time -v "$@" 2>&1 >/dev/null)"
  first="$(sed -n 's/^first frame presented after \([0-9.]*\) ms$/\1/p' <<<"$out")"
  scene="$(sed -n 's/^first scene frame presented after \([0-9.]*\) ms$/\1/p' <<<"$out")"
  echo "$first" "$(sed -n 's/.*Maximum resident set size (kbytes): //p' <<<"$out")" "${scene:-$first}"
}
median() { sort -n | awk '{a[NR]=$1} END {print (NR%2 ? a[(NR+1)/2] : (a[NR/2]+a[NR/2+1])/2)}'; }

: >"$data/bare" ; : >"$data/picture" ; : >"$data/gloop"
for _ in $(seq "$runs"); do  # interleaved, so a busy moment hits all alike
  measure "$bare" 1 >>"$data/bare"
  measure "$bare" 1 picture >>"$data/picture"
  measure "$gloop" --frames 1 --data-dir "$data/store" >>"$data/gloop"
done
for who in bare picture; do
  echo "$who $(cut -d' ' -f1 "$data/$who" | median) $(cut -d' ' -f2 "$data/$who" | median)"
done
echo "gloop $(cut -d' ' -f1 "$data/gloop" | median) $(cut -d' ' -f2 "$data/gloop" | median)" \
  "$(cut -d' ' -f3 "$data/gloop" | median)"
