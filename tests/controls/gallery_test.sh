#!/usr/bin/env bash
# Runs the controls gallery on the headless display: a tap on the first event of the day list shows its
# page in the text view. Checks the window tree, that the tap changed the screen, and the exit code (the
# controls the gallery owns are destroyed as its entry returns, so a sanitizer build checks their teardown
# too).
set -u
gallery=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
  echo "FAIL: $*"
  cat "$work/gallery.log" 2>/dev/null
  exit 1
}

cat >"$work/script.txt" <<SCRIPT
# qvga: the day list starts at y 74, rows are 80 high; the lower part of a row opens its page
snapshot $work/before.png
tap 60 124
snapshot $work/after.png
windows $work/windows.json
SCRIPT
"$gallery" --headless --display qvga --script "$work/script.txt" >"$work/gallery.log" 2>&1
code=$?
[ "$code" = 0 ] || fail "exit code $code"
python3 - "$work" <<'PY' || fail "bad snapshot or window tree"
import json, sys
work = sys.argv[1]
before, after = (open(f"{work}/{n}", "rb").read() for n in ("before.png", "after.png"))
assert before[:8] == b"\x89PNG\r\n\x1a\n"
assert before != after, "the tap changed nothing"
tree = json.load(open(f"{work}/windows.json"))
main = [w for w in tree["windows"] if w["text"] == "Controls"]
assert main and main[0]["shown"], tree["windows"]
controls = [(c["class"], c["text"], c["id"]) for c in main[0]["children"]]
assert sorted(controls) == sorted([("xelCustomControl", "Back to the introduction", 32780),
                                   ("xelCustomControl", "lv", 20), ("xelCustomControl", "st", 21)]), controls
PY
echo "ok"
