#!/usr/bin/env bash
# Saves every drawing of a folder with two builds of vxhost, as AC1015 and as AC1032,
# and compares the files byte for byte: a check that a change to the drawing database
# leaves what it writes as it was.
#   tools/compare-saves.sh BASE_BUILD NEW_BUILD [FOLDER]   (FOLDER: the corpus beside the checkout)
# Prints each difference and a summary; exits 1 when any file differs or only one
# build could open a drawing. Drawings neither build opens are counted and skipped.
set -uo pipefail
base=$(cd "$1" && pwd)/bin
new=$(cd "$2" && pwd)/bin
folder=${3:-$(cd "$(dirname "$0")/../.." && pwd)/shared/corpus}
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cp -r "$new/settings/." "$scratch/settings"
export PROGRAMDATA=$scratch/settings

# save BUILD_BIN DRAWING OUT_PREFIX: both versions in one run of vxhost
save() {
    "$1/vxhost" --headless "$2" \
        -e "(command \"_SAVEAS\" \"AC1015\" \"$3.AC1015.dxf\")" \
        -e "(command \"_SAVEAS\" \"AC1032\" \"$3.AC1032.dxf\")" >/dev/null 2>&1 </dev/null
}

compared=0 differ=0 unopened=0 mismatch=0 n=0
while IFS= read -r -d '' drawing; do
    n=$((n + 1))
    save "$base" "$drawing" "$scratch/base"; baseStatus=$?
    save "$new" "$drawing" "$scratch/new"; newStatus=$?
    for version in AC1015 AC1032; do
        b=$scratch/base.$version.dxf m=$scratch/new.$version.dxf
        if [[ ! -f $b && ! -f $m ]]; then
            unopened=$((unopened + 1))
        elif [[ ! -f $b || ! -f $m ]]; then
            mismatch=$((mismatch + 1))
            echo "only one build saved: $drawing ($version; exit $baseStatus / $newStatus)"
        else
            compared=$((compared + 1))
            cmp -s "$b" "$m" || { differ=$((differ + 1)); echo "differs: $drawing ($version)"; }
        fi
        rm -f "$b" "$m"
    done
done < <(find "$folder" -type f \( -iname '*.dxf' -o -iname '*.dwg' \) -print0 | sort -z)
echo "drawings: $n; files compared: $compared; differing: $differ; saved by one build only: $mismatch; saved by neither: $unopened"
[[ $differ -eq 0 && $mismatch -eq 0 ]]
