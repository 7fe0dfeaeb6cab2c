#!/usr/bin/env bash
# Builds the Debian package, unpacks it and checks that every file a desktop
# needs is there and valid. Usage: check_package.sh SOURCE WORK [BUILD]
# With BUILD, the package is made from that tree as it is built (the test
# run's own: its install rules are the release's, and nothing is compiled a
# second time); without it, from a Release build of its own in WORK.
set -euo pipefail
source_dir=$1
work=$2
build=${3:-$work/build}
root=$work/root
failures=0
check() { # description, command...
  local what=$1; shift
  if "$@" >/dev/null 2>"$work/err"; then echo "ok: $what"; else
    echo "FAILED: $what"; cat "$work/err"; failures=$((failures + 1)); fi
}

mkdir -p "$work"
if [ $# -lt 3 ]; then
  cmake -S "$source_dir" -B "$build" -DCMAKE_BUILD_TYPE=Release -DHERDCALC_TESTS=OFF \
    -DHERDCALC_BENCHMARKS=OFF >/dev/null
  cmake --build "$build" -j"$(nproc)" >/dev/null
fi
rm -f "$work"/herdcalc_*.deb
(cd "$build" && cpack -G DEB -B "$work" >/dev/null)
deb=$(ls "$work"/herdcalc_*_amd64.deb)
echo "package: $(basename "$deb"), $(du -k "$deb" | cut -f1) KiB, installed size $(dpkg-deb -f "$deb" Installed-Size) KiB"
rm -rf "$root"
dpkg-deb -x "$deb" "$root"

id=org.herdcalc.HerdCalc
for file in usr/bin/herdcalc usr/share/applications/$id.desktop usr/share/metainfo/$id.metainfo.xml \
    usr/share/icons/hicolor/scalable/apps/$id.svg usr/share/icons/hicolor/48x48/apps/$id.png \
    usr/share/icons/hicolor/128x128/apps/$id.png usr/share/icons/hicolor/256x256/apps/$id.png \
    usr/share/man/man1/herdcalc.1.gz usr/share/doc/herdcalc/copyright; do
  check "$file is in the package" test -s "$root/$file"
done
check "the program is executable" test -x "$root/usr/bin/herdcalc"
for size in 48 128 256; do
  # A PNG's width stands in bytes 16 to 19 of the file, big-endian.
  width=$(od -An -tu1 -j16 -N4 "$root/usr/share/icons/hicolor/${size}x${size}/apps/$id.png" |
          awk '{print $1*16777216 + $2*65536 + $3*256 + $4}')
  check "the ${size}x${size} icon is $size pixels wide" test "$width" = "$size"
done
check "desktop-file-validate" desktop-file-validate "$root/usr/share/applications/$id.desktop"
check "appstreamcli validate" appstreamcli validate --no-net "$root/usr/share/metainfo/$id.metainfo.xml"
man --warnings -l "$root/usr/share/man/man1/herdcalc.1.gz" 2>"$work/man-warnings" >/dev/null || true
check "the manual page renders without warnings" test ! -s "$work/man-warnings"
[ -s "$work/man-warnings" ] && cat "$work/man-warnings"
depends=$(dpkg-deb -f "$deb" Depends)
check "depends on fonts-liberation" grep -q "fonts-liberation" <<<"$depends"
check "depends on the Qt libraries it links (shlibdeps)" grep -q "libqt6widgets6" <<<"$depends"
check "the package version is the project's" grep -q "^$(dpkg-deb -f "$deb" Version)\$" \
  <<<"$(grep -oP 'project\(HerdCalc VERSION \K[0-9.]+' "$source_dir/CMakeLists.txt")"
echo "depends: $depends"
[ "$failures" -eq 0 ]
