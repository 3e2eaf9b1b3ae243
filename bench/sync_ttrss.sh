#!/usr/bin/env bash
# bench/sync_ttrss.sh BUILD_DIR [FEEDS] [ARTICLES]   (as root: the server needs runuser)
# Starts a throwaway Tiny Tiny RSS (tests/sync/ttrss), gives its user FEEDS feeds (200) of
# ARTICLES articles (50) each, lets its updater fetch them all, stores the account with
# zorvane-cli account and runs bench_sync: the first sync of everything and a sync with
# nothing new, each with its API calls. Stops the server at the end.
set -euo pipefail
BUILD=$(cd "${1:?usage: sync_ttrss.sh BUILD_DIR [FEEDS] [ARTICLES]}" && pwd)
FEEDS=${2:-200}
ARTICLES=${3:-50}
HERE=$(cd "$(dirname "$0")" && pwd)
SERVER=$HERE/../tests/sync/ttrss
DIR=/tmp/zorvane-bench-ttrss
PORT=20999
WORK=$(mktemp -d)
trap '"$SERVER/stop-ttrss.sh" "$DIR"; rm -rf "$WORK"' EXIT

"$SERVER/stop-ttrss.sh" "$DIR" 2>/dev/null || true
"$SERVER/start-ttrss.sh" "$PORT" "$DIR" > /dev/null
set -a; . "$DIR/env"; set +a

python3 - "$TTRSS_FEED_DIR" "$FEEDS" "$ARTICLES" <<'PY'
import sys
folder, feeds, articles = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
for f in range(feeds):
    items = "".join(
        f"<item><title>Článek {f}-{a}</title><guid>bench-{f}-{a}</guid><link>http://example.org/{f}/{a}</link>"
        f"<pubDate>Mon, 01 Jan 2024 {a % 24:02d}:{a % 60:02d}:00 +0000</pubDate>"
        f"<description>&lt;p&gt;Text článku {a} kanálu {f}, " + "několik vět obsahu. " * 20 + "&lt;/p&gt;</description></item>"
        for a in range(articles))
    with open(f"{folder}/bench-{f}.xml", "w") as out:
        out.write(f'<?xml version="1.0" encoding="UTF-8"?><rss version="2.0"><channel><title>Kanál {f}</title>'
                  f'<link>http://example.org/{f}</link>{items}</channel></rss>')
PY
# Subscribed in the database directly: subscribeToFeed would fetch each feed once more.
$TTRSS_PSQL -q -v ON_ERROR_STOP=1 -c "INSERT INTO ttrss_feeds (owner_uid, title, feed_url)
  SELECT u.id, 'Kanál ' || n, '${TTRSS_FEED_BASE}bench-' || n || '.xml'
  FROM ttrss_users u, generate_series(0, $FEEDS - 1) n WHERE u.login = '$TTRSS_USER';"
# The updater only serves users who logged in lately.
curl -sf -A bench -d "{\"op\":\"login\",\"user\":\"$TTRSS_USER\",\"password\":\"$TTRSS_PASSWORD\"}" "$TTRSS_API" > /dev/null
start=$(date +%s)
"$TTRSS_UPDATE" > /dev/null
echo "server's updater fetched $FEEDS feeds in $(( $(date +%s) - start )) s"
$TTRSS_PSQL -t -A -c "SELECT 'articles on the server: ' || count(*) FROM ttrss_user_entries;"

export ZORVANE_HOME=$WORK/home XDG_CONFIG_HOME=$WORK/config ZORVANE_KEYRING=off
mkdir -p "$ZORVANE_HOME"
echo "$TTRSS_PASSWORD" | "$BUILD/bin/zorvane-cli" account "$TTRSS_URL" "$TTRSS_USER"
"$BUILD/bench/bench_sync" --benchmark_counters_tabular=true
ls -l "$ZORVANE_HOME"/sync-state.json | awk '{print "state file: " $5 " bytes"}'
