#!/bin/sh
# Fails, naming file and line, on any include or form <header> that points from a
# floor to a higher one (the order is in tools/floors.txt).
cd "$(dirname "$0")/.." || exit 2
floors=$(grep -v '^#' tools/floors.txt | grep -v '^ *$')
status=0
rank=0
ranks=""
for f in $floors; do
    rank=$((rank + 1))
    ranks="$ranks $f=$rank"
done
for f in $floors; do
    for file in "$f"/*.h "$f"/*.cpp; do
        [ -e "$file" ] || continue
        printf '%s\n' "$file"
    done
done >/tmp/check_layers.$$
for form in forms/*.ui; do
    stem=$(basename "$form" .ui)
    owner=""
    for f in $floors; do
        if [ -e "$f/$stem.h" ]; then owner=$f; fi
    done
    if [ -z "$owner" ]; then
        echo "$form: no folder holds $stem.h, the class of this form"
        status=1
        continue
    fi
    printf '%s %s\n' "$form" "$owner"
done >/tmp/check_layers_forms.$$ || true
grep ': no folder holds' /tmp/check_layers_forms.$$ && status=1
awk -v ranks="$ranks" '
BEGIN {
    n = split(ranks, pairs, " ")
    for (i = 1; i <= n; i++) { split(pairs[i], kv, "="); rank[kv[1]] = kv[2] }
    bad = 0
}
FNR == 1 { folder = FILENAME; sub(/\/.*/, "", folder); if (FILENAME in owner) folder = owner[FILENAME] }
FILENAME == ARGV[1] { if (NF == 2) owner[$1] = $2; next }
{
    target = ""
    if (match($0, /^[ \t]*#[ \t]*include[ \t]*"[a-z_0-9]+\//)) { target = substr($0, RSTART, RLENGTH); sub(/^.*"/, "", target) }
    else if (match($0, /<header>[a-z_0-9]+\//)) { target = substr($0, RSTART + 8, RLENGTH - 8) }
    if (target == "") next
    sub(/\/$/, "", target)
    if (!(target in rank)) next
    if (rank[target] > rank[folder]) {
        printf "%s:%d: %s (floor %s) points up to %s\n", FILENAME, FNR, $0, folder, target
        bad = 1
    }
}
END { exit bad }
' /tmp/check_layers_forms.$$ $(cut -d' ' -f1 /tmp/check_layers_forms.$$ | grep -v ': no folder') $(cat /tmp/check_layers.$$) || status=1
rm -f /tmp/check_layers.$$ /tmp/check_layers_forms.$$
[ $status -eq 0 ] && echo "Layers: every include points down."
exit $status
