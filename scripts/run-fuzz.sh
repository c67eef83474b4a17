#!/usr/bin/env bash
# Builds the fuzz targets and runs each for the given number of seconds; a crash fails.
# fuzz/seeds/<target>/ holds checked-in starting inputs; new finds go to build-fuzz/corpus.
# Targets run side by side, FUZZ_JOBS at a time (half the cores unless told).
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-30}
jobs=${FUZZ_JOBS:-$(( $(nproc) / 2 > 0 ? $(nproc) / 2 : 1 ))}
make fuzz

run_one() {
  local target=$1 seconds=$2 name corpus
  name=$(basename "$target")
  corpus=build-fuzz/corpus/$name
  mkdir -p "$corpus"
  local seeds=()
  [ -d "fuzz/seeds/$name" ] && seeds=("fuzz/seeds/$name")
  echo "fuzzing $name for ${seconds}s"
  if ! "$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 "$corpus" "${seeds[@]}" \
         2>"build-fuzz/$name.log"; then
    tail -50 "build-fuzz/$name.log"
    echo "$name failed"
    return 1
  fi
}
export -f run_one

shopt -s nullglob
targets=()
for target in build-fuzz/fuzz/fuzz_*; do
  [ -x "$target" ] && targets+=("$target")
done
[ ${#targets[@]} -gt 0 ] || { echo "no fuzz targets built"; exit 1; }
printf '%s\n' "${targets[@]}" | xargs -P "$jobs" -I{} bash -c 'run_one "$1" "$2"' _ {} "$seconds"
echo "${#targets[@]} fuzz targets ran ${seconds}s each without a crash"
