#!/usr/bin/env bash
# Runs the tile program on the headless display with a script: a snapshot before and after a
# tap on a tile and the window tree, then checks the files, the tap's debug output and the exit code.
# Also checks that a bad script line ends the run with code 3 naming the line.
set -u
demo=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
  echo "FAIL: $*"
  cat "$work/demo.log" 2>/dev/null
  exit 1
}

cat >"$work/script.txt" <<SCRIPT
# qvga: tile 1 is the top left one
snapshot $work/before.png
tap 60 90
wait 1500
snapshot $work/after.png
windows $work/windows.json
SCRIPT
QUELLAR_DEBUG=1 "$demo" --headless --display qvga --script "$work/script.txt" >"$work/demo.log" 2>&1
code=$?
[ "$code" = 0 ] || fail "exit code $code"
grep -q "tap on tile 1" "$work/demo.log" || fail "the tap did not reach tile 1"
python3 - "$work" <<'PY' || fail "bad snapshot or window tree"
import json, struct, sys
work = sys.argv[1]
for name in ("before.png", "after.png"):
    data = open(f"{work}/{name}", "rb").read()
    assert data[:8] == b"\x89PNG\r\n\x1a\n", name
    width, height = struct.unpack(">II", data[16:24])
    assert (width, height) == (240, 320), (name, width, height)
assert open(f"{work}/before.png", "rb").read() != open(f"{work}/after.png", "rb").read(), "the tap changed nothing"
tree = json.load(open(f"{work}/windows.json"))
assert tree["screen"] == {"width": 240, "height": 320, "dpi": 96}, tree["screen"]
main = [w for w in tree["windows"] if w["text"] == "Device demo"]
assert main and main[0]["shown"], tree["windows"]
assert len(main[0]["children"]) == 4, main[0]["children"]
assert tree["navbar"] == {"title": "Device demo", "ok": True}, tree["navbar"]
PY

# A line that cannot be carried out: exit code 3 and a message naming it.
printf 'tap 1 30\nsnapshot %s/no/such/folder/x.png\ntap 2 30\n' "$work" >"$work/bad.txt"
"$demo" --headless --display qvga --script "$work/bad.txt" >"$work/demo.log" 2>&1
code=$?
[ "$code" = 3 ] || fail "a failing line gave exit code $code, not 3"
grep -q "bad.txt:2: snapshot: cannot write" "$work/demo.log" || fail "no message naming line 2"

printf 'tap 1 30\nfly away\n' >"$work/bad.txt"
"$demo" --headless --script "$work/bad.txt" >"$work/demo.log" 2>&1
code=$?
[ "$code" = 3 ] || fail "a bad line gave exit code $code, not 3"
grep -q "bad.txt:2: unknown command 'fly'" "$work/demo.log" || fail "no message naming line 2"
# Scripts from standard input; Escape and the ok button end the demo by itself, as expect-exit requires.
for ending in 'key escape' 'ok'; do
  printf '%s\nexpect-exit\n' "$ending" | "$demo" --headless --script - >"$work/demo.log" 2>&1
  code=$?
  [ "$code" = 0 ] || fail "'$ending' from standard input gave exit code $code, not 0"
done
printf 'expect-exit\n' | "$demo" --headless --script - >"$work/demo.log" 2>&1
code=$?
[ "$code" = 3 ] || fail "a demo still running at expect-exit gave exit code $code, not 3"
grep -q "<stdin>:1: expect-exit: the program is still running" "$work/demo.log" || fail "no message naming the line"
echo "ok"
