#!/usr/bin/env bash
# A real consumer of the schedule: writes the demo festival's site with quellar-web, starts ConfClerk
# inside a private Xvfb server, imports the English schedule.xml through its "Edit Conferences" dialog
# (a file URL in its schedule URL box: the program has no command line) and reads ConfClerk's database
# for the imported conference, its events, their times and rooms. Exits 77 (skipped) when ConfClerk,
# Xvfb, xdotool or sqlite3 are not installed.
set -u
web=$1
demo=$2
source "$(dirname "$0")/../support/xvfb.sh"
needs confclerk Xvfb xdotool sqlite3
log=$work/clerk.log

# The demo content with a festival.conf whose name holds markup, which must arrive as text.
cp -r "$demo" "$work/content"
printf 'year = 2027\nname = Old Veltrava Days <&> "Test"\nbase_url = https://veltrava.example.org/\n' \
  >"$work/content/festival.conf"
"$web" "$work/content" "$work/site" >"$work/web.log" 2>&1 || fail "quellar-web: $(cat "$work/web.log")"
schedule=$work/site/en/schedule.xml
expected=$(grep -c '<event id=' "$schedule")
[ "$expected" -gt 0 ] || fail "no events in the schedule"

start_xvfb 1024x768
export HOME=$work/home XDG_CONFIG_HOME=$work/home/.config XDG_DATA_HOME=$work/home/.local/share
export XDG_RUNTIME_DIR=$work/runtime QT_QPA_PLATFORM=xcb
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
confclerk >"$work/clerk.log" 2>&1 &
started $!

window() {  # the id of the visible window named $1, waiting for it
  timeout 20 xdotool search --sync --onlyvisible --name "^$1\$" 2>/dev/null | head -n1
}
main=$(window ConfClerk)
[ -n "$main" ] || fail "ConfClerk's window did not appear"
# The id of the window named $4, opened by clicking window $1 at ($2, $3) until it shows.
open_by_click() {
  local opened=
  for _ in $(seq 20); do
    xdotool mousemove --window "$1" "$2" "$3" click 1
    opened=$(timeout 2 xdotool search --sync --onlyvisible --name "^$4\$" 2>/dev/null | head -n1)
    [ -n "$opened" ] && break
  done
  echo "$opened"
}
# Its menu bar's first entry, "Conferences", opens the dialog; its "+" button asks for a schedule URL.
editor=$(open_by_click "$main" 50 10 "Edit Conferences")
[ -n "$editor" ] || fail "the Edit Conferences dialog did not open"
box=$(open_by_click "$editor" 34 32 "URL Input")
[ -n "$box" ] || fail "the URL Input box did not open"
xdotool windowfocus --sync "$box" 2>/dev/null
xdotool type --delay 5 "file://$schedule"
xdotool key Return

database=$XDG_DATA_HOME/Toastfreeware/ConfClerk/ConfClerk.sqlite
query() { sqlite3 "$database" "$1" 2>/dev/null; }
count=
for _ in $(seq 100); do
  count=$(query "select count(*) from event;")
  [ "${count:-0}" = "$expected" ] && break
  sleep 0.2
done
echo "ConfClerk stored $count of $expected events"
[ "$count" = "$expected" ] || fail "ConfClerk imported ${count:-no} events of $expected"

title=$(query "select title from conference;")
[ "$title" = 'Old Veltrava Days <&> "Test"' ] || fail "conference title: $title"
# Event 2 opens the festival at 10:00 on 18 June for an hour and a half on Market Square; ConfClerk
# keeps the local time as if it were UTC.
row=$(query "select e.start, e.duration, r.name from event e join event_room er on er.xid_event = e.id
             join room r on r.id = er.xid_room where e.id = 2;")
[ "$row" = "$(date -u -d 2027-06-18T10:00:00 +%s)|5400|Market Square" ] || fail "event 2: $row"
rooms=$(query "select count(*) from room;")
[ "$rooms" -gt 1 ] || fail "rooms: $rooms"
echo "ok: conference \"$title\", $count events in $rooms rooms"
