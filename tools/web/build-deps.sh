#!/bin/sh
# Builds the browser build's libraries with emscripten from Debian's own source packages
# (`apt-get source`), each into a cache folder outside the clone named by its package and version:
#   $FG_WEB_CACHE/<source package>-<version>/{include,lib,share}   (default /var/cache/floorguard-web)
# A folder whose stamp names the same emscripten and the same recipe (the shell functions below
# that built it) is reused as it is: only a new package version, a new emscripten or a changed
# recipe builds a package again. Each folder is built once for all clones on the machine.
# Writes the CMake initial cache that points the game's build at these folders to $1.
#
#   tools/web/build-deps.sh build-web/deps.cmake
set -eu

OUT=${1:?usage: build-deps.sh OUTPUT.cmake}
ROOT=$(cd "$(dirname "$0")/../.." && pwd)
CACHE=${FG_WEB_CACHE:-/var/cache/floorguard-web}
JOBS=${JOBS:-$(nproc 2>/dev/null || echo 2)}
TOOLCHAIN=/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake
export NODE_PATH=/usr/share/nodejs
export NODE_OPTIONS=--no-experimental-fetch

EMCC_VERSION=$(emcc --version | sed -n '1s/.* \([0-9][0-9.]*\) .*/\1/p')
SELF="$ROOT/tools/web/build-deps.sh"

# What a folder was built with: the emscripten version and the text of the shell functions that
# built it, so that changing one package's recipe rebuilds that package only.
stamp_of() {
  recipe=$(for fn in "$@"; do sed -n "/^$fn() {/,/^}/p" "$SELF"; done | sha256sum | cut -c1-16)
  echo "emscripten $EMCC_VERSION, recipe $recipe"
}
mkdir -p "$CACHE/src" "$CACHE/work"

# One build at a time per cache: a second clone building at once waits here.
exec 9>"$CACHE/.lock"
flock 9

GEN=""
command -v ninja >/dev/null 2>&1 && GEN="-G Ninja"

log() { printf '== %s\n' "$*"; }

# The version apt would fetch for a source package.
src_version() {
  apt-get source --print-uris -qq "$1" 2>/dev/null | awk '{ print $2 }' |
    sed -n "s/^$1_\(.*\)\.dsc$/\1/p" | head -n 1
}

# Unpacks (with Debian's patches applied) the source package $1 at version $2 and prints its folder.
fetch_src() {
  dir="$CACHE/src/$1-$2"
  if [ ! -f "$dir/.unpacked" ]; then
    rm -rf "$dir" && mkdir -p "$dir"
    # By name: "=version" would need the epoch, which the .dsc file name (and so $2) leaves out.
    (cd "$dir" && apt-get source -qq "$1" >/dev/null 2>"$dir/.fetch.log" && [ -f "$dir/$1_$2.dsc" ]) || {
      cat "$dir/.fetch.log" >&2
      echo "apt-get source $1=$2 failed (is there a deb-src entry? tools/web/install.sh adds one)" >&2
      exit 1
    }
    touch "$dir/.unpacked"
  fi
  find "$dir" -mindepth 1 -maxdepth 1 -type d | head -n 1
}

# cmake_dep SRC PREFIX ARGS...: configures, builds and installs one CMake project for the browser.
cmake_dep() {
  src=$1 prefix=$2
  shift 2
  bld="$CACHE/work/$(basename "$prefix")"
  rm -rf "$bld"
  # shellcheck disable=SC2086
  cmake -S "$src" -B "$bld" $GEN -Wno-dev -DCMAKE_TOOLCHAIN_FILE="$TOOLCHAIN" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_C_FLAGS_RELEASE="-O2 -DNDEBUG" -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" \
    -DBUILD_SHARED_LIBS=OFF -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_INSTALL_LIBDIR=lib \
    -DCMAKE_FIND_ROOT_PATH="$PREFIXES" -DCMAKE_PREFIX_PATH="$PREFIXES" "$@" >"$bld.log" 2>&1 &&
    cmake --build "$bld" -j "$JOBS" >>"$bld.log" 2>&1 &&
    cmake --install "$bld" >>"$bld.log" 2>&1 || {
    tail -n 40 "$bld.log" >&2
    echo "building $(basename "$prefix") failed: the whole log is $bld.log" >&2
    exit 1
  }
  rm -rf "$bld"
}

# The cache folder of source package $1 at the version apt would fetch.
prefix_of() {
  version=$(src_version "$1")
  [ -n "$version" ] || { echo "no source package $1 known to apt (run tools/web/install.sh)" >&2; exit 1; }
  echo "$CACHE/$1-$version"
}

# dep NAME BUILD_FUNCTION: builds source package NAME into its cache folder unless that is current.
dep() {
  name=$1 fn=$2
  prefix=$(prefix_of "$name")
  version=${prefix#"$CACHE/$name-"}
  stamp=$(stamp_of cmake_dep "$fn")
  if [ "$(cat "$prefix/.built" 2>/dev/null)" != "$stamp" ]; then
    log "building $name $version"
    start=$(date +%s)
    rm -rf "$prefix"
    src=$(fetch_src "$name" "$version")
    "$fn" "$src" "$prefix"
    echo "$stamp" >"$prefix/.built"
    log "$name $version built in $(($(date +%s) - start)) s"
  fi
}

# Header-only libraries are taken from the installed Debian -dev packages, copied with their CMake
# files so that the browser build never sees /usr/include.
headers() {
  pkg=$1
  shift
  version=$(dpkg-query -W -f='${Version}' "$pkg" 2>/dev/null) ||
    { echo "$pkg is not installed (tools/install-deps.sh installs it)" >&2; exit 1; }
  prefix="$CACHE/$pkg-$version"
  stamp=$(stamp_of headers)
  if [ "$(cat "$prefix/.built" 2>/dev/null)" != "$stamp" ]; then
    rm -rf "$prefix"
    mkdir -p "$prefix/include" "$prefix/share/cmake"
    for d in "$@"; do
      case "$d" in
        cmake/*) cp -r "/usr/share/$d" "$prefix/share/cmake/" ;;
        *) cp -r "/usr/include/$d" "$prefix/include/" ;;
      esac
    done
    echo "$stamp" >"$prefix/.built"
  fi
  PREFIXES="$PREFIXES;$prefix"
}

build_sdl2() {
  cmake_dep "$1" "$2" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_TESTS=OFF -DSDL_THREADS=OFF
}

build_freetype() {
  cmake_dep "$1" "$2" -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
    -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
}

build_sdl2_ttf() {
  cmake_dep "$1" "$2" -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF -DSDL2TTF_SAMPLES=OFF
}

build_ogg() {
  cmake_dep "$1" "$2" -DINSTALL_DOCS=OFF -DBUILD_TESTING=OFF
}

build_vorbis() {
  cmake_dep "$1" "$2" -DBUILD_TESTING=OFF
}

# Ogg Vorbis through libvorbisfile: the mixer's own copy of stb_vorbis would clash at link time with
# the stb_vorbis in libstb, which the engine reads clip lengths with.
build_sdl2_mixer() {
  cmake_dep "$1" "$2" -DCMAKE_C_FLAGS="-isystem $(prefix_of libogg)/include" -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_DEPS_SHARED=OFF \
    -DSDL2MIXER_CMD=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MP3=OFF -DSDL2MIXER_MIDI=OFF \
    -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_WAVE=ON -DSDL2MIXER_VORBIS=VORBISFILE -DSDL2MIXER_VORBIS_VORBISFILE_SHARED=OFF
}

build_fmt() {
  cmake_dep "$1" "$2" -DCMAKE_CXX_FLAGS=-fexceptions -DFMT_TEST=OFF -DFMT_DOC=OFF -DFMT_INSTALL=ON
}

# spdlog on the fmt built above, as Debian builds it (SPDLOG_FMT_EXTERNAL).
build_spdlog() {
  cmake_dep "$1" "$2" -DCMAKE_CXX_FLAGS=-fexceptions -DSPDLOG_FMT_EXTERNAL=ON -DSPDLOG_BUILD_SHARED=OFF \
    -DSPDLOG_BUILD_EXAMPLE=OFF -DSPDLOG_BUILD_TESTS=OFF -DSPDLOG_BUILD_BENCH=OFF -DSPDLOG_INSTALL=ON
}

build_gtest() {
  cmake_dep "$1" "$2" -DCMAKE_CXX_FLAGS=-fexceptions -DBUILD_GMOCK=ON -DINSTALL_GTEST=ON -Dgtest_disable_pthreads=ON
}

# SQLite's amalgamation is generated by its own (native) tools, then compiled for the browser with
# the options the game's store relies on: no threads, no extension loading.
build_sqlite3() {
  bld="$CACHE/work/$(basename "$2")"
  rm -rf "$bld" && mkdir -p "$bld" "$2/include" "$2/lib/pkgconfig"
  (cd "$bld" && "$1/configure" --disable-tcl >"$bld.log" 2>&1 && make sqlite3.c >>"$bld.log" 2>&1 &&
    emcc -O2 -DNDEBUG -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION \
      -c sqlite3.c -o sqlite3.o >>"$bld.log" 2>&1 && emar rcs "$2/lib/libsqlite3.a" sqlite3.o) || {
    tail -n 40 "$bld.log" >&2
    echo "building sqlite3 failed: the whole log is $bld.log" >&2
    exit 1
  }
  cp "$bld/sqlite3.h" "$bld/sqlite3ext.h" "$2/include/"
  rm -rf "$bld"
}

# libstb as Debian builds and installs it (its own Makefile), for the browser.
build_libstb() {
  bld="$CACHE/work/$(basename "$2")"
  rm -rf "$bld" && cp -r "$1" "$bld"
  (cd "$bld" && emmake make -j "$JOBS" install-static install-header CC=emcc AR=emar MULTIARCH=wasm32-emscripten \
    PREFIX="$2" LIBDIR=lib INCLUDEDIR=include/stb CFLAGS="-O2 -DNDEBUG -include string.h" >"$bld.log" 2>&1) || {
    tail -n 40 "$bld.log" >&2
    echo "building libstb failed: the whole log is $bld.log" >&2
    exit 1
  }
  rm -rf "$bld"
}

total_start=$(date +%s)
# Every folder is known before anything is built, so that each build can look in all of them.
PREFIXES=""
for name in libsdl2 freetype libsdl2-ttf libogg libvorbis libsdl2-mixer fmtlib spdlog googletest sqlite3 libstb; do
  PREFIXES="${PREFIXES:+$PREFIXES;}$(prefix_of "$name")"
done
# SDL's configure step alone takes longer than all the others together: it runs beside them.
dep libsdl2 build_sdl2 &
sdl_job=$!
dep freetype build_freetype
dep libogg build_ogg
dep libvorbis build_vorbis
dep fmtlib build_fmt
dep spdlog build_spdlog
dep googletest build_gtest
dep sqlite3 build_sqlite3
dep libstb build_libstb
wait "$sdl_job" || exit 1
dep libsdl2-ttf build_sdl2_ttf
dep libsdl2-mixer build_sdl2_mixer
headers nlohmann-json3-dev nlohmann cmake/nlohmann_json
headers libglm-dev glm cmake/glm
headers libcli11-dev CLI cmake/CLI11

mkdir -p "$(dirname "$OUT")"
# pkg-config for the browser build sees these folders only, never the machine's own libraries.
PKG_CONFIG_WEB="$(cd "$(dirname "$OUT")" && pwd)/pkg-config-web"
PC_DIRS=$(printf '%s' "$PREFIXES" | tr ';' '\n' | sed 's|$|/lib/pkgconfig|' | paste -sd: -)
cat >"$PKG_CONFIG_WEB" <<EOF
#!/bin/sh
# Written by tools/web/build-deps.sh: pkg-config over the browser build's libraries only.
PKG_CONFIG_LIBDIR="$PC_DIRS" PKG_CONFIG_PATH= exec pkg-config "\$@"
EOF
chmod +x "$PKG_CONFIG_WEB"
cat >"$OUT" <<EOF
# Written by tools/web/build-deps.sh: the browser build's libraries, built from Debian sources.
set(CMAKE_TOOLCHAIN_FILE "$TOOLCHAIN" CACHE FILEPATH "")
set(CMAKE_FIND_ROOT_PATH "$PREFIXES" CACHE STRING "" FORCE)
set(CMAKE_PREFIX_PATH "$PREFIXES" CACHE STRING "" FORCE)
set(CMAKE_CROSSCOMPILING_EMULATOR "$(command -v node)" CACHE FILEPATH "")
set(PKG_CONFIG_EXECUTABLE "$PKG_CONFIG_WEB" CACHE FILEPATH "" FORCE)
EOF
log "libraries ready in $(($(date +%s) - total_start)) s (cache $CACHE)"
