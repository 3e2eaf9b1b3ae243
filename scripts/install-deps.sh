#!/usr/bin/env bash
# Installs the Debian 12 packages Zorvane needs to build, run and test.
# Only what is missing is installed; sudo is used when not root.
set -euo pipefail

packages=(
  cmake ninja-build g++ lld pkg-config
  qt6-base-dev qt6-webengine-dev qt6-translations-l10n qt6-l10n-tools libgl-dev
  libxml2-dev libcurl4-openssl-dev nlohmann-json3-dev
  libgtest-dev libgmock-dev libbenchmark-dev zlib1g-dev
  xvfb xauth fonts-liberation2 fonts-dejavu-core
  librsvg2-bin desktop-file-utils appstream lintian dpkg-dev file
  qtkeychain-qt6-dev
  # A keyring for the test of the sync account's password (Secret Service in a private D-Bus session).
  gnome-keyring libsecret-1-0 dbus-daemon
  # The throwaway Tiny Tiny RSS server of the sync tests (tests/sync/ttrss): PHP and PostgreSQL.
  php-cli php-pgsql php-curl php-mbstring php-xml php-intl php-php-gettext postgresql python3 curl
)
packages+=("$@")

SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
updated=0

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  $SUDO apt-get update -qq
  updated=1
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# The test server's own code: Debian's tt-rss package unpacked, not installed (installing it
# would bring a web server and an update daemon along). tests/sync/ttrss/start-ttrss.sh
# takes it from here.
ttrss_code=${TTRSS_CODE_CACHE:-/var/tmp/ttrss-code}
if [ ! -f /usr/share/tt-rss/www/api/index.php ] && [ ! -f "$ttrss_code/usr/share/tt-rss/www/api/index.php" ]; then
  echo "Unpacking Debian's tt-rss into $ttrss_code"
  [ $updated = 1 ] || $SUDO apt-get update -qq
  tmp=$(mktemp -d)
  chmod 755 "$tmp"  # apt's download user writes there
  (cd "$tmp" && apt-get download -qq tt-rss)
  $SUDO mkdir -p "$ttrss_code"
  $SUDO dpkg-deb -x "$tmp"/tt-rss_*.deb "$ttrss_code"
  rm -rf "$tmp"
fi
