#!/usr/bin/env bash
# Sets up and builds, writes the demo festival's web edition to out/web, then runs the program on the
# demo content: in an SDL window when there is a display, otherwise headless with a short script that
# writes screenshots and the window tree to out/.
# Arguments are passed on as device options (for example --display qvga --zoom 2).
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh
build=${QUELLAR_BUILD:-build}

# The demo festival as a static site with its calendars, for any browser.
if [ -x "$build/tools/quellar-web" ] && [ -f "$build/demo/vga/resources.dat" ]; then
  mkdir -p out
  if "$build/tools/quellar-web" "$build/demo/vga" out/web >/dev/null; then
    echo "run: the demo festival's web edition: $PWD/out/web/index.html"
  fi
fi

# The controls gallery stands in until the program is built.
program=$build/app/quellar
[ -x "$program" ] || program=$build/controls/gallery/controls_gallery

if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec "$program" "$@"
fi

mkdir -p out
cat >out/run-script.txt <<'SCRIPT'
# Written by scripts/run.sh: what a first look at the program takes.
snapshot out/screen-1.png
wait 6000
snapshot out/screen-2.png
tap 120 200
wait 1000
snapshot out/screen-3.png
windows out/windows.json
SCRIPT
echo "run: no display; running headless with out/run-script.txt"
status=0
"$program" --headless --display qvga --script out/run-script.txt "$@" || status=$?
echo "run: screenshots $PWD/out/screen-1.png .. screen-3.png, window tree $PWD/out/windows.json (exit code $status)"
exit "$status"
