#!/usr/bin/env bash
# web-server.sh DIR stop|start
# Stops or starts again only the PHP web server of a Tiny Tiny RSS that start-ttrss.sh
# started in DIR (same address, same database), so that a test can take the server away
# and bring it back. start waits until the API answers.
set -euo pipefail
DIR=${1:?usage: web-server.sh DIR stop|start}
ACTION=${2:?usage: web-server.sh DIR stop|start}
PORT=$(sed -n 's|^TTRSS_URL=http://127.0.0.1:\([0-9]*\)/$|\1|p' "$DIR/env")
[ -n "$PORT" ] || { echo "web-server: no port in $DIR/env" >&2; exit 1; }
case $ACTION in
stop)
  pid=$(cat "$DIR/php.pid")
  kill -TERM -- "-$pid" 2>/dev/null || true
  for _ in $(seq 1 50); do ps -o stat= -p "$pid" 2>/dev/null | grep -qv Z || break; sleep 0.1; done
  ;;
start)
  export PHP_INI_SCAN_DIR=":$DIR/php.d"
  PHP_CLI_SERVER_WORKERS=2 setsid setpriv --reuid=www-data --regid=www-data --init-groups \
    php -S "127.0.0.1:$PORT" -t "$DIR/www" >> "$DIR/log/php-server.log" 2>&1 &
  echo $! > "$DIR/php.pid"
  for _ in $(seq 1 100); do
    curl -sf -m 2 -A probe -d '{"op":"isLoggedIn"}' "http://127.0.0.1:$PORT/api/" | grep -q '"status":0' && exit 0
    sleep 0.1
  done
  echo "web-server: the API did not come back on port $PORT" >&2; exit 1
  ;;
*) echo "usage: web-server.sh DIR stop|start" >&2; exit 2 ;;
esac
