#!/usr/bin/env bash
# Installs what is missing, builds Zorvane and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh build
if [ -x build/ui/main/zorvane ]; then
  exec build/ui/main/zorvane "$@"
fi
echo "The main window is not built yet; starting the command-line tool instead." >&2
exec build/tools/zorvane-cli "$@"
