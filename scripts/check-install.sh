#!/usr/bin/env bash
# Installs a build into a temporary prefix and checks what a desktop needs is all there and
# valid: the programs, the help file, the desktop entry, the icons, the metainfo, the manual
# pages; and that the program answers --version and --help without a display.
# Usage: check-install.sh BUILD_DIR VERSION
set -euo pipefail
build=$1
version=$2
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null

id=org.pennyhold.Inventory
expected=(
  bin/pnhold bin/pnhold-dbf share/pennyhold/PNHOLD.HLP
  "share/applications/$id.desktop" "share/metainfo/$id.metainfo.xml"
  "share/icons/hicolor/scalable/apps/$id.svg"
  share/man/man1/pnhold.1 share/man/man1/pnhold-dbf.1
)
for size in 16 32 48 64 128 256; do
  expected+=("share/icons/hicolor/${size}x${size}/apps/$id.png")
done
status=0
for file in "${expected[@]}"; do
  if [ ! -s "$prefix/$file" ]; then
    echo "missing from the install tree: $file" >&2
    status=1
  fi
done
for size in 16 32 48 64 128 256; do
  png="$prefix/share/icons/hicolor/${size}x${size}/apps/$id.png"
  # A PNG's width and height are the big-endian words at bytes 16 and 20.
  read -r width height < <(od -An -tu1 -j16 -N8 "$png" |
    awk '{print $1*16777216+$2*65536+$3*256+$4, $5*16777216+$6*65536+$7*256+$8}')
  if [ "$width" != "$size" ] || [ "$height" != "$size" ]; then
    echo "icon $size is ${width}x${height}" >&2
    status=1
  fi
done

desktop-file-validate "$prefix/share/applications/$id.desktop"
appstreamcli validate --no-net --pedantic "$prefix/share/metainfo/$id.metainfo.xml" >/dev/null
grep -q "<release version=\"$version\"" "$prefix/share/metainfo/$id.metainfo.xml" ||
  { echo "the metainfo does not name release $version" >&2; status=1; }

for page in pnhold.1 pnhold-dbf.1; do
  warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$prefix/share/man/man1/$page" 2>&1 >/dev/null || true)
  if [ -n "$warnings" ]; then
    echo "$page: $warnings" >&2
    status=1
  fi
done

# No display: these two must answer before any window system is started.
version_line=$(env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM= "$prefix/bin/pnhold" --version)
if [ "$version_line" != "pnhold (Pennyhold Inventory 97) $version" ]; then
  echo "pnhold --version printed: $version_line" >&2
  status=1
fi
env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM= "$prefix/bin/pnhold" --help | grep -q '^Usage: pnhold' ||
  { echo "pnhold --help printed no usage" >&2; status=1; }
if env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM= "$prefix/bin/pnhold" --no-such-option 2>/dev/null; then
  echo "pnhold took an unknown option" >&2
  status=1
elif [ $? -ne 2 ]; then
  echo "pnhold did not end an unknown option with status 2" >&2
  status=1
fi
"$prefix/bin/pnhold-dbf" --help | grep -q 'pnhold-dbf' ||
  { echo "pnhold-dbf --help printed no usage" >&2; status=1; }
exit $status
