#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing MIRO need, or
# the packages named as arguments. As root it installs what is missing with
# apt-get; otherwise it names them.
set -euo pipefail
packages=(cmake ninja-build g++ clang clang-format-14 git libclang-rt-14-dev libgtest-dev libgmock-dev libbenchmark-dev ncurses-base unicode-data
          libncurses-dev libvterm-dev tmux groff-base dpkg-dev valgrind lintian lld)
# ZANTH.EXE: the 32-bit C++ headers it is built with, and the DOS machine its test runs on.
packages+=(g++-multilib dosbox)
[ $# -gt 0 ] && packages=("$@")
missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
if [ "$(id -u)" -ne 0 ]; then
    echo "MIRO needs these Debian packages; install them as root with:" >&2
    echo "  apt-get install ${missing[*]}" >&2
    exit 1
fi
export DEBIAN_FRONTEND=noninteractive
apt-get install -y --no-install-recommends "${missing[@]}" > /dev/null ||
    { apt-get update > /dev/null && apt-get install -y --no-install-recommends "${missing[@]}" > /dev/null; }
