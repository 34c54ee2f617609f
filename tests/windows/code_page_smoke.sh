#!/usr/bin/env bash
# code_page_smoke.sh -- the code page tests (tests/unit/code_page_test.cpp) built with MinGW-w64
# and run under Wine, where Windows' code page 936 converts instead of iconv. GoogleTest comes
# from Debian's source of it (/usr/src/googletest, libgtest-dev).
# Usage: code_page_smoke.sh WORK_DIR   (WINEPREFIX, when set, is the Wine prefix to use)
set -u
HERE="$(cd "$(dirname "$0")" && pwd)"
ROOT="$(cd "$HERE/../.." && pwd)"
. "$ROOT/tests/support/gtest_cross.sh"
work=$1
CXX=x86_64-w64-mingw32-g++-posix
WINE=/usr/lib/wine/wine64
for tool in "$CXX" "$WINE"; do
    command -v "$tool" >/dev/null ||
        { echo "code page smoke: FAIL: $tool is missing (scripts/setup.sh installs it)"; exit 1; }
done
mkdir -p "$work"
build_gtest "$CXX" "$work" ||
    { echo "code page smoke: FAIL: MinGW-w64 could not build GoogleTest (libgtest-dev's sources)"; exit 1; }
"$CXX" -std=c++20 -O2 -Wall -Wextra -I"$ROOT/src" -I"$GTEST/include" "$ROOT/tests/unit/code_page_test.cpp" \
    "$ROOT/src/platform/code_page.cpp" "$ROOT/src/platform/win32/code_page_win32.cpp" \
    "$work/gtest.o" "$work/gtest_main.o" -static \
    -o "$work/code_page_test.exe" ||
    { echo "code page smoke: FAIL: MinGW-w64 could not build the code page tests"; exit 1; }
export WINEPREFIX="${WINEPREFIX:-$work/wineprefix}" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
timeout 600 "$WINE" "$work/code_page_test.exe" 2>&1 | tr -d '\r' >"$work/code_page_test.out"
status=${PIPESTATUS[0]}
cat "$work/code_page_test.out"
[ "$status" -eq 0 ] && grep -q '^\[  PASSED  \]' "$work/code_page_test.out" ||
    { echo "code page smoke: FAIL: the code page tests failed under Wine (status $status)"; exit 1; }
echo "code page smoke: the code page tests pass on Windows"
