#!/usr/bin/env bash
# build-web.sh -- builds the game for web browsers: WebAssembly over WebGL 2, compiled with
# Debian's Emscripten, into build-web/ as a page a web server can serve as it is.
#
# Everything comes from Debian: Emscripten (with its clang, lld and binaryen) and the game's
# libraries built for the browser from Debian's own source packages (SDL2, SDL2_image and
# SDL2_mixer with their built-in decoders, zlib, libpng, FreeType, and libzip with mbed TLS for
# the pack's AES). Emscripten's own ports would be downloaded, so none is used. Run as root the
# first time: it installs packages and enables deb-src.
#
#   scripts/build-web.sh           build (the libraries once, then the game) into build-web/
#   scripts/build-web.sh deps      only the libraries, into build-web/prefix (kept)
#   scripts/build-web.sh game      only the page (after deps)
#   scripts/build-web.sh sim       only the replay tool for node (build-web/sim/mirrorfall-sim.js)
#
# Output: build-web/index.html with mirrorfall.js, mirrorfall.wasm and mirrorfall.data. Serve
# the folder (python3 -m http.server -d build-web) and open index.html. A first run takes about
# half an hour on two cores; later runs rebuild only the game.
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$PWD
OUT=${MIRRORFALL_WEB_OUT:-$ROOT/build-web}
JOBS=${JOBS:-2}
PREFIX=$OUT/prefix
SRC=$OUT/src
what=${1:-all}

log() { printf '\n== %s\n' "$*"; }

# --- packages -------------------------------------------------------------------------------
. "$ROOT/scripts/cross_build.sh"
install_packages emscripten dpkg-dev cmake make pkg-config fonts-wqy-microhei python3-fonttools gzip

# Debian's Emscripten with this machine's tools: its JavaScript parser comes from Debian's
# node packages; a python or node earlier on PATH (pyenv, nvm) would be picked over Debian's.
export PATH=/usr/bin:$PATH
export NODE_PATH=/usr/share/nodejs
# The sanity check would write into Emscripten's read-only cache inside the package.
export EMCC_SKIP_SANITY_CHECK=1
# CMake runs its test programs under node; Node 20 rejects the threads flag Emscripten's
# toolchain file gives it, and its own fetch would break the .wasm load.
EMULATOR="/usr/bin/node;--no-experimental-fetch"

# --- sources --------------------------------------------------------------------------------
SOURCE_PACKAGES=(zlib libpng1.6 freetype mbedtls libzip libsdl2 libsdl2-image libsdl2-mixer)

# The libraries' own CMake builds, for the browser: static libraries (Emscripten links nothing
# else), found in the prefix.
DEP_CMAKE=(emcmake cmake -DCMAKE_CROSSCOMPILING_EMULATOR="$EMULATOR" -DCMAKE_PREFIX_PATH="$PREFIX"
           -DCMAKE_FIND_ROOT_PATH="$PREFIX" -DBUILD_SHARED_LIBS=OFF)

build_deps() {
  fetch_sources
  mkdir -p "$PREFIX/lib" "$PREFIX/include" "$OUT/deps"
  local zlib=(-DZLIB_INCLUDE_DIR="$PREFIX/include" -DZLIB_LIBRARY="$PREFIX/lib/libz.a")

  # Debian's cleaned zlib source drops the Windows resource file its CMakeLists still names.
  local z
  z=$(src_dir zlib)
  mkdir -p "$z/win32" && touch "$z/win32/zlib1.rc"
  cmake_dep zlib "$z"
  # Only the static library: the shared one would be picked by name for nothing.
  rm -f "$PREFIX"/lib/libz.so*

  cmake_dep libpng "$(src_dir libpng1.6)" -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF \
    -DPNG_EXECUTABLES=OFF "${zlib[@]}"

  cmake_dep freetype "$(src_dir freetype)" -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_PNG=ON \
    -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_BROTLI=ON -DFT_REQUIRE_ZLIB=ON "${zlib[@]}"

  # The pack's WinZip AES: libzip has no crypto of its own, mbed TLS gives it.
  cmake_dep mbedtls "$(src_dir mbedtls)" -DENABLE_TESTING=OFF -DENABLE_PROGRAMS=OFF \
    -DUSE_SHARED_MBEDTLS_LIBRARY=OFF -DUSE_STATIC_MBEDTLS_LIBRARY=ON -DMBEDTLS_FATAL_WARNINGS=OFF

  cmake_dep libzip "$(src_dir libzip)" -DENABLE_MBEDTLS=ON -DENABLE_OPENSSL=OFF \
    -DENABLE_GNUTLS=OFF -DENABLE_COMMONCRYPTO=OFF -DENABLE_WINDOWS_CRYPTO=OFF \
    -DENABLE_BZIP2=OFF -DENABLE_LZMA=OFF -DENABLE_ZSTD=OFF -DBUILD_TOOLS=OFF \
    -DBUILD_REGRESS=OFF -DBUILD_EXAMPLES=OFF -DBUILD_DOC=OFF "${zlib[@]}" \
    -DMbedTLS_INCLUDE_DIR="$PREFIX/include" -DMbedTLS_LIBRARY="$PREFIX/lib/libmbedcrypto.a"

  cmake_dep sdl2 "$(src_dir libsdl2)" -DSDL_TEST=OFF -DSDL_TESTS=OFF -DSDL_SHARED=OFF \
    -DSDL_STATIC=ON

  # stb_image decodes PNG and JPEG inside SDL2_image; no outside image libraries.
  cmake_dep sdl2_image "$(src_dir libsdl2-image)" -DSDL2_DIR="$PREFIX/lib/cmake/SDL2" \
    -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_DEPS_SHARED=OFF \
    -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_TESTS=OFF -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_JXL=OFF \
    -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_JPG=ON

  write_pc SDL2_image "$(src_dir libsdl2-image)" -lSDL2_image

  # WAV natively, Ogg Vorbis through stb_vorbis, MP3 through minimp3.
  cmake_dep sdl2_mixer "$(src_dir libsdl2-mixer)" -DSDL2_DIR="$PREFIX/lib/cmake/SDL2" \
    -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_DEPS_SHARED=OFF -DSDL2MIXER_SAMPLES=OFF \
    -DSDL2MIXER_VORBIS=STB -DSDL2MIXER_MP3=ON -DSDL2MIXER_MP3_MINIMP3=ON \
    -DSDL2MIXER_MP3_MPG123=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MIDI=OFF \
    -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_WAVPACK=OFF
  write_pc SDL2_mixer "$(src_dir libsdl2-mixer)" -lSDL2_mixer
}

# SDL2_image and SDL2_mixer install a pkg-config file only for a shared library; the game's
# build finds every library through pkg-config.
write_pc() {  # name source-dir libs
  local name=$1 dir=$2 libs=$3
  [ -f "$PREFIX/lib/pkgconfig/$name.pc" ] && return 0
  cat >"$PREFIX/lib/pkgconfig/$name.pc" <<PC
prefix=$PREFIX
libdir=\${prefix}/lib
includedir=\${prefix}/include
Name: $name
Description: $name, built for the browser from $(basename "$dir")
Version: $(basename "$dir" | sed -E 's/^[a-z0-9-]+-([0-9.]+).*/\1/')
Requires: sdl2
Libs: -L\${libdir} $libs
Cflags: -I\${includedir}/SDL2
PC
}

# The page's data, from the baker of the Linux build, laid out as an installed game's share
# folder: the pack, the default settings, the window icon, and the CJK font of the replay screens,
# since a page can read no font of the player's system. That is WenQuanYi Micro Hei's Mono face
# (Apache-2.0 or GPL-3 with a font embedding exception), whose Latin letters are half-width, cut
# down to the characters GBK has: the game's text is GBK, so nothing it can show is lost, and the
# page is 0.8 MB lighter.
bake_data() {
  bake_into "$OUT/bake"
  rm -rf "$OUT/data"
  mkdir -p "$OUT/data/icons" "$OUT/data/fonts"
  cp "$OUT/bake/gamedat.zip" "$OUT/data/"
  cp "$OUT/bake/Keyconfig.ini" "$OUT/data/Keyconfig.default.ini"
  cp "$OUT/bake/icons/mirrorfall-64.png" "$OUT/data/icons/"
  /usr/bin/python3 - "$OUT/gbk.txt" <<'PY'
import sys
# Every character of GBK (Python's table covers glibc's and code page 936's), with ASCII.
chars = {chr(c) for c in range(0x20, 0x7F)} | {"\u20ac"}
for lead in range(0x81, 0xFF):
    for trail in range(0x40, 0xFF):
        try:
            chars.add(bytes([lead, trail]).decode("gbk"))
        except UnicodeDecodeError:
            pass
open(sys.argv[1], "w", encoding="utf-8").write("".join(sorted(chars)))
PY
  /usr/bin/python3 -m fontTools.subset /usr/share/fonts/truetype/wqy/wqy-microhei.ttc --font-number=1 \
    --text-file="$OUT/gbk.txt" --layout-features='' --name-IDs='*' \
    --output-file="$OUT/data/fonts/wqy-microhei-mono-gbk.ttf" >>"$OUT/bake.log" 2>&1 || {
      tail -20 "$OUT/bake.log" >&2; exit 1; }
}

# The game finds its libraries through pkg-config: the prefix's, and none of this machine's
# (also when the build configures itself again).
game_pkg_config() {
  export PKG_CONFIG_LIBDIR="$PREFIX/lib/pkgconfig:$PREFIX/share/pkgconfig" PKG_CONFIG_PATH=""
}

configure_game() {
  game_pkg_config
  [ -f "$OUT/game/CMakeCache.txt" ] && return 0
  log "configure the game for the browser"
  # Emscripten's toolchain file without emcmake, which would point pkg-config at Emscripten's
  # own sysroot.
  cmake -S "$ROOT" -B "$OUT/game" \
    -DCMAKE_TOOLCHAIN_FILE=/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake \
    -DCMAKE_CROSSCOMPILING_EMULATOR="$EMULATOR" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_PREFIX_PATH="$PREFIX" -DCMAKE_FIND_ROOT_PATH="$PREFIX" -DMIRRORFALL_BAKE=OFF \
    -DBUILD_TESTING=OFF -DMIRRORFALL_WEB_DATA="$OUT/data" >"$OUT/game.log" 2>&1 || {
      rm -f "$OUT/game/CMakeCache.txt"; tail -40 "$OUT/game.log" >&2; exit 1; }
}

build_target() {  # target...
  nice cmake --build "$OUT/game" -j "$JOBS" \
    --target "$@" >>"$OUT/game.log" 2>&1 || {
      grep -E 'error|Error' "$OUT/game.log" | head -40 >&2; exit 1; }
}

build_game() {
  [ -d "$OUT/data" ] || bake_data
  configure_game
  log "build the page"
  # The data is packed at the link, which knows nothing of the data's own changes.
  rm -f "$OUT/game/game/mirrorfall.js"
  build_target mirrorfall
  cp "$ROOT/src/platform/web/index.html" "$OUT/index.html"
  local f
  for f in mirrorfall.js mirrorfall.wasm mirrorfall.data; do cp "$OUT/game/game/$f" "$OUT/$f"; done
  mkdir -p "$OUT/licenses"
  copy_source_licences "$OUT/licenses"
  cp /usr/share/doc/fonts-wqy-microhei/copyright "$OUT/licenses/fonts-wqy-microhei.txt"
  local raw=0 packed=0 size
  for f in index.html mirrorfall.js mirrorfall.wasm mirrorfall.data; do
    size=$(stat -c %s "$OUT/$f")
    raw=$((raw + size))
    packed=$((packed + $(gzip -9 -c "$OUT/$f" | wc -c)))
  done
  echo "web: page in $OUT: $raw bytes, $packed bytes compressed (gzip -9)"
}

# mirrorfall-sim for node: build-web/sim/mirrorfall-sim.js, run as node mirrorfall-sim.js ...
build_sim() {
  [ -d "$OUT/data" ] || bake_data
  configure_game
  log "build mirrorfall-sim for node"
  build_target mirrorfall-sim
  mkdir -p "$OUT/sim"
  cp "$OUT/game/game/mirrorfall-sim.js" "$OUT/game/game/mirrorfall-sim.wasm" "$OUT/sim/"
  echo "$OUT/sim/mirrorfall-sim.js"
}

case $what in
  deps) build_deps ;;
  game) bake_data; build_game ;;
  sim) build_sim ;;
  all)
    build_deps
    bake_data
    build_game
    build_sim
    ;;
  *) echo "usage: $0 [all|deps|game|sim]" >&2; exit 2 ;;
esac
