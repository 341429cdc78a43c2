#!/bin/sh
# Kills the adb servers that tests started on private ports and did not stop (a crashed
# test): each file of the folder is named by the port and holds the server's home.
pasta="$1"
[ -d "$pasta" ] || exit 0
for arquivo in "$pasta"/*; do
  [ -f "$arquivo" ] || continue
  porta=$(basename "$arquivo")
  casa=$(head -n 1 "$arquivo")
  case "$porta" in *[!0-9]*) continue ;; esac
  HOME="$casa" /usr/bin/adb -P "$porta" kill-server >/dev/null 2>&1 || true
  rm -f "$arquivo"
  case "$casa" in */pelorin-adb-*) rm -rf "$casa" ;; esac
done
exit 0
