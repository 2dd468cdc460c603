#!/usr/bin/env bash
# The connection log catches what the list never shows: with auto refresh off, a helper opens and
# closes loopback connections that each live well under the list's ten seconds. The log window
# (opened with Ctrl+L, owned by the main window) shows each of them opened and closed with the
# helper's process ID and name (its rows copied with Ctrl+C, read from the clipboard), and so does
# the log file set in the settings (UTF-8 with a byte-order mark, the header line, CR LF lines).
# Its filter box, through the keyboard, narrows the rows to the helper's.
source "$(dirname "$0")/lib.sh"
SHORT_EXE=${5:?the short connections helper}
cp "$SHORT_EXE" "$WORK/short_connections.exe"
LOG_WIN="C:\\netscry-e2e\\$CASE\\conn-log.csv"
LOG_FILE=$WORK/conn-log.csv
LOG_TITLE='连接记录'
printf '[Set]\r\nAutoRefresh=0\r\nLogInterval=250\r\nLogFile=%s\r\n' "$LOG_WIN" >"$WORK/Netscry.ini"

start_app
dump_window "$MAIN_TITLE" 60 >/dev/null || fail "the main window did not appear"
[[ $(control_field "自动刷新" 6) == 0 ]] || fail "auto refresh is on"
main_id=$(xdotool search --name "^Netscry V2.5" | head -1)
[[ -n $main_id ]] || fail "the main window is not on the display"
xdotool windowactivate --sync "$main_id" 2>/dev/null
sleep 0.5
xdotool key ctrl+l
dump_window "$LOG_TITLE" 20 >/dev/null || fail "Ctrl+L did not open the log window"
[[ $(awk '$1 == "owner" { $1 = ""; print substr($0, 2) }' "$OUT/dump$DUMPS.txt") == "$MAIN_TITLE" ]] ||
  fail "the log window is not owned by the main window: $(grep '^owner' "$OUT/dump$DUMPS.txt")"
status=$(control_field_matching "已记录")
note "status at start: $status"
[[ $status == *"读取一次"* ]] || fail "the status line does not say how the watcher reads: $status"

# Three connections of 4 s, 0.7 s apart: each opens and closes between two of the list's
# refreshes (none here: auto refresh is off, and its interval would be 10 s). The watcher reads at
# least every 250 ms, or ten times as long as a read takes: a read of up to 0.4 s still sees each
# one (Wine reads this machine's tables in 40-140 ms when it is quiet, longer when it is busy).
timeout -k 5 60 "$NETSCRY_WINE" "$WORK/short_connections.exe" 3 4000 700 </dev/null >"$OUT/helper.out" 2>&1 ||
  fail "the helper failed: $(tr -d '\r' <"$OUT/helper.out")"
tr -d '\r' <"$OUT/helper.out" >"$OUT/helper.txt"
helper_pid=$(awk '$1 == "PID" { print $2 }' "$OUT/helper.txt")
mapfile -t ports < <(awk '$1 == "CONN" { print $2 }' "$OUT/helper.txt")
[[ ${#ports[@]} == 3 && -n $helper_pid ]] || fail "the helper did not report its connections: $(cat "$OUT/helper.txt")"
note "helper PID $helper_pid, client ports ${ports[*]}"
sleep 2

# The file: every connection opened and closed, with the helper's PID and name.
[[ -f $LOG_FILE ]] || fail "no log file at $LOG_FILE"
head -c 3 "$LOG_FILE" | od -An -tx1 | grep -q "ef bb bf" || fail "the log file has no byte-order mark"
header=$(head -1 "$LOG_FILE" | tail -c +4 | tr -d '\r')
[[ $header == "时间,事件,协议,本地IP,本地端口,目标IP,目标端口,状态,进程ID,进程,文件路径,持续毫秒,来源" ]] ||
  fail "log file header: $header"
[[ $(grep -c $'\r$' "$LOG_FILE") == $(wc -l <"$LOG_FILE") ]] || fail "the log file's lines do not all end in CR LF"
tr -d '\r' <"$LOG_FILE" >"$OUT/log-file.txt"
for port in "${ports[@]}"; do
  for event in 打开 关闭; do
    awk -F, -v e="$event" -v p="$port" -v pid="$helper_pid" \
      '$2 == e && $3 == "TCP" && $5 == p && $9 == pid && $10 == "short_connections.exe" { found = 1 } END { exit !found }' \
      "$OUT/log-file.txt" || fail "the log file has no $event of port $port by PID $helper_pid"
  done
done
note "log file: every connection opened and closed"

# The window: its newest rows, copied one by one from the bottom up.
dump_window "$LOG_TITLE" 10 >/dev/null || fail "the log window is gone"
screenshot conn-log-window
read -r cx cy < <(client_origin)
xdotool mousemove --sync $((cx + 200)) $((cy + 40)) click 1
sleep 0.3
xdotool key End
: >"$OUT/window-rows.txt"
for _ in $(seq 1 24); do
  printf 'none' | xclip -selection clipboard -i
  xdotool key ctrl+c
  sleep 0.3
  timeout 5 xclip -selection clipboard -o | tr -d '\r' | tail -n +2 >>"$OUT/window-rows.txt"
  xdotool key Up
  sleep 0.1
done
for port in "${ports[@]}"; do
  for event in 打开 关闭; do
    awk -F'\t' -v e="$event" -v p="$port" -v pid="$helper_pid" \
      '$2 == e && $3 == "TCP" && $5 == p && $9 == pid && $10 == "short_connections.exe" { found = 1 } END { exit !found }' \
      "$OUT/window-rows.txt" || fail "the log window shows no $event of port $port by PID $helper_pid"
  done
done
note "log window: every connection opened and closed"

# The filter box through the keyboard: Ctrl+F, the helper's name typed; the first and the last
# row shown are then the helper's (the first row before was one present at the start), and
# Escape in the box shows every row again. (The clicks at the same point go without --sync,
# which waits for a move that never comes.)
copy_row() { # KEY: the row that key moves to, copied (its line, without the header)
  printf 'none' | xclip -selection clipboard -i
  xdotool key "$1"
  sleep 0.2
  xdotool key ctrl+c
  sleep 0.3
  timeout 5 xclip -selection clipboard -o | tr -d '\r' | tail -n +2
}
xdotool mousemove $((cx + 200)) $((cy + 40)) click 1
sleep 0.3
first_before=$(copy_row Home)
[[ $(cut -f10 <<<"$first_before") != short_connections.exe ]] || fail "the first row is already the helper's"
xdotool key ctrl+f
sleep 0.3
xdotool type --delay 40 short_connections
sleep 0.5
screenshot conn-log-window-filtered
xdotool mousemove $((cx + 200)) $((cy + 40)) click 1
sleep 0.3
for key in Home End; do
  row=$(copy_row $key)
  [[ $(cut -f10 <<<"$row") == short_connections.exe ]] || fail "with the filter, the row at $key is not the helper's: $row"
done
xdotool key ctrl+f
sleep 0.2
xdotool key Escape
sleep 0.5
xdotool mousemove $((cx + 200)) $((cy + 40)) click 1
sleep 0.3
[[ $(copy_row Home) == "$first_before" ]] || fail "Escape in the filter box did not show every row again"
note "log window: the filter box narrows the rows to the helper's, Escape shows them all"

# Closing hides the window; recording goes on, and Ctrl+L brings it back.
xdotool key alt+F4
sleep 1
probe gone "$LOG_TITLE" 5 >/dev/null || fail "closing did not hide the log window"
dump_window "$MAIN_TITLE" 5 >/dev/null || fail "the main window went with the log window"
lines_before=$(wc -l <"$LOG_FILE")
timeout -k 5 60 "$NETSCRY_WINE" "$WORK/short_connections.exe" 1 800 0 </dev/null >/dev/null 2>&1
sleep 2
(( $(wc -l <"$LOG_FILE") > lines_before )) || fail "recording stopped with the log window closed"
echo PASS
