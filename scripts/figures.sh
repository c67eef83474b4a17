#!/usr/bin/env bash
# The whole program's figures in one run, each beside its goal: the start-up to the
# title, the busiest frame of the hub and of every activity as a share of its budget
# (from vintrel_bench), the tour's peak resident memory, and the time the data tool
# takes to write the silent test set and the spoken set (silent again when espeak-ng
# is missing), each into a scratch folder removed afterwards. Usage:
#   scripts/figures.sh [BUILD]        (BUILD defaults to build; `make figures`)
set -euo pipefail
build=${1:-build}
bench=$build/bench/vintrel_bench
tour=$build/tests/tour/vintrel_tour_tests
data=$build/tools/data/vintrel-data
for exe in "$bench" "$tour" "$data"; do
  [[ -x $exe ]] || { echo "figures: $exe is missing: build first (make build)" >&2; exit 1; }
done
json=$(mktemp /tmp/vintrel-figures-XXXXXX.json)
sets=$(mktemp -d /tmp/vintrel-figures-XXXXXX)
trap 'rm -f "$json"; rm -rf "$sets"' EXIT

# name, the counter it reports, the counter's scale to a share, goal as a share, budget
figures='BM_ProgramStartToTitle budget_share 1 1.00 3_frames_(250_ms)
BM_HubFrame frame_share 1 0.05 stage_frame_(83_ms)
BM_StageFrame_MusicRoom frame_share 1 0.02 stage_frame_(83_ms)
BM_CaveStepFrame percent 0.01 0.10 stage_frame_(83_ms)
BM_StageFrame_Puzzle frame_share 1 0.02 stage_frame_(83_ms)
BM_StageFrame_Sentence frame_share 1 0.02 stage_frame_(83_ms)
BM_StageFrame_Race frame_share 1 0.05 stage_frame_(83_ms)
BM_RhythmMarchPass window_share 1 0.05 timing_window_(125_ms)'
filter=$(awk '{ printf "%s%s$", (NR > 1 ? "|" : "^"), $1 }' <<<"$figures" | sed 's/\$|/$|^/g')
"$bench" --benchmark_filter="$filter" --benchmark_format=json --benchmark_out="$json" >/dev/null

echo "Busiest frames (share of the budget; goal):"
awk -v table="$figures" '
  BEGIN {
    n = split(table, rows, "\n")
    for (i = 1; i <= n; i++) {
      split(rows[i], f, " ")
      order[i] = f[1]; counter[f[1]] = f[2]; scale[f[1]] = f[3]; goal[f[1]] = f[4]
      budget[f[1]] = f[5]; gsub("_", " ", budget[f[1]])
    }
  }
  /"name":/ { name = $2; gsub(/[",]/, "", name) }
  /"error_message":/ { failed[name] = 1 }
  {
    key = $1; gsub(/[":]/, "", key)
    if (name in counter && key == counter[name]) { value = $2; gsub(",", "", value); share[name] = value * scale[name] }
  }
  END {
    for (i = 1; i <= n; i++) {
      b = order[i]
      if (b in share) {
        verdict = share[b] < goal[b] ? "within" : "OVER"
        printf "  %-26s %7.2f %% of a %-22s goal < %5.1f %%  %s\n", b, 100 * share[b], budget[b], 100 * goal[b], verdict
      } else {
        printf "  %-26s %s\n", b, (b in failed ? "skipped (see the benchmark)" : "not run")
      }
    }
  }' "$json"

echo "Memory:"
"$tour" --gtest_filter='TourTest.*' 2>&1 | grep -E '^peak resident' | sed 's/^/  /' || echo "  the tour printed no figure"

echo "Data generation:"
for voices in silent auto; do
  "$data" --out "$sets/$voices" --voices "$voices" 2>&1 | grep -E ' set ' | sed 's/^/  /' || echo "  the $voices set failed"
  rm -rf "${sets:?}/$voices"
done
