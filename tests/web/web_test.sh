#!/usr/bin/env bash
# web_test.sh -- the browser build, run on this machine:
#  1. replays recorded by the Linux mirrorfall-sim are traced by the Emscripten-built
#     mirrorfall-sim under node line for line identically to the Linux trace, and verified by it
#     (a whole game kept alive through all six attacks among them);
#  2. the page, served on 127.0.0.1 and played in headless Chromium with SwiftShader's WebGL 2
#     (page_test.py): the title, a game to its result panel, a replay named in Chinese saved and
#     still there after the browser restarts on the same profile, listed and watched; the frame
#     rates of the title and of play, and the timedemo of the whole immortal game.
# The page's maths and code page run in every ./test.sh (math_smoke.sh, code_page_smoke.sh).
#
# Usage: tests/web/web_test.sh [LINUX_BUILD_DIR]   (./test.sh --web runs it after
# scripts/build-web.sh). Screenshots and logs: build-web/test/.
set -u
HERE="$(cd "$(dirname "$0")" && pwd)"
ROOT="$(cd "$HERE/../.." && pwd)"
LINUX_BUILD="$(cd "${1:-$ROOT/build}" && pwd)"
OUT="${MIRRORFALL_WEB_OUT:-$ROOT/build-web}"
. "$HERE/emscripten_env.sh"
. "$ROOT/tests/support/replay_set.sh"
SIM="$LINUX_BUILD/game/mirrorfall-sim"
# Run as anyone would run it, with no flags.
WEB_SIM=("$NODE" "$OUT/sim/mirrorfall-sim.js")

fail() {
    echo "web test: FAIL: $*"
    exit 1
}

[ -x "$SIM" ] || fail "$SIM is not built (scripts/setup.sh)"
[ -f "$OUT/sim/mirrorfall-sim.js" ] && [ -f "$OUT/index.html" ] || fail "$OUT is not built (scripts/build-web.sh)"
if [ ! -x /usr/bin/chromium ]; then
    [ "$(id -u)" -eq 0 ] || fail "chromium is missing (apt-get install chromium)"
    DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=900 install -y \
        --no-install-recommends chromium >/dev/null || fail "could not install chromium"
fi

WORK="$OUT/test"
rm -rf "$WORK"
mkdir -p "$WORK"
cd "$WORK" || fail "no work folder"

# --- 1. the same replays, the same traces ------------------------------------------------------
record_replay_set "$SIM" "$WORK" >"$WORK/record.out" || fail "$(cat "$WORK/record.out")"
files=()
for f in "${REPLAY_SET[@]}"; do files+=("$WORK/$f"); done

# Both simulators play in the Linux game folder, where the pack is.
trace_both() {  # name [--immortal]
    local name=$1 flag=${2:-}
    (cd "$LINUX_BUILD/game" && "$SIM" trace $flag "$WORK/$name.rpy") >"$name.linux.trace" ||
        fail "Linux trace of $name failed"
    (cd "$LINUX_BUILD/game" && "${WEB_SIM[@]}" trace $flag "$WORK/$name.rpy") >"$name.web.trace" ||
        fail "the node trace of $name failed"
    [ -s "$name.linux.trace" ] || fail "empty Linux trace of $name"
    if ! cmp -s "$name.linux.trace" "$name.web.trace"; then
        diff "$name.linux.trace" "$name.web.trace" | head -n 6
        fail "the node trace of $name differs from the Linux one"
    fi
    echo "web test: $name: $(wc -l <"$name.linux.trace") trace lines identical"
}
for f in "${files[@]}"; do trace_both "$(basename "${f%.rpy}")"; done
trace_both immortal --immortal
(cd "$LINUX_BUILD/game" && "${WEB_SIM[@]}" verify "${files[@]}") || fail "the node sim did not verify the Linux replays"
(cd "$LINUX_BUILD/game" && "${WEB_SIM[@]}" verify --immortal "$WORK/immortal.rpy" >/dev/null) ||
    fail "the node sim did not verify the immortal replay"
echo "web test: the node sim verified every Linux replay"

# --- 2. the page in headless Chromium ---------------------------------------------------------------
python3 "$HERE/page_test.py" "$OUT" "$WORK" --timedemo "$WORK/immortal.rpy" --immortal ||
    fail "the page test failed (screenshots and chromium.log in $WORK)"
echo "web test: passed"
