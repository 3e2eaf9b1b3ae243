#!/usr/bin/env bash
# Brings copies of the translation files up to date with the code, as the zorvane_lupdate
# target does with the files themselves, and fails when a text is not translated or an entry
# no longer has a text in the code (run the target and translate what it added).
#   translations/check-translations.sh LUPDATE SOURCE_DIR WORK_DIR FOLDER...
set -euo pipefail
lupdate=$1 source=$2 work=$3
shift 3
rm -rf "$work"
mkdir -p "$work"
cp "$source"/translations/zorvane_cs.ts "$source"/translations/zorvane_en.ts "$work"/
cd "$source"
"$lupdate" -silent -locations none "$@" -ts "$work"/zorvane_cs.ts
"$lupdate" -silent -locations none -pluralonly "$@" -ts "$work"/zorvane_en.ts

status=0
# Prints the source texts of the entries whose translation has the given type.
entries() {
  python3 - "$1" "$2" <<'PY'
import sys, xml.etree.ElementTree as ET
for context in ET.parse(sys.argv[1]).iter("context"):
    for message in context.iter("message"):
        translation = message.find("translation")
        if translation is not None and translation.get("type") in sys.argv[2].split(","):
            print(f'  {context.findtext("name")}: {message.findtext("source")!r}')
PY
}
for check in "zorvane_cs.ts unfinished" "zorvane_en.ts unfinished" "zorvane_cs.ts vanished,obsolete" \
             "zorvane_en.ts vanished,obsolete"; do
  set -- $check
  found=$(entries "$work/$1" "$2")
  if [ -n "$found" ]; then
    echo "$1: $2 entries:"
    echo "$found"
    status=1
  fi
done
[ $status = 0 ] && echo "translations: every text translated, none left over"
exit $status
