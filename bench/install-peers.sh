#!/usr/bin/env bash
# Installs the editors MIRO is compared with (as root, from Debian's packages),
# plus valgrind for the instruction-count regression check.
set -euo pipefail
exec "$(dirname "$0")/../tools/install-deps.sh" mg ne nano vim joe mc micro kakoune valgrind
