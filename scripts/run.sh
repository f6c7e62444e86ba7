#!/usr/bin/env bash
# Installs what is missing, builds the program and starts its window on the built-in demo data.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh run
jobs=$(nproc)
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
# The programs, and what an installation or a package takes besides them (see Install in the README).
cmake --build build -j "$jobs" --target gloamfell gloamfell-cli gloamfell_packaging_files

bin=build/bin
"$bin/gloamfell-cli" make-demo "$bin/demo" >/dev/null
# The program remembers its game folder in gloamfell.ini beside it; the first start gets the demo.
if [ ! -f "$bin/gloamfell.ini" ]; then
  printf '[Settings]\r\nOpenPath=%s\r\n' "$(cd "$bin/demo" && pwd)" > "$bin/gloamfell.ini"
fi
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display found (DISPLAY is not set): the window cannot be shown here."
  echo "The program and its demo data are built in $bin; start $bin/gloamfell on a desktop."
  exit 1
fi
exec "$bin/gloamfell"
