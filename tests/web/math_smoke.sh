#!/usr/bin/env bash
# math_smoke.sh -- the short browser check of every ./test.sh run: the game's own maths built
# with Emscripten and run as WebAssembly under node gives the same bits as the Linux build
# (tests/check/math_hash.cpp). The whole browser build and its tests are ./test.sh --web.
# Usage: math_smoke.sh LINUX_MATH_HASH_EXECUTABLE WORK_DIR
set -u
HERE="$(cd "$(dirname "$0")" && pwd)"
ROOT="$(cd "$HERE/../.." && pwd)"
. "$HERE/emscripten_env.sh"
linux_hash_exe=$1
work=$2
for tool in "$EMCC" "$NODE"; do
    [ -x "$tool" ] || { echo "web math smoke: FAIL: $tool is missing (scripts/setup.sh installs it)"; exit 1; }
done
mkdir -p "$work"
"$EMCC" -std=c++20 -O2 -Wall -ffp-contract=off -fno-fast-math -fno-math-errno -sENVIRONMENT=node \
    -I"$ROOT/src" "$ROOT/tests/check/math_hash.cpp" "$ROOT/src/core/det_math.cpp" -o "$work/math_hash.js" ||
    { echo "web math smoke: FAIL: Emscripten could not build the maths"; exit 1; }
linux="$("$linux_hash_exe")"
web="$("$NODE" "${NODE_FLAGS[@]}" "$work/math_hash.js")"
echo "web math smoke: Linux $linux, WebAssembly $web"
[ -n "$linux" ] && [ "$linux" = "$web" ] || { echo "web math smoke: FAIL: the results differ"; exit 1; }
