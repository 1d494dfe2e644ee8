#!/usr/bin/env bash
# Sets up what is missing, builds, and starts Lexmora Studio: ./run.sh [PROJECT.lmp]
# Without a project, the first start opens a small demo project.
# ./run.sh --brevlet [BOOK.dcb] starts Brevlet, the coordinate-book installer, instead (on a demo
# book when none is given).
set -euo pipefail
cd "$(dirname "$0")"
here=$(pwd)

program=lexmora
if [ "${1:-}" = "--brevlet" ]; then
  program=brevlet
  shift
fi

bash scripts/install-deps
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null

if [ "$program" = brevlet ]; then
  cmake --build build --target brevlet lexmora-cli language-ini
  book=${1:-}
  if [ -n "$book" ]; then
    book=$(realpath -- "$book")
  else
    book="$here/build/demo/Farm.dcb"
    mkdir -p "$here/build/demo"
    [ -e "$book" ] || bash scripts/brevlet-example make-book "$book"
  fi
  if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "There is no display to show Brevlet's window on. The same work can be done with lexmora-cli:"
    echo
    bash scripts/brevlet-example commands "$book"
    echo
    echo "(or run the window on a virtual display: xvfb-run -a ./run.sh --brevlet)"
    exit 1
  fi
  exec "$here/build/bin/brevlet" "$book"
fi

cmake --build build --target lexmora lexmora-cli language-ini demo-project

project=${1:-}
if [ -n "$project" ]; then
  project=$(realpath -- "$project")
elif [ ! -e "${XDG_CONFIG_HOME:-$HOME/.config}/Quorvi/lexmora.conf" ]; then
  project="$here/build/demo/Demo/Demo.lmp"
fi

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  cat <<TEXT
There is no display to show Lexmora's window on. The same work can be done with lexmora-cli:

  build/bin/lexmora-cli info build/demo/Demo/Demo.lmp
  build/bin/lexmora-cli build build/demo/Demo/Demo.lmp -o /tmp/demo.dab
  build/bin/lexmora-cli make-pen /tmp/pen
  build/bin/lexmora-cli install build/demo/Demo/Demo.lmp --pen /tmp/pen
  build/bin/lexmora-cli inspect /tmp/pen/USER/CUSTOM/001.das

(or run the window on a virtual display: xvfb-run -a ./run.sh)
TEXT
  exit 1
fi

if [ -n "$project" ]; then
  exec "$here/build/bin/lexmora" "$project"
fi
exec "$here/build/bin/lexmora"
