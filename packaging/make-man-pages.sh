#!/bin/sh
# Writes kelm.1.gz and kelm-COMMAND.1.gz for every command into OUTDIR, from the help the built
# kelm prints. Usage: make-man-pages.sh KELM OUTDIR VERSION DATE
set -eu
kelm=$1 out=$2 version=$3 date=$4
here=$(dirname "$0")
mkdir -p "$out"
rm -f "$out"/kelm*.1 "$out"/kelm*.1.gz
overview=$("$kelm" --help)
# The commands and their summaries, as the overview lists them.
commands=$(printf '%s\n' "$overview" | awk '/Commands:$/ { on = 1; next } on && /^  [a-z]/ { print $1 } on && /^$/ { exit }')
pages=""
for command in $commands; do pages="$pages,kelm-$command"; done
pages=${pages#,}
page() {
  name=$1 summary=$2 see=$3
  awk -v page="$name" -v summary="$summary" -v version="$version" -v date="$date" \
      -v see_also="$see" -f "$here/help-to-man.awk" > "$out/$name.1"
  gzip -9n -f "$out/$name.1"
}
printf '%s\n' "$overview" | page kelm "design and print identity codes true to size" "$pages"
for command in $commands; do
  summary=$(printf '%s\n' "$overview" | awk -v c="$command" '$1 == c && /^  / { sub(/^  [a-z]+ +/, ""); print; exit }')
  "$kelm" "$command" --help | page "kelm-$command" "$summary" kelm
done
