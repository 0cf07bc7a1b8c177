# Shared by the end-to-end scripts (tests/e2e/*.sh): a scratch folder removed on exit, pass and
# fail counts, runs of the game with each run's output kept, and checks on that output.
# Source it with the executable's path in $exe.

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
passes=0

pass() { passes=$((passes + 1)); }
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

# show NAME: the end of the run's output, indented, without the per-unit chatter.
show() {
    grep -v '^path = \|^agent = \|^IsEnemy\|^enemyMatName' "$work/$1.log" | tail -n 40 | sed 's/^/    /' || true
}

# run_game NAME EXPECTED_CODE ARGS...: runs the game headless with seed 1 on the saved game in
# $work/data-NAME (ARGS may name other values: a later option wins), with a time limit so
# that a hang fails on its own; the output goes to $work/NAME.log.
run_game() {
    local name=$1 expected=$2
    shift 2
    local code=0
    timeout 280 "$exe" --headless --seed 1 --data-dir "$work/data-$name" "$@" >"$work/$name.log" 2>&1 \
        || code=$?
    if [[ $code -ne $expected ]]; then
        fail "$name: exit code $code, expected $expected"
        show "$name"
        return 1
    fi
    pass
}

# contains NAME TEXT: the run's output has a line holding TEXT.
contains() {
    if grep -qF -- "$2" "$work/$1.log"; then
        pass
    else
        fail "$1: no line with \"$2\""
        show "$1"
    fi
}

# lacks NAME TEXT: no line of the run's output holds TEXT.
lacks() {
    if grep -qF -- "$2" "$work/$1.log"; then
        fail "$1: a line with \"$2\""
        show "$1"
    else
        pass
    fi
}

# flicks COUNT FROM_X TO_X: script lines for COUNT quick swipes of the battlefield at height 400,
# 0.3 s each, half a second apart: the way a player pans the battle camera.
flicks() {
    local count=$1 from=$2 to=$3
    for _ in $(seq "$count"); do
        echo "drag $from 400 $to 400 0.3"
        echo "wait 0.5"
    done
}

# finish: the counts, and the script's exit status.
finish() {
    echo "$passes passed, $failures failed"
    [[ $failures -eq 0 ]]
}

# window_display WxH: starts a virtual X display of that size for the window front end (its
# number chosen by the server, so parallel runs never clash), exports DISPLAY and a silent
# audio driver, and stops the display when the script exits. Returns 1 (after saying why)
# when the window front end is not built or Xvfb is missing or does not start.
window_display() {
    if ! "$exe" --help | grep -qF "Window front end: built"; then
        echo "the window front end is not built: nothing to check"
        return 1
    fi
    if ! command -v Xvfb >/dev/null; then
        fail "Xvfb is missing (scripts/install-deps installs it)"
        return 1
    fi
    Xvfb -displayfd 3 -screen 0 "$1x24" -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
    xvfb_pid=$!
    trap 'kill "$xvfb_pid" 2>/dev/null || true; rm -rf "$work"' EXIT
    for _ in $(seq 1 100); do
        [[ -s "$work/display" ]] && break
        sleep 0.1
    done
    if [[ ! -s "$work/display" ]]; then
        fail "Xvfb did not start"
        cat "$work/xvfb.log"
        return 1
    fi
    export DISPLAY=":$(head -n1 "$work/display")"
    export SDL_AUDIODRIVER=dummy
}
