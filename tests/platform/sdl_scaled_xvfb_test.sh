#!/usr/bin/env bash
# The demonstration program full screen on a 1920x1080 Xvfb screen, which no profile has: it runs at the
# kiosk's 800x480, scaled 2.25 times to fill the height, centred between black bands, and a click at a
# scaled point reaches the tile under it at the device point it stands for. As a kiosk it ignores the
# window's close request. Exits 77 (skipped) when Xvfb, xdotool or xwd are not installed.
set -u
demo=$1
source "$(dirname "$0")/../support/xvfb.sh"
needs Xvfb xdotool xwd xwdtopnm python3
log=$work/demo.log
start_xvfb 1920x1080

QUELLAR_DEBUG=1 SDL_VIDEODRIVER=x11 "$demo" --fullscreen --kiosk >"$work/demo.log" 2>&1 &
demo_pid=$!
started $demo_pid
for _ in $(seq 300); do grep -q "main window shown" "$work/demo.log" && break; sleep 0.1; done
grep -q "main window shown" "$work/demo.log" || fail "the demo did not start"
grep -q "the 1920x1080 screen shows the kiosk content (800x480 at 96 dpi) at 2.25 times its size, smoothly" \
  "$work/demo.log" || fail "no word of the content and scale chosen"

# The picture: 1800x1080 from x 60, black bands on either side. The screen is read once it shows the
# navigation bar at the top.
pixel() { # pixel X Y: "R G B" of the screen shot
  python3 - "$work/shot.ppm" "$1" "$2" <<'PY'
import sys
data = open(sys.argv[1], 'rb').read()
fields, at = [], 0
while len(fields) < 4:
    while data[at:at+1].isspace(): at += 1
    if data[at:at+1] == b'#':
        at = data.index(b'\n', at)
        continue
    end = at
    while not data[end:end+1].isspace(): end += 1
    fields.append(data[at:end]); at = end
at += 1
width = int(fields[1]); x, y = int(sys.argv[2]), int(sys.argv[3])
print(*data[at + (y * width + x) * 3: at + (y * width + x) * 3 + 3])
PY
}
black() { [ "$(pixel "$1" "$2")" = "0 0 0" ]; }
for _ in $(seq 50); do
  xwd -root -silent | xwdtopnm >"$work/shot.ppm" 2>/dev/null
  black 960 5 || break
  sleep 0.1
done
for point in "30 540" "56 540" "1864 540" "1890 540"; do
  black $point || fail "not black beside the picture at ($point): $(pixel $point)"
done
for point in "64 540" "1856 540" "960 0" "960 1079" "64 2" "1856 1077"; do
  black $point && fail "black inside the picture at ($point)"
done

# Tile 4 (416, 271 to 766, 420 in the main window's client area, which starts below the 26-pixel
# navigation bar): its point (175, 74) is screen point (591, 371), at 60 + 591 * 2.25 and 371 * 2.25 on
# the host screen.
for _ in $(seq 30); do
  timeout 10 xdotool mousemove 1390 835 click 1 || fail "xdotool could not click"
  for _ in $(seq 10); do grep -q "tap on tile" "$work/demo.log" && break 2; sleep 0.1; done
done
grep -q "tap on tile 4 at (175, 74)" "$work/demo.log" || fail "the click did not reach tile 4 at (175, 74)"
# A click on a band touches nothing.
timeout 10 xdotool mousemove 20 835 click 1 || fail "xdotool could not click"
sleep 0.5
[ "$(grep -c "tap on tile" "$work/demo.log")" = 1 ] || fail "a click on the band reached a tile"

# The window manager's close request (WM_DELETE_WINDOW), sent to each of the program's X windows.
for window in $(xdotool search --pid "$demo_pid"); do
  python3 - "$window" <<'PY' || fail "could not send the close request"
import ctypes, sys
x = ctypes.cdll.LoadLibrary("libX11.so.6")
x.XOpenDisplay.restype = ctypes.c_void_p
x.XInternAtom.restype = ctypes.c_ulong
x.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
x.XFlush.argtypes = [ctypes.c_void_p]
class ClientMessage(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                ("format", ctypes.c_int), ("data", ctypes.c_long * 5)]
class Event(ctypes.Union):
    _fields_ = [("xclient", ClientMessage), ("pad", ctypes.c_long * 24)]
x.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long, ctypes.POINTER(Event)]
display = x.XOpenDisplay(None)
event = Event()
event.xclient.type = 33  # ClientMessage
event.xclient.window = int(sys.argv[1])
event.xclient.message_type = x.XInternAtom(display, b"WM_PROTOCOLS", 0)
event.xclient.format = 32
event.xclient.data[0] = x.XInternAtom(display, b"WM_DELETE_WINDOW", 0)
x.XSendEvent(display, event.xclient.window, 0, 0, ctypes.byref(event))
x.XFlush(display)
PY
done
sleep 1
kill -0 "$demo_pid" 2>/dev/null || fail "the kiosk ended on the window's close request"

# The demo's own Escape key ends it.
ends_on_escape "$demo_pid"
echo "ok: scaled 2.25 times to fill the height, the click mapped back, the close request ignored"
