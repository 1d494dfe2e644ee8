#!/usr/bin/env bash
# Builds the libFuzzer targets of fuzz/ with clang (build-fuzz/) and runs each for SECONDS
# (60 by default), one after the other, on a copy of its seed corpus in fuzz/corpus/<target>/.
# Prints the executions and the outcome of every target; exits non-zero when one found a crash,
# leaving the input in build-fuzz/findings/<target>/.
#   ./fuzz.sh [SECONDS] [TARGET...]
set -euo pipefail
cd "$(dirname "$0")"

seconds=${1:-60}
if ! [[ "$seconds" =~ ^[0-9]+$ ]] || [ "$seconds" -eq 0 ]; then
  echo "usage: ./fuzz.sh [SECONDS] [TARGET...]" >&2
  exit 2
fi
shift || true

# Target, then the largest input worth trying: a few frames of MP3, a package with a few small
# sounds (its bitmap alone is 8 KiB), a book or a copied package, settings files, a table of
# sounds (a small workbook is 2 KiB).
declare -A max_len=(
  [fuzz_mp3_scan]=8192
  [fuzz_package]=32768
  [fuzz_book]=12288
  [fuzz_ini]=4096
  [fuzz_pen]=4096
  [fuzz_pen_books]=16384
  [fuzz_table]=8192
)
targets=(fuzz_mp3_scan fuzz_package fuzz_book fuzz_ini fuzz_pen fuzz_pen_books fuzz_table)
if [ $# -gt 0 ]; then
  targets=("$@")
fi
for t in "${targets[@]}"; do
  if [ -z "${max_len[$t]:-}" ]; then
    echo "fuzz.sh: no target $t (${!max_len[*]})" >&2
    exit 2
  fi
done

bash scripts/install-deps
cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_COMPILER=clang++-14 -DLEXMORA_FUZZ=ON -DLEXMORA_BUILD_TESTS=OFF
cmake --build build-fuzz --target "${targets[@]}"

export ASAN_SYMBOLIZER_PATH=/usr/lib/llvm-14/bin/llvm-symbolizer
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export QT_QPA_PLATFORM=offscreen
# The targets write their scratch files for every input: memory is faster than the disk. One
# folder for the whole run, removed at the end with what a crashed target left behind.
scratch_parent=/tmp
if [ -d /dev/shm ] && [ -w /dev/shm ]; then
  scratch_parent=/dev/shm
fi
TMPDIR=$(mktemp -d "$scratch_parent/lexmora-fuzz-run.XXXXXX")
export TMPDIR
trap 'rm -rf "$TMPDIR"' EXIT

runs=build-fuzz/runs
findings=build-fuzz/findings
summary=()
failed=0
for t in "${targets[@]}"; do
  rm -rf "${runs:?}/$t"
  mkdir -p "$runs/$t/corpus" "$findings/$t"
  # A copy: what the fuzzer adds stays out of the repository.
  cp fuzz/corpus/"$t"/* "$runs/$t/corpus/"
  echo "== $t: $seconds s"
  set +e
  build-fuzz/fuzz/"$t" -max_total_time="$seconds" -max_len="${max_len[$t]}" -timeout=10 \
    -print_final_stats=1 -artifact_prefix="$findings/$t/" "$runs/$t/corpus" \
    > "$runs/$t/log" 2>&1
  status=$?
  set -e
  execs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$runs/$t/log" | tail -1)
  if [ -z "$execs" ]; then
    execs=$(grep -o '#[0-9]*' "$runs/$t/log" | tail -1 | tr -d '#')
  fi
  if [ "$status" -eq 0 ]; then
    outcome="no crash"
  else
    failed=1
    artifact=$(ls -t "$findings/$t"/* 2>/dev/null | head -1 || true)
    outcome="FOUND A CRASH (exit $status): ${artifact:-see $runs/$t/log}"
    grep -m1 -E 'ERROR: (AddressSanitizer|LeakSanitizer|libFuzzer)|runtime error:' "$runs/$t/log" || true
  fi
  summary+=("$(printf '%-14s %12s executions  %s' "$t" "${execs:-?}" "$outcome")")
  echo "${summary[-1]}"
done

echo
echo "Fuzzing summary ($seconds s per target; logs in $runs/):"
printf '  %s\n' "${summary[@]}"
exit "$failed"
