#!/usr/bin/env bash
# Checks the Debian packages that the build, the tests (the checks of an
# installed Quillet and the print server of the printing test among them)
# and the Qt driver need, and installs the missing ones (as root) or prints
# the command that would.
set -euo pipefail

packages=(
  cmake make g++ pkg-config clang-format
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  qt6-base-dev libgl-dev
  xvfb xauth xdotool x11-utils xclip util-linux openbox dbus-daemon at-spi2-core python3-pyatspi
  fonts-dejavu-core fonts-wqy-microhei fonts-noto-color-emoji
  libcairo2-dev libpango1.0-dev libcups2-dev
  cups-daemon cups-filters cups-client poppler-utils
  desktop-file-utils xdg-utils shared-mime-info libfile-mimeinfo-perl man-db groff-base
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

cmd="apt-get install -y --no-install-recommends ${missing[*]}"
if [ "$(id -u)" -ne 0 ]; then
  echo "setup: missing packages: ${missing[*]}" >&2
  echo "setup: run as root:  apt-get update && $cmd" >&2
  exit 1
fi

echo "setup: installing ${missing[*]}" >&2
export DEBIAN_FRONTEND=noninteractive
echo "setup: apt-get update" >&2
apt-get update
# Its progress shows: on a fresh machine this takes a few minutes.
echo "setup: $cmd" >&2
# shellcheck disable=SC2086
apt-get install -y --no-install-recommends ${missing[*]}
