#!/usr/bin/env bash
# Sets up what is missing, builds, and runs every test. Exits non-zero on any failure.
#   ./test.sh             the normal build in build/
#   ./test.sh --sanitize  everything built with AddressSanitizer, LeakSanitizer and UBSan in
#                         build-sanitize/; any memory error, leak or undefined behaviour fails
set -euo pipefail
cd "$(dirname "$0")"

build=build
options=()
case "${1:-}" in
  "") ;;
  --sanitize)
    build=build-sanitize
    options=(-DLEXMORA_SANITIZE=ON)
    # The tests run at build time too (test discovery), so the options hold for the build.
    # Leaks of system libraries (sound, fonts, glib) are listed by library in tests/lsan.supp.
    # Those libraries are built without frame pointers: the stacks are taken the slow way, whole,
    # so that the library a leak comes from is in them.
    export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:strict_string_checks=1:detect_stack_use_after_return=1:fast_unwind_on_malloc=0"
    export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0"
    export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
    ;;
  *)
    echo "usage: ./test.sh [--sanitize]" >&2
    exit 2
    ;;
esac

bash scripts/install-deps
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${options[@]}"
cmake --build "$build"
ctest --test-dir "$build" --output-on-failure -j "$(nproc)"
