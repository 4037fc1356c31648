#!/usr/bin/env bash
# Lists a built package and checks it holds what an installed program needs and depends on
# what it runs with. Usage: check-package.sh pennyhold_VERSION_ARCH.deb
set -euo pipefail
deb=$1
contents=$(dpkg-deb -c "$deb" | awk '{print $NF}')
echo "$contents"
status=0
id=org.pennyhold.Inventory
for file in ./usr/bin/pnhold ./usr/bin/pnhold-dbf ./usr/share/pennyhold/PNHOLD.HLP \
  "./usr/share/applications/$id.desktop" "./usr/share/metainfo/$id.metainfo.xml" \
  "./usr/share/icons/hicolor/scalable/apps/$id.svg" \
  "./usr/share/icons/hicolor/16x16/apps/$id.png" "./usr/share/icons/hicolor/256x256/apps/$id.png" \
  ./usr/share/man/man1/pnhold.1 ./usr/share/man/man1/pnhold-dbf.1; do
  grep -qx -- "$file" <<<"$contents" || { echo "missing from the package: $file" >&2; status=1; }
done
depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
for need in fonts-liberation libqt6widgets6 libqt6printsupport6; do
  grep -q "$need" <<<"$depends" || { echo "the package does not depend on $need" >&2; status=1; }
done
exit $status
