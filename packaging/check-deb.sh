#!/usr/bin/env bash
# Builds the Debian package of the build with CPack and checks it with lintian (errors fail,
# warnings are shown) and dpkg (name, dependencies, no build-tree files).
#   packaging/check-deb.sh BUILD_DIR OUT_DIR
set -euo pipefail
build=$1 out=$2

rm -rf "$out"
mkdir -p "$out"
(cd "$build" && cpack -G DEB -B "$out" >/dev/null)
deb=$(ls "$out"/zorvane_*.deb)
echo "package: $deb"

status=0
dpkg-deb --field "$deb" Package Version Maintainer Section Depends Homepage
[ "$(dpkg-deb --field "$deb" Package)" = zorvane ] || status=1
dpkg-deb --field "$deb" Depends | grep -q 'libqt6widgets6' || { echo "dependencies not from dpkg-shlibdeps"; status=1; }
dpkg-deb --contents "$deb" | grep -E 'test_|bench_|\.a$' && { echo "test or build files in the package"; status=1; }
lintian --fail-on error --tag-display-limit 0 "$deb" || status=1
exit $status
