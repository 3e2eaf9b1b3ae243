#!/usr/bin/env bash
# Installs the build into an empty prefix and checks what a user gets: every file in its
# place, the installed programs start, the desktop entry and the AppStream data are valid.
#   packaging/check-install.sh BUILD_DIR PREFIX FEED_FIXTURE
set -euo pipefail
build=$1 prefix=$2 fixture=$3
app=cz.zorvane.Zorvane

rm -rf "$prefix"
cmake --install "$build" --prefix "$prefix" --strip >/dev/null

status=0
for file in bin/zorvane bin/zorvane-cli bin/zorvane-dbgview \
    share/zorvane/styles/default/zorvane.css share/zorvane/help/napoveda.html share/zorvane/help/help.html \
    share/zorvane/translations/zorvane_cs.qm share/zorvane/translations/zorvane_en.qm \
    share/applications/$app.desktop share/metainfo/$app.metainfo.xml \
    share/icons/hicolor/scalable/apps/$app.svg \
    share/icons/hicolor/{16x16,22x22,24x24,32x32,48x48,64x64,128x128,256x256}/apps/$app.png \
    share/man/man1/zorvane.1.gz share/man/man1/zorvane-cli.1.gz share/man/man1/zorvane-dbgview.1.gz \
    share/man/cs/man1/zorvane.1.gz share/man/cs/man1/zorvane-cli.1.gz share/man/cs/man1/zorvane-dbgview.1.gz \
    share/doc/zorvane/copyright share/doc/zorvane/changelog.gz; do
  [ -s "$prefix/$file" ] || { echo "missing from the install: $file"; status=1; }
done
# zorvane-cli's module with the commands beyond decode and discover, in the library folder.
find "$prefix" -path '*/zorvane/zorvane-cli-commands.so' -size +0 | grep -q . \
  || { echo "missing from the install: zorvane-cli-commands.so"; status=1; }
for size in 16 32 256; do
  file "$prefix/share/icons/hicolor/${size}x${size}/apps/$app.png" | grep -q "PNG image data, $size x $size" \
    || { echo "the ${size} px icon is not a ${size} px PNG"; status=1; }
done

# The installed tool decodes a feed and keeps the user's data in the user's data folder,
# never beside itself; the installed program starts (and only tells its version).
user=(env -u ZORVANE_HOME -u XDG_DATA_HOME HOME="$prefix/home")
out=$("${user[@]}" "$prefix/bin/zorvane-cli" decode "$fixture")
echo "$out" | grep -q '"title": *"Žluťoučký kůň"' || { echo "zorvane-cli decode gave: $out"; status=1; }
"${user[@]}" "$prefix/bin/zorvane-cli" resave
[ -f "$prefix/home/.local/share/Zorvane/data.xml" ] && [ ! -e "$prefix/bin/data.xml" ] \
  || { echo "the installed program does not keep data.xml in ~/.local/share/Zorvane"; status=1; }
version=$(QT_QPA_PLATFORM=offscreen "$prefix/bin/zorvane" --version)
[ "$version" = "Zorvane $(sed -n 's/.*<release version="\([^"]*\)".*/\1/p' "$prefix/share/metainfo/$app.metainfo.xml")" ] \
  || { echo "zorvane --version gave: $version"; status=1; }

desktop-file-validate "$prefix/share/applications/$app.desktop" || status=1
appstreamcli validate --no-net "$prefix/share/metainfo/$app.metainfo.xml" || status=1
exit $status
