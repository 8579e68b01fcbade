#!/usr/bin/env bash
# Times the whole `oboro render` of all 52 areas at 1800 px against gdal_rasterize
# burning the same municipality borders (2021) into an 1800 × 1800 raster, and prints
# both medians and minimums and their ratio (goal: oboro ≤ 0.5 × gdal_rasterize).
#
#   bench/perf-vs-gdal.sh [OBORO_BINARY] [RUNS]
#
# OBORO_BINARY defaults to build/oboro of this checkout, RUNS to 30. The borders come
# from the national 1 % TopoJSON of ../shared/data/n03-2021 (the source of the bundled
# map files), turned once, before any timing, into a GeoPackage of their outlines by
# ogr2ogr; gdal_rasterize burns them into a GeoTIFF of the extent oboro draws. oboro
# draws the bundled data/ folder to PNG. Both commands are timed whole (process start to
# exit) with hyperfine when it is installed, else by a loop of `date +%s%N`, alternating
# the two. The machine should be otherwise idle; `uptime` is printed beside the result.
#
# gdal_rasterize and ogr2ogr come with gdal-bin, which is not needed to build or test
# Oboro: `scripts/setup.sh --compare` installs it (and hyperfine where Debian has it).
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
oboro=${1:-$here/build/oboro}
runs=${2:-30}
borders=$here/../shared/data/n03-2021/s0010-N03-21_210101.json

for tool in gdal_rasterize ogr2ogr; do
    if ! command -v "$tool" >/dev/null; then
        echo "perf-vs-gdal: $tool is not installed (gdal-bin; scripts/setup.sh --compare installs it): nothing compared" >&2
        exit 2
    fi
done
[[ -x $oboro ]] || { echo "perf-vs-gdal: no oboro binary at $oboro" >&2; exit 2; }
[[ -f $borders ]] || { echo "perf-vs-gdal: no borders at $borders" >&2; exit 2; }
[[ -f $here/data/mapdata/13.MAP ]] || { echo "perf-vs-gdal: no bundled map data in $here/data" >&2; exit 2; }

tmp=$(mktemp -d "${TMPDIR:-/tmp}/perf-vs-gdal.XXXXXXXX")
trap 'rm -rf -- "$tmp"' EXIT

# Once, untimed: the municipality outlines as lines.
ogr2ogr -f GPKG -nlt MULTILINESTRING "$tmp/borders.gpkg" "$borders" 2>/dev/null

areas=$(seq -s, 1 52)
# The square of longitude 122.5–155.5 and latitude 23.5–45.5 holds all of Japan, as
# the picture of all areas does.
gdal=(gdal_rasterize -q -burn 255 -ot Byte -ts 1800 1800 -te 122.5 23.5 155.5 45.5 -of GTiff
      "$tmp/borders.gpkg" "$tmp/gdal.tif")
ours=("$oboro" render --areas "$areas" --size 1800 --folder "$here/data" --out "$tmp/oboro.png")
# Both once before timing (warm file cache), and to see that they work.
rm -f "$tmp/gdal.tif"; "${gdal[@]}"
env -u QT_QPA_PLATFORM "${ours[@]}" >/dev/null

uptime
if command -v hyperfine >/dev/null; then
    hyperfine -N --warmup 3 --runs "$runs" --export-json "$tmp/h.json" \
        --prepare "rm -f $tmp/gdal.tif" "${gdal[*]}" "env -u QT_QPA_PLATFORM ${ours[*]}" >/dev/null
    python3 - "$tmp/h.json" <<'PY'
import json, sys
r = json.load(open(sys.argv[1]))["results"]
g, o = r[0], r[1]
print(f"gdal_rasterize  median {g['median']*1e3:7.1f} ms  min {g['min']*1e3:7.1f} ms")
print(f"oboro render    median {o['median']*1e3:7.1f} ms  min {o['min']*1e3:7.1f} ms")
print(f"ratio oboro / gdal_rasterize: median {o['median']/g['median']:.2f}  min {o['min']/g['min']:.2f}  (goal ≤ 0.5)")
PY
else
    : >"$tmp/gdal.ms"; : >"$tmp/oboro.ms"
    for ((i = 0; i < runs; i++)); do
        rm -f "$tmp/gdal.tif"
        s=$(date +%s%N); "${gdal[@]}"; e=$(date +%s%N)
        echo $(((e - s) / 1000)) >>"$tmp/gdal.ms"
        s=$(date +%s%N); env -u QT_QPA_PLATFORM "${ours[@]}" >/dev/null; e=$(date +%s%N)
        echo $(((e - s) / 1000)) >>"$tmp/oboro.ms"
    done
    python3 - "$tmp/gdal.ms" "$tmp/oboro.ms" <<'PY'
import statistics, sys
g = [int(x) / 1e3 for x in open(sys.argv[1])]
o = [int(x) / 1e3 for x in open(sys.argv[2])]
print(f"gdal_rasterize  median {statistics.median(g):7.1f} ms  min {min(g):7.1f} ms  ({len(g)} runs, date loop)")
print(f"oboro render    median {statistics.median(o):7.1f} ms  min {min(o):7.1f} ms")
print(f"ratio oboro / gdal_rasterize: median {statistics.median(o)/statistics.median(g):.2f}  min {min(o)/min(g):.2f}  (goal ≤ 0.5)")
PY
fi
