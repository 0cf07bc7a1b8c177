#!/usr/bin/env bash
# The Debian package end to end: made with CPack from the build, unpacked into a scratch root
# (dpkg -x), and played from there in another working folder with the checkout and the build
# tree hidden (a private mount namespace lays empty folders over them where that is allowed):
# the unit buttons show the table's prices, a surrender ends the battle in defeat, and a battle
# recorded by the installed simulator replays to its recorded end.
# Usage: installed_package.sh <path-to-stonefront> <source-dir>
set -euo pipefail

exe=$1
src=$(cd "$2" && pwd)
build=$(cd "$(dirname "$exe")/.." && pwd)
source "$(dirname "${BASH_SOURCE[0]}")/lib/e2e.bash"

if ! (cd "$work" && cpack -G DEB -B "$work/pkg" --config "$build/CPackConfig.cmake" >"$work/cpack.log" 2>&1); then
    fail "cpack failed"
    tail -n 20 "$work/cpack.log"
    finish
fi
package=$(ls "$work"/pkg/stonefront_*.deb)
dpkg-deb --info "$package" >"$work/info.log"
contains info "Package: stonefront"
contains info "libsqlite3-0"      # found from the libraries the executables are linked with
contains info "fonts-wqy-microhei"
dpkg -x "$package" "$work/root"
installed=$work/root/usr/bin/stonefront
[[ -x $installed && -x $work/root/usr/bin/battlesim ]] && pass || fail "no executables in the package"

# installed NAME EXPECTED_CODE COMMAND...: runs an installed command from another folder with a
# bare environment, the checkout and the build tree out of reach.
hide=()
if unshare --mount true 2>/dev/null; then
    # The build tree first: it may lie inside the checkout.
    hide=(unshare --mount bash -c 'mount -t tmpfs none "$1" && mount -t tmpfs none "$2" && shift 2 && exec "$@"'
          hide "$build" "$src")
else
    echo "note: no private mount namespace here; the checkout stays visible"
fi
mkdir -p "$work/elsewhere" "$work/home"
installed_run() {
    local name=$1 expected=$2
    shift 2
    local code=0
    (cd "$work/elsewhere" && timeout 280 env -i HOME="$work/home" PATH=/usr/bin:/bin "${hide[@]}" "$@") \
        >"$work/$name.log" 2>&1 || code=$?
    if [[ $code -ne $expected ]]; then
        fail "$name: exit code $code, expected $expected"
        show "$name"
        return 1
    fi
    pass
}

# The prices of the first two unit buttons, as the installed table sets them.
prices=$(python3 - "$work/root/usr/share/stonefront/content/units.json" <<'PY'
import json, sys
units = {u["kind"]: u["troopCosts"] for u in json.load(open(sys.argv[1]))["units"]}
print(units["GoldMiner"], units["UnarmedKnight"])
PY
)
read -r miner knight <<<"$prices"
cat >"$work/elsewhere/battle.txt" <<SCRIPT
wait 1.5
expect-inactive "Start panel"
expect "Character buttons/0/Price" "^$miner\$"
expect "Character buttons/1/Price" "^$knight\$"
tap "Surrender button"
wait 0.1
expect-active "Game over panel"
expect-inactive "Victory panel"
quit
SCRIPT
if installed_run battle 0 "$installed" --headless --seed 1 --scene Game --script battle.txt; then
    lacks battle "unreadable"
    lacks battle "fallback"
fi

if installed_run record 0 "$work/root/usr/bin/battlesim" --location 0_1 --runs 1 --seed 5 --policy rush --limit 100 \
    --quiet --record run.replay --csv run.csv; then
    recorded=$(cut -d, -f13 "$work/elsewhere/run.csv" | tail -n 1)
    if installed_run replay 0 "$installed" --headless --replay run.replay; then
        contains replay "Replay matches the recording"
        contains replay "digest $recorded"
        contains replay "Replay end: frame "
    fi
fi

if installed_run short 0 "$installed" --headless --seconds 5; then lacks short "unreadable"; fi

finish
