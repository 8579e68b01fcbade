#!/usr/bin/env bash
# Installs the Debian packages Oboro needs, when any is missing.
#   scripts/setup.sh --run     running a built or installed Oboro
#   scripts/setup.sh --build   also building it (compiler, CMake, headers); run.sh uses this
#   scripts/setup.sh --test    also the tests, benchmarks and the package check
#   scripts/setup.sh --data    also the map data builder mkmapdata (GDAL) and the accuracy
#                              study of the measurements (GeographicLib)
#   scripts/setup.sh --compare gdal_rasterize and hyperfine, for bench/perf-vs-gdal.sh
#                              (not part of "everything")
#   scripts/setup.sh           everything above (test.sh uses this)
# Options add up: --test --data is everything.
set -euo pipefail

run=(
  libqt6widgets6 libqt6printsupport6 qt6-translations-l10n
  libpng16-16 libjpeg62-turbo libdeflate0 fonts-ipafont-gothic
)
build=(
  cmake ninja-build g++ pkg-config python3
  qt6-base-dev libgl-dev
  libpng-dev libjpeg62-turbo-dev zlib1g-dev libdeflate-dev
)
test=(
  libgtest-dev libgmock-dev libbenchmark-dev
  dpkg-dev fakeroot desktop-file-utils appstream poppler-utils
)
data=(libgdal-dev libgeographiclib-dev)
compare=(gdal-bin hyperfine)

packages=("${run[@]}")
[ $# -eq 0 ] && set -- --test --data
for a in "$@"; do
  case "$a" in
    --run) ;;
    --build) packages+=("${build[@]}") ;;
    --test) packages+=("${build[@]}" "${test[@]}") ;;
    --data) packages+=("${build[@]}" "${data[@]}") ;;
    --compare) packages+=("${compare[@]}") ;;
    *) echo "usage: $0 [--run] [--build] [--test] [--data] [--compare]" >&2; exit 2 ;;
  esac
done
if [ "${OBORO_WITH_FUZZ:-0}" = 1 ]; then
  packages+=(clang-14 libclang-rt-14-dev)
fi

missing=()
for p in $(printf '%s\n' "${packages[@]}" | sort -u); do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
