#!/usr/bin/env bash
# code_page_smoke.sh -- the code page tests (tests/unit/code_page_test.cpp) built with Emscripten
# and run under node, where musl's iconv converts: it reads GBK but cannot write it, so the
# writing goes through the table turned round from its reading one. GoogleTest comes from
# Debian's source of it (/usr/src/googletest, libgtest-dev).
# Usage: code_page_smoke.sh WORK_DIR
set -u
HERE="$(cd "$(dirname "$0")" && pwd)"
ROOT="$(cd "$HERE/../.." && pwd)"
. "$HERE/emscripten_env.sh"
. "$ROOT/tests/support/gtest_cross.sh"
work=$1
for tool in "$EMCC" "$NODE"; do
    [ -e "$tool" ] || { echo "web code page smoke: FAIL: $tool is missing (scripts/setup.sh installs it)"; exit 1; }
done
mkdir -p "$work"
build_gtest "$EMCC" "$work" ||
    { echo "web code page smoke: FAIL: Emscripten could not build GoogleTest (libgtest-dev's sources)"; exit 1; }
"$EMCC" -std=c++20 -O2 -Wall -Wextra -I"$ROOT/src" -I"$GTEST/include" "$ROOT/tests/unit/code_page_test.cpp" \
    "$ROOT/src/platform/code_page.cpp" "$ROOT/src/platform/posix/code_page_iconv.cpp" \
    "$work/gtest.o" "$work/gtest_main.o" -sENVIRONMENT=node -sALLOW_MEMORY_GROWTH=1 \
    -o "$work/code_page_test.js" ||
    { echo "web code page smoke: FAIL: Emscripten could not build the code page tests"; exit 1; }
"$NODE" "${NODE_FLAGS[@]}" "$work/code_page_test.js" >"$work/code_page_test.out" 2>&1
status=$?
cat "$work/code_page_test.out"
[ "$status" -eq 0 ] && grep -q '^\[  PASSED  \]' "$work/code_page_test.out" ||
    { echo "web code page smoke: FAIL: the code page tests failed under node (status $status)"; exit 1; }
# Every code read and every unit written, against glibc's iconv on this machine.
SOURCES=("$ROOT/src/platform/code_page.cpp" "$ROOT/src/platform/posix/code_page_iconv.cpp")
g++ -std=c++20 -O1 -I"$ROOT/src" "$HERE/code_page_dump.cpp" "${SOURCES[@]}" -o "$work/code_page_dump" &&
"$EMCC" -std=c++20 -O1 -I"$ROOT/src" "$HERE/code_page_dump.cpp" "${SOURCES[@]}" -sENVIRONMENT=node \
    -sALLOW_MEMORY_GROWTH=1 -o "$work/code_page_dump.js" ||
    { echo "web code page smoke: FAIL: the conversion dump does not build"; exit 1; }
"$work/code_page_dump" >"$work/linux.txt" && "$NODE" "${NODE_FLAGS[@]}" "$work/code_page_dump.js" >"$work/web.txt" ||
    { echo "web code page smoke: FAIL: the conversion dump did not run"; exit 1; }
if ! cmp -s "$work/linux.txt" "$work/web.txt"; then
    diff "$work/linux.txt" "$work/web.txt" | head -20
    echo "web code page smoke: FAIL: GBK converts differently in WebAssembly ($(diff "$work/linux.txt" "$work/web.txt" | grep -c '^<') lines)"
    exit 1
fi
echo "web code page smoke: the code page tests pass in WebAssembly, and all $(wc -l <"$work/linux.txt") conversions match Linux"
