#!/usr/bin/env bash
# Sets up the machine if needed, builds the game and starts it with the embedded defaults.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${BUILD_DIR:-build} scripts/setup.sh --target tugra
exec "${BUILD_DIR:-build}/app/tugra" "$@"
