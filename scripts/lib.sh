# Shared by the scripts in this folder: package installation and building.
# shellcheck shell=bash
set -euo pipefail

ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
JOBS=${TALLOWEN_JOBS:-$(nproc)}

# Installs whatever in scripts/packages.txt is missing, with sudo only when not root.
ensure_packages() {
  local wanted missing=()
  wanted=$(grep -vE '^\s*(#|$)' "$ROOT/scripts/packages.txt")
  for pkg in $wanted; do
    dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed' || missing+=("$pkg")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  local sudo=()
  [ "$(id -u)" -eq 0 ] || sudo=(sudo)
  "${sudo[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq "${missing[@]}"
}

# build PRESET [targets...]: configures, then builds.
build() {
  local preset=$1
  shift
  cd "$ROOT"
  # Configuring every time is quick, and picks up folders added since the last run.
  cmake --preset "$preset" >/dev/null
  local targets=()
  [ $# -eq 0 ] || targets=(--target "$@")
  cmake --build --preset "$preset" --parallel "$JOBS" "${targets[@]}"
}
