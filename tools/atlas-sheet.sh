#!/bin/sh
# Builds tools/atlas_sheet.cpp against an existing build tree and writes a contact sheet of a pack.
#   tools/atlas-sheet.sh [pack=UI] [out=build/atlas-<pack>.png] [build dir=build] [zoom] [names,...]
set -e
here=$(cd "$(dirname "$0")/.." && pwd)
pack=${1:-UI}
build=${3:-$here/build}
out=${2:-$build/atlas-$pack.png}
cmake --build "$build" --target fg_engine >/dev/null
g++ -std=c++20 -O2 -I"$here" -o "$build/atlas_sheet" "$here/tools/atlas_sheet.cpp" \
  "$build/engine/libfg_engine.a" $(pkg-config --libs stb) -lfmt
"$build/atlas_sheet" "$pack" "$out" "$here/assets" ${4:-1} $5
