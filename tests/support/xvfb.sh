# Sourced by the tests that drive a real X client inside a private Xvfb server. It makes $work, a
# folder that goes at exit together with every process handed to `started`, and gives:
#   needs TOOL...   exit 77 (skipped) when one of the tools is not installed
#   fail MESSAGE    print it and the log file $log (when set), exit 1
#   start_xvfb WxH  start Xvfb with a screen of that size and export its DISPLAY
#   started PID     end that process at exit if it still runs
#   ends_on_escape PID  press Escape until it ends; fail unless it ended with 0
work=$(mktemp -d)
log=
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null; done
  wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

needs() {
  for tool in "$@"; do
    command -v "$tool" >/dev/null || { echo "skip: $tool missing"; exit 77; }
  done
}

fail() {
  echo "FAIL: $*"
  [ -n "$log" ] && { echo "--- $(basename "$log"):"; cat "$log" 2>/dev/null; }
  exit 1
}

started() { pids+=("$1"); }

start_xvfb() {
  # Xvfb picks a free display number itself and writes it to the descriptor.
  Xvfb -displayfd 3 -screen 0 "$1x24" -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
  started $!
  for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
  [ -s "$work/display" ] || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
  export DISPLAY=:$(head -n1 "$work/display")
  # Leak checks of sanitizer builds stay off under X: the X11 and D-Bus libraries keep memory to the end.
  export ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0
}

# Presses Escape until process $1 ends (its X window may still be in the making when the first press
# comes), then fails unless it ended with 0.
ends_on_escape() {
  for _ in $(seq 30); do
    timeout 10 xdotool key Escape || fail "xdotool could not press Escape"
    for _ in $(seq 10); do kill -0 "$1" 2>/dev/null || break 2; sleep 0.1; done
  done
  kill -0 "$1" 2>/dev/null && fail "Escape did not end the program"
  wait "$1"
  local code=$?
  [ "$code" = 0 ] || fail "the program ended with code $code"
}
