#!/usr/bin/env bash
# Starts the tile program on the SDL display inside a private Xvfb server, clicks one of its
# tiles with a real X event and checks that the tap arrived (its debug output), then ends it with the
# Escape key. Exits 77 (skipped) when Xvfb or xdotool are not installed.
set -u
demo=$1
source "$(dirname "$0")/../support/xvfb.sh"
needs Xvfb xdotool
log=$work/demo.log
start_xvfb 800x800

# qvga at zoom 2: the window is 480x640; tile 1 (the top left one) lies under device point (60, 90).
QUELLAR_DEBUG=1 SDL_VIDEODRIVER=x11 "$demo" --display qvga --zoom 2 >"$work/demo.log" 2>&1 &
demo_pid=$!
started $demo_pid
# The display is open once the program's window shows (SDL may make its X window anew for the renderer).
for _ in $(seq 300); do grep -q "main window shown" "$work/demo.log" && break; sleep 0.1; done
grep -q "main window shown" "$work/demo.log" || fail "the demo did not start"
window=$(timeout 20 xdotool search --sync --onlyvisible --pid "$demo_pid" | head -n1)
[ -n "$window" ] || fail "the demo window did not appear"

# The window may still settle at its place after it maps, and a click beside it is lost: click again
# until one arrives.
for _ in $(seq 30); do
  timeout 10 xdotool mousemove --window "$window" 120 180 click 1 || fail "xdotool could not click"
  for _ in $(seq 10); do grep -q "tap on tile 1" "$work/demo.log" && break 2; sleep 0.1; done
done
grep -q "tap on tile 1" "$work/demo.log" || fail "the click did not reach tile 1"

# A real key press (XTEST) goes to the window under the pointer, which the click left on the demo; it is
# pressed again while the demo runs, as the X window may still be in the making.
ends_on_escape "$demo_pid"
echo "ok: click delivered, demo ended with 0"
