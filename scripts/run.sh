#!/usr/bin/env bash
# Sets up and builds, writes the demo festival's web edition to out/web, then runs the program on the
# content folder the device finds (the demo festival of the display's profile unless --content names
# another): in an SDL window when there is a display, otherwise headless with a script that walks a
# visitor's path and writes screenshots and the window tree to out/. Arguments are passed on as device
# options (for example --display qvga --zoom 2).
set -euo pipefail
cd "$(dirname "$0")/.."
# Only what the run needs: the program, the tools and the demo content (the tests are test.sh's).
QUELLAR_TARGETS="quellar quellar-tools demo_content" ./scripts/setup.sh
build=${QUELLAR_BUILD:-build}

# The demo festival as a static site with its calendars, for any browser.
if [ -x "$build/tools/quellar-web" ] && [ -f "$build/demo/vga/resources.dat" ]; then
  mkdir -p out
  if "$build/tools/quellar-web" "$build/demo/vga" out/web >/dev/null; then
    echo "run: the demo festival's web edition: $PWD/out/web/index.html"
  fi
fi

program=$build/app/quellar

if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec "$program" "$@"
fi

# The walk needs to know one place on the screen, the first main button of the vga layout; everything
# else is reached with the menu soft key and the arrow keys.
mkdir -p out
cat >out/run-script.txt <<'SCRIPT'
# Written by scripts/run.sh: a visitor's first look at the festival guide (vga).
snapshot out/1-start.png
wait 5000
snapshot out/2-main.png
# the history button, the first of the main screen
tap 240 244
snapshot out/3-history.png
# the full menu's second item: the programme of 18 June
softkey right
key down
key down
key return
snapshot out/4-programme.png
# the next day, and its list scrolled by one row
key right
key down
snapshot out/5-day-19.png
# the full menu's third item: the map
softkey right
key down
key down
key down
key return
snapshot out/6-map.png
# the language submenu, four items up from the end of the full menu: English
softkey right
key up
key up
key up
key up
key right
key down
key return
snapshot out/7-map-english.png
ok
snapshot out/8-main-english.png
windows out/windows.json
SCRIPT
echo "run: no display; running headless with out/run-script.txt"
# A configuration of its own, made afresh: the walk switches the language, and every walk starts the same.
rm -rf out/config
status=0
"$program" --headless --display vga --config out/config --script out/run-script.txt "$@" || status=$?
echo "run: screenshots $PWD/out/1-start.png .. 8-main-english.png, window tree $PWD/out/windows.json" \
  "(exit code $status)"
exit "$status"
