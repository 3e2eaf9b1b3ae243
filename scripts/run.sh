#!/usr/bin/env bash
# Installs what is missing, builds Zorvane and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh build
if [ -x build/bin/zorvane ]; then
  exec build/bin/zorvane "$@"
fi
echo "The main window is not built yet; starting the command-line tool instead." >&2
exec build/bin/zorvane-cli "$@"
