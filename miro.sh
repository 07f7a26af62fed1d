#!/usr/bin/env bash
# Builds MIRO in build/ and starts it: ./miro.sh [options] [files]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
"$here/tools/install-deps.sh"
cmake -S "$here" -B "$here/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo > /dev/null
cmake --build "$here/build" --target miro > /dev/null
exec "$here/build/miro" "$@"
