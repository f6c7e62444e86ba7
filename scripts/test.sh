#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test: the normal build, the same tests
# under AddressSanitizer and UndefinedBehaviorSanitizer, then a short run of every fuzz target.
set -uo pipefail
cd "$(dirname "$0")/.." || exit 1

bash scripts/install-deps.sh test || exit 1
export QT_QPA_PLATFORM=offscreen
jobs=$(nproc)
started=$(date +%s)
failed=()
summary=()

step_time() { echo "$(( $(date +%s) - $1 )) s"; }

# 1. The normal build, benchmarks included, and its tests.
normal_tests() {
  cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DGLOAMFELL_BUILD_TESTS=ON -DGLOAMFELL_BUILD_UI=ON -DGLOAMFELL_BUILD_BENCHMARKS=ON &&
    cmake --build build -j "$jobs" &&
    (cd build && ctest --output-on-failure --no-tests=error -j "$jobs" | tee ctest.log)
}

# 2. Every test again, built with the sanitizers; any report fails the run. The test programs are
# also run while building (test discovery), so the options hold for the build too.
sanitizer_tests() (
  export ASAN_OPTIONS=halt_on_error=1:detect_leaks=1:abort_on_error=0
  export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
  cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DGLOAMFELL_SANITIZE=ON \
    -DGLOAMFELL_BUILD_BENCHMARKS=OFF &&
    cmake --build build-asan -j "$jobs" &&
    (cd build-asan && ctest --output-on-failure --no-tests=error -j "$jobs" | tee ctest.log)
)

# 3. The fuzz targets, for a short time each (scripts/fuzz.sh 600 for a long run).
fuzz_targets() {
  if ! command -v clang++ >/dev/null 2>&1; then
    echo "clang++ not found: fuzz targets skipped"
    return 0
  fi
  bash scripts/fuzz.sh
}

for step in normal_tests sanitizer_tests fuzz_targets; do
  echo "==== $step"
  t=$(date +%s)
  if "$step"; then
    summary+=("$step: passed in $(step_time "$t")")
  else
    summary+=("$step: FAILED after $(step_time "$t")")
    failed+=("$step")
  fi
done

echo "==== summary (total $(step_time "$started"))"
printf '  %s\n' "${summary[@]}"
# ctest's own closing line of the normal run, last, as the run's test count.
[ -f build/ctest.log ] && grep -E 'tests passed|tests failed' build/ctest.log | tail -n 1
[ ${#failed[@]} -eq 0 ]
