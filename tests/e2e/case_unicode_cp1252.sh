#!/usr/bin/env bash
# On a system whose ANSI code page is 1252 (an English locale) the window still shows its Chinese
# caption, counters line and controls: read back with the wide calls (the probe's dump), and seen
# on a screenshot saved beside the case's output.
export NETSCRY_WINE_CODEPAGE=1252
source "$(dirname "$0")/lib.sh"

[[ $(probe codepage) == "acp 1252" ]] || fail "not running under code page 1252: $(probe codepage)"
start_app
if ! dump_window "$MAIN_TITLE" 60 >/dev/null; then
  probe list >"$OUT/windows.txt"
  fail "no window titled \"$MAIN_TITLE\"; the visible windows: $(grep -a -v '^window [0-9]* $' "$OUT/windows.txt" | tr '\n' ';')"
fi
for text in "当前有" "个程序已连接或尝试连接网络，共建立" "个连接。" "显示本地连接" "自动刷新" \
  "始终保持在其他窗口前端" "显示IPv6连接" "刷新" "结束进程" "帮助" "更新" "主页"; do
  [[ -n $(control_field "$text" 1) ]] || fail "no control shows \"$text\""
done
start_helper
click_control "刷新"
# The read runs on a worker thread; its rows arrive when it is done.
for ((i = 0; i < 60; i++)); do
  read -r programs connections < <(counters)
  [[ $programs =~ ^[0-9]+$ ]] && ((programs >= 1)) && break
  sleep 0.5
done
note "counters: $programs programs, $connections connections"
[[ $programs =~ ^[0-9]+$ && $connections =~ ^[0-9]+$ ]] || fail "the counters line lost its labels: \"$programs\" \"$connections\""
((programs >= 1 && connections >= 3)) || fail "the helper's rows are not counted"

# The window alone, as the README shows it.
xdotool mousemove 0 0
sleep 1
screenshot screen
read -r left top width height < <(frame_rect)
convert "$OUT/screen.png" -crop "${width}x${height}+${left}+${top}" +repage "$OUT/main-window-cp1252.png" ||
  fail "no window picture"
echo "window picture: $OUT/main-window-cp1252.png"
stop_helper
