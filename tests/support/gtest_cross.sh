# gtest_cross.sh -- sourced by the smoke tests of the other builds (tests/windows/, tests/web/):
# GoogleTest from Debian's source of it (/usr/src/googletest, libgtest-dev), built once with
# another compiler into a work folder.
GTEST=/usr/src/googletest/googletest

# build_gtest CXX WORK: WORK/gtest.o and WORK/gtest_main.o, unless they are there. Returns
# non-zero when the compiler cannot build them (or the sources are missing).
build_gtest() {
    local cxx=$1 work=$2
    [ -f "$work/gtest.o" ] && return 0
    [ -f "$GTEST/src/gtest-all.cc" ] || return 1
    "$cxx" -std=c++20 -O1 -I"$GTEST" -I"$GTEST/include" -c "$GTEST/src/gtest-all.cc" -o "$work/gtest.o" &&
    "$cxx" -std=c++20 -O1 -I"$GTEST/include" -c "$GTEST/src/gtest_main.cc" -o "$work/gtest_main.o" ||
        { rm -f "$work/gtest.o"; return 1; }
}
