#!/bin/sh
# Installs the Debian packages the build, the tests and the game need, only when some are missing.
set -e
PKGS="cmake ninja-build g++ pkg-config ccache libsdl2-dev libsdl2-ttf-dev libsdl2-mixer-dev fonts-wqy-microhei \
libsqlite3-dev sqlite3 nlohmann-json3-dev libfmt-dev libspdlog-dev libcli11-dev libstb-dev libglm-dev \
libgtest-dev libgmock-dev libbenchmark-dev xvfb xauth libplplot-dev plplot-driver-cairo"
MISSING=""
for p in $PKGS; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    MISSING="$MISSING $p"
  fi
done
if [ -n "$MISSING" ]; then
  echo "Installing missing packages:$MISSING"
  SUDO=""
  if [ "$(id -u)" != "0" ]; then SUDO="sudo"; fi
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends $MISSING
fi
