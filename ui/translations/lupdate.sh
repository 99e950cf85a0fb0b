#!/bin/sh
# Brings the catalogues up to date with the texts marked in ui/ (Tr and TrMark), or with --check
# only says whether they are: every text listed, none left over, each with its English.
# Usage: lupdate.sh LUPDATE [--check]
set -eu
lupdate=$1
here=$(cd "$(dirname "$0")" && pwd)
ui=$(dirname "$here")

# $1: the catalogue to write; the rest: lupdate's options for it.
update() {
  ts=$1
  shift
  "$lupdate" -silent -locations none -no-obsolete -source-language ja \
    -tr-function-alias translate+=Tr,QT_TRANSLATE_NOOP+=TrMark "$@" "$ui" -ts "$ts"
}

if [ "${2:-}" != --check ]; then
  update "$here/rezo_en.ts" -target-language en
  update "$here/rezo_ja.ts" -target-language ja -pluralonly
  exit 0
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0
for lang in en ja; do
  cp "$here/rezo_$lang.ts" "$work/"
  if [ "$lang" = en ]; then
    update "$work/rezo_en.ts" -target-language en
  else
    update "$work/rezo_ja.ts" -target-language ja -pluralonly
  fi
  if ! cmp -s "$here/rezo_$lang.ts" "$work/rezo_$lang.ts"; then
    echo "rezo_$lang.ts is not up to date with the texts in ui/ (run lupdate.sh):"
    diff -u "$here/rezo_$lang.ts" "$work/rezo_$lang.ts" || true
    status=1
  fi
done
# A text whose translation is empty or unfinished would show in Japanese in the English window.
if grep -n -B2 -E 'type="unfinished"|<translation></translation>|<translation/>' \
  "$here/rezo_en.ts"; then
  echo "rezo_en.ts: the texts above have no English"
  status=1
fi
# A translation left in Japanese would show so in the English window; only the notation the
# typed-move box teaches (７六歩, 同銀右) is Japanese on purpose.
if perl -Mutf8 -CSD -0777 -ne 'while (/<source>(.*?)<\/source>\s*<translation>(.*?)<\/translation>/gs) {
    my ($source, $english) = ($1, $2);
    (my $left = $english) =~ s/[同六歩銀右７]//g;
    print "$source -> $english\n" if $left =~ /[\x{3000}-\x{30FF}\x{4E00}-\x{9FFF}\x{FF00}-\x{FFEF}]/;
  }' "$here/rezo_en.ts" | grep .; then
  echo "rezo_en.ts: the texts above are still Japanese in English"
  status=1
fi
exit $status
