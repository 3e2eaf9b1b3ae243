#!/usr/bin/env bash
# server.sh up|down PORT DIR — the test suite's fixture around start-ttrss.sh/stop-ttrss.sh:
# up clears whatever a broken earlier run left in DIR, then starts a fresh server; down
# stops it and removes its state. The server needs root (runuser, port 80): not root, it
# runs itself again through sudo without a password prompt, and fails when that is refused.
set -uo pipefail
if [ "$(id -u)" != 0 ]; then
  exec sudo -n "$0" "$@"
fi
HERE=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
ACTION=${1:?usage: server.sh up|down PORT DIR}; PORT=${2:?}; DIR=${3:?}
case $ACTION in
up)
  "$HERE/stop-ttrss.sh" "$DIR" 2>/dev/null
  start=$(date +%s.%N)
  "$HERE/start-ttrss.sh" "$PORT" "$DIR" || exit 1
  awk -v a="$start" -v b="$(date +%s.%N)" 'BEGIN{printf "Tiny Tiny RSS test server up in %.1f s\n", b-a}'
  ;;
down) "$HERE/stop-ttrss.sh" "$DIR" ;;
*) exit 2 ;;
esac
