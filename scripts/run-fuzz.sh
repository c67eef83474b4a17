#!/usr/bin/env bash
# Builds the fuzz targets and runs each for the given number of seconds; a crash fails.
# fuzz/seeds/<target>/ holds checked-in starting inputs; new finds go to build-fuzz/corpus.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-30}
make fuzz
shopt -s nullglob
for target in build-fuzz/fuzz/fuzz_*; do
  [ -x "$target" ] || continue
  name=$(basename "$target")
  corpus=build-fuzz/corpus/$name
  mkdir -p "$corpus"
  seeds=()
  [ -d "fuzz/seeds/$name" ] && seeds=("fuzz/seeds/$name")
  echo "fuzzing $name for ${seconds}s"
  "$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 "$corpus" "${seeds[@]}" 2>build-fuzz/$name.log \
    || { tail -50 build-fuzz/$name.log; echo "$name failed"; exit 1; }
done
