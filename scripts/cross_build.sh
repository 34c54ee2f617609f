# cross_build.sh -- what the cross builds (build-windows.sh, build-web.sh) share: Debian's
# packages, the game's libraries built from Debian's source packages into a prefix kept between
# runs, their licences, and the game's data from the Linux build's baker.
#
# The sourcing script sets ROOT (the checkout), SRC (where the sources unpack), SOURCE_PACKAGES
# (Debian source package names), OUT (its output folder), PREFIX (where the libraries install),
# JOBS and DEP_CMAKE (the CMake command and options of its platform), and defines log().

# Source packages need deb-src lines; add them beside the binary ones when none exist.
enable_deb_src() {
  if grep -rqsE '^(Types:.*deb-src|deb-src )' /etc/apt/sources.list /etc/apt/sources.list.d/; then
    return
  fi
  [ "$(id -u)" -eq 0 ] || { echo "Run as root once to enable deb-src in apt." >&2; exit 1; }
  local list=/etc/apt/sources.list.d/debian-src.sources
  if [ -f /etc/apt/sources.list.d/debian.sources ]; then
    sed 's/^Types:.*/Types: deb-src/' /etc/apt/sources.list.d/debian.sources > "$list"
  else
    grep -E '^deb ' /etc/apt/sources.list | sed 's/^deb /deb-src /' > /etc/apt/sources.list.d/debian-src.list
  fi
  apt-get update
}

fetch_sources() {
  mkdir -p "$SRC"
  local need=0 pkg
  for pkg in "${SOURCE_PACKAGES[@]}"; do
    [ -f "$SRC/.$pkg.unpacked" ] || need=1
  done
  [ $need -eq 1 ] || return 0
  enable_deb_src
  for pkg in "${SOURCE_PACKAGES[@]}"; do
    [ -f "$SRC/.$pkg.unpacked" ] && continue
    log "source $pkg"
    # The newest version first; a mirror that lacks it (security updates are not always
    # mirrored with their sources) falls back to the release's own.
    local ok=0 version
    for version in $(apt-cache showsrc "$pkg" | sed -n 's/^Version: //p' | sort -urV); do
      if (cd "$SRC" && apt-get source --only-source "$pkg=$version" >"$SRC/$pkg.log" 2>&1); then
        ok=1
        break
      fi
    done
    [ $ok -eq 1 ] || { cat "$SRC/$pkg.log" >&2; exit 1; }
    touch "$SRC/.$pkg.unpacked"
  done
}

# The unpacked folder of a source package ("zlib-1.2.13.dfsg" and the like).
src_dir() {
  local upstream=$1
  local d
  d=$(find "$SRC/" -maxdepth 1 -mindepth 1 -type d -name "$upstream-[0-9]*" | sort | tail -1)
  [ -n "$d" ] || { echo "No unpacked source for $upstream in $SRC" >&2; exit 1; }
  echo "$d"
}

# Installs the Debian packages of the list that are missing (as root; otherwise says what to run).
install_packages() {
  local missing=() p
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -gt 0 ] || return 0
  [ "$(id -u)" -eq 0 ] || { echo "Run as root once to install: ${missing[*]}" >&2; exit 1; }
  apt-get update
  DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=900 install -y \
    --no-install-recommends "${missing[@]}"
}

# The licence files of the source packages, as PKG.txt in DEST.
copy_source_licences() {
  local dest=$1 pkg copyright
  for pkg in "${SOURCE_PACKAGES[@]}"; do
    copyright=$(ls "$SRC"/*/debian/copyright | grep -E "/$pkg-[0-9]" | head -1 || true)
    [ -n "$copyright" ] && cp "$copyright" "$dest/$pkg.txt"
  done
  return 0
}

# Configures, builds and installs one library's CMake project into PREFIX, once.
cmake_dep() {  # name source-dir cmake-args...
  local name=$1 dir=$2
  shift 2
  [ -f "$PREFIX/.$name.built" ] && return 0
  # src_dir's failure inside "$(...)" cannot end the script by itself.
  [ -d "$dir" ] || { echo "No source folder for $name" >&2; exit 1; }
  log "build $name"
  rm -rf "$OUT/deps/$name"
  "${DEP_CMAKE[@]}" -S "$dir" -B "$OUT/deps/$name" -G "Unix Makefiles" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$PREFIX" "$@" >"$OUT/deps/$name.log" 2>&1 || {
      tail -40 "$OUT/deps/$name.log" >&2; exit 1; }
  nice cmake --build "$OUT/deps/$name" -j "$JOBS" >>"$OUT/deps/$name.log" 2>&1 || {
    tail -40 "$OUT/deps/$name.log" >&2; exit 1; }
  cmake --install "$OUT/deps/$name" >>"$OUT/deps/$name.log" 2>&1
  touch "$PREFIX/.$name.built"
}

# Bakes the game's data into DEST with the Linux build's baker, built first when missing: a
# fresh bake, so that it holds the default Keyconfig.ini and not one a test has changed.
bake_into() {
  local dest=$1 baker=$ROOT/build/tools/bake/mirrorfall-bake
  if [ ! -x "$baker" ]; then
    log "build the baker (Linux build)"
    bash "$ROOT/scripts/setup.sh"
  fi
  log "bake the game's data"
  rm -rf "$dest"
  nice "$baker" --out "$dest" >"$OUT/bake.log" 2>&1 || { tail -20 "$OUT/bake.log" >&2; exit 1; }
}
