#!/usr/bin/env bash
# Builds the libFuzzer targets and runs each one for a fixed time on a working copy of its seeds.
# Usage: scripts/fuzz.sh [SECONDS]   (per target; default 20). Fails on any crash, leak,
# sanitizer report, timeout or single allocation over 256 MB; the input that caused it is kept in
# build-fuzz/artifacts/<target>/. The summary gives each target's inputs per second and its ratio
# to the floor of 5,000, marking those under it; speed never fails the run, as machines differ.
# FUZZ_JOBS limits how many targets run (and compile) at once, all cores by default.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-20}
case "$seconds" in '' | *[!0-9]*) echo "usage: scripts/fuzz.sh [SECONDS]" >&2; exit 2 ;; esac
if ! command -v clang++ >/dev/null 2>&1; then
  echo "clang++ not found: install clang and libclang-rt-14-dev (scripts/install-deps.sh test)" >&2
  exit 1
fi

jobs=${FUZZ_JOBS:-$(nproc)}
case "$jobs" in '' | *[!0-9]* | 0) echo "FUZZ_JOBS must be a positive number" >&2; exit 2 ;; esac
min_rate=5000
build=build-fuzz
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
  -DGLOAMFELL_FUZZ=ON -DGLOAMFELL_BUILD_UI=OFF -DGLOAMFELL_BUILD_TESTS=OFF -DGLOAMFELL_BUILD_BENCHMARKS=OFF >/dev/null
cmake --build "$build" -j "$jobs" --target fuzz_all

# Working copies: the committed seeds plus freshly generated ones, so the repository is never touched.
rm -rf "$build/corpus" "$build/artifacts" "$build/logs" "$build/tmp"
mkdir -p "$build/corpus" "$build/artifacts" "$build/logs"
[ -d fuzz/corpus ] && cp -R fuzz/corpus/. "$build/corpus/"
"$build/bin/make_seeds" "$build/corpus" >/dev/null

# The targets' scratch game folders live in the build folder, also when a crash leaves one behind.
mkdir -p "$build/tmp"
export TMPDIR="$PWD/$build/tmp"
export ASAN_OPTIONS=halt_on_error=1:detect_leaks=1:abort_on_error=0
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1

targets=()
for source in fuzz/fuzz_*.cpp; do
  name=$(basename "$source" .cpp)
  [ -x "$build/bin/$name" ] || { echo "fuzz target $name was not built" >&2; exit 1; }
  targets+=("$name")
done
[ ${#targets[@]} -gt 0 ] || { echo "no fuzz targets were built" >&2; exit 1; }

# The longest input of each target. The text readers are linear, and what they can get wrong
# (repeated names, keys out of order, lines of every ending, long values) shows within a few
# hundred bytes: longer inputs only cost time, and a corpus of 16 kB documents ran 200 inputs a
# second where one of 1 kB ones runs thousands and covers more in the same time. Their large
# cases are bench_ini's. The other targets take the size of their largest seed (libFuzzer's
# default), an archive's whole tables.
max_len_of() {
  case "$1" in
    fuzz_ini) echo 512 ;;   # a settings file or a few sections of one; larger ones are measured in bench_ini
    fuzz_symbols) echo 2048 ;;  # a few dozen definitions of about 70 bytes
    *) echo "" ;;
  esac
}

run_target() {
  local name=$1 status=0 max_len limit=()
  max_len=$(max_len_of "$name")
  [ -n "$max_len" ] && limit=(-max_len="$max_len")
  mkdir -p "$build/corpus/$name" "$build/artifacts/$name"
  "$build/bin/$name" "${limit[@]}" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -malloc_limit_mb=256 \
    -print_final_stats=1 -artifact_prefix="$build/artifacts/$name/" "$build/corpus/$name" >"$build/logs/$name.log" 2>&1 ||
    status=$?
  echo "$status" >"$build/logs/$name.status"
}

# The targets run side by side, one per core, each for the whole budget.
echo "Fuzzing ${#targets[@]} targets for ${seconds} s each, ${jobs} at a time (floor: $min_rate runs/s)"
running=0
for name in "${targets[@]}"; do
  if [ "$running" -ge "$jobs" ]; then wait -n; running=$((running - 1)); fi
  run_target "$name" &
  running=$((running + 1))
done
wait

failed=()
slow=()
for name in "${targets[@]}"; do
  status=$(cat "$build/logs/$name.status" 2>/dev/null || echo "none")
  runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$build/logs/$name.log" | grep -o '[0-9]*$' | tail -n 1)
  # libFuzzer's own figure from its final stats: inputs run per second over the whole run.
  rate=$(grep -o 'stat::average_exec_per_sec: *[0-9]*' "$build/logs/$name.log" | grep -o '[0-9]*$' | tail -n 1)
  mark="" ratio="?"
  if [ -n "$rate" ]; then
    ratio=$(awk -v r="$rate" -v f="$min_rate" 'BEGIN { printf "%.2f", r / f }')
    if [ "$rate" -lt "$min_rate" ]; then
      mark="  SLOW"
      slow+=("$name")
    fi
  fi
  if [ "$status" = 0 ]; then
    printf '  %-22s ok      %9s runs  %7s runs/s  %5s x the floor%s\n' "$name" "${runs:-?}" "${rate:-?}" "$ratio" "$mark"
  else
    printf '  %-22s FAILED  exit %s after %s runs; log %s\n' "$name" "$status" "${runs:-?}" "$build/logs/$name.log"
    failed+=("$name")
  fi
done

if [ ${#failed[@]} -gt 0 ]; then
  for name in "${failed[@]}"; do
    echo "---- $name"
    grep -m 1 -B 2 -A 40 -E 'ERROR: |runtime error:|==[0-9]+==|timeout|out-of-memory' "$build/logs/$name.log" || tail -n 40 "$build/logs/$name.log"
    ls "$build/artifacts/$name"
  done
  echo "Fuzzing found faults in: ${failed[*]}"
  exit 1
fi
[ ${#slow[@]} -gt 0 ] && echo "Under $min_rate runs/s (not a failure): ${slow[*]}"
echo "Fuzzing found nothing."
