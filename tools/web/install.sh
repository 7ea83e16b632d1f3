#!/bin/sh
# Installs what the browser build and its tests need: Debian's emscripten and chromium, fonttools for
# the font subset, tcl for SQLite's amalgamation, and a deb-src entry so that the libraries can be
# built from Debian's own source packages. Does nothing when all of it is there already.
set -e
SUDO=""
if [ "$(id -u)" != "0" ]; then SUDO="sudo"; fi
PKGS="emscripten chromium python3-fonttools dpkg-dev tcl brotli"
MISSING=""
for p in $PKGS; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    MISSING="$MISSING $p"
  fi
done
# The deb-src entry mirrors the Debian archive entries apt already has (deb822 or one-line form).
SRC_LIST=/etc/apt/sources.list.d/floorguard-deb-src.sources
UPDATED=""
if ! grep -rqsE '^(Types:.*deb-src|deb-src )' /etc/apt/sources.list /etc/apt/sources.list.d/; then
  ENTRIES=$(
    for f in /etc/apt/sources.list.d/*.sources; do
      [ -f "$f" ] && awk 'BEGIN { RS = ""; ORS = "\n\n" }
        /Types:[^\n]*deb/ && /debian-archive-keyring/ { sub(/Types:[^\n]*/, "Types: deb-src"); print }' "$f"
    done
    for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
      [ -f "$f" ] && awk '$1 == "deb" && /debian/ {
          sub(/^deb/, ""); print "Types: deb-src"; opts = ""
          if ($1 ~ /^\[/) { opts = $1; $1 = "" }
          n = split($0, w, " "); print "URIs: " w[1]; print "Suites: " w[2]
          c = w[3]; for (i = 4; i <= n; i++) c = c " " w[i]; print "Components: " c
          if (opts ~ /signed-by=/) { sub(/.*signed-by=/, "", opts); sub(/[] ].*/, "", opts); print "Signed-By: " opts }
          print "" }' "$f"
    done
    true)
  if [ -z "$ENTRIES" ]; then
    echo "No Debian archive entry found in /etc/apt to derive a deb-src entry from" >&2
    exit 1
  fi
  echo "Adding a deb-src entry ($SRC_LIST)"
  printf '%s\n' "$ENTRIES" | $SUDO tee "$SRC_LIST" >/dev/null
  $SUDO apt-get update -qq
  UPDATED=1
fi
if [ -n "$MISSING" ]; then
  echo "Installing missing packages:$MISSING"
  [ -n "$UPDATED" ] || $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends $MISSING
fi
