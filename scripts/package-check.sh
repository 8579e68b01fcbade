#!/usr/bin/env bash
# Builds the Debian package of a build folder with CPack, unpacks it into a scratch root
# and checks what a user and a packager meet: the dependencies, `oboro --version`, a
# headless render from the installed tree, the desktop entry, the AppStream metadata,
# the icons, the manual page and the licences.
#   scripts/package-check.sh BUILD_DIR
set -euo pipefail
build=$(cd "$1" && pwd)
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
fail() { echo "package-check: $*" >&2; exit 1; }

(cd "$build" && cpack -G DEB -B "$root/pkg" >"$root/cpack.log" 2>&1) || { cat "$root/cpack.log" >&2; fail "cpack failed"; }
deb=$(ls "$root"/pkg/*.deb)
depends=$(dpkg-deb -f "$deb" Depends)
for need in libqt6widgets6 libpng16-16 libjpeg62-turbo fonts-ipafont-gothic qt6-translations-l10n; do
  [[ "$depends" == *"$need"* ]] || fail "Depends lacks $need: $depends"
done
for unwanted in gdal libgtest; do
  [[ "$depends" != *"$unwanted"* ]] || fail "Depends names $unwanted: $depends"
done

dpkg -x "$deb" "$root/inst"
usr="$root/inst/usr"
# One version number: the package's, the program's, the manual's and the metadata's.
v=$(dpkg-deb -f "$deb" Version)
version=$("$usr/bin/oboro" --version)
[[ "$version" == "Oboro $v "* ]] || fail "version differs: $version"
grep -q "\"Oboro $v\"" "$usr/share/man/man1/oboro.1" || fail "the manual page is not of version $v"
grep -q "<release version=\"$v\"" "$usr/share/metainfo/local.oboro.Oboro.metainfo.xml" || fail "no release $v in the metadata"

QT_QPA_PLATFORM=offscreen "$usr/bin/oboro" render --areas 13 --folder "$usr/share/oboro" --out "$root/map.png"
python3 - "$root/map.png" <<'PY' || fail "the rendered map is not a 600 x 600 PNG"
import struct, sys
data = open(sys.argv[1], "rb").read(24)
assert data[:8] == b"\x89PNG\r\n\x1a\n" and struct.unpack(">II", data[16:24]) == (600, 600)
PY

desktop-file-validate "$usr/share/applications/oboro.desktop"
appstreamcli validate --no-net "$usr/share/metainfo/local.oboro.Oboro.metainfo.xml" >/dev/null
for f in share/icons/hicolor/scalable/apps/oboro.svg share/icons/hicolor/48x48/apps/oboro.png \
         share/icons/hicolor/256x256/apps/oboro.png share/man/man1/oboro.1 share/oboro/Help/readme.htm \
         share/oboro/mapdata/13.MAP share/oboro/mark share/doc/oboro/LICENSE share/doc/oboro/map-data.md; do
  [ -e "$usr/$f" ] || fail "not installed: /usr/$f"
done
echo "package-check: $(basename "$deb") is sound"
