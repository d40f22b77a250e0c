#!/usr/bin/env bash
# check_install.sh BUILD_DIR APP_ID: installs the build into a temporary prefix and checks the tree
# as a desktop and a player meet it: the two programs alone in bin, the desktop entry and AppStream
# data valid, the icons in place, and the installed game started from another folder (without a
# display) finding its resources there.
set -euo pipefail
build=$1
id=$2
tmp=$(mktemp -d)
game=
cleanup() {
  [ -z "$game" ] || kill "$game" 2>/dev/null || true
  rm -rf "$tmp"
}
trap cleanup EXIT
fail() {
  echo "FAIL: $*" >&2
  exit 1
}

prefix=$tmp/prefix
cmake --install "$build" --prefix "$prefix" >/dev/null
prefix=$(realpath "$prefix")

programs=$(cd "$prefix/bin" && echo *)
[ "$programs" = "tallowen tallowen-server" ] || fail "bin holds '$programs'"

desktop=$prefix/share/applications/$id.desktop
metainfo=$prefix/share/metainfo/$id.metainfo.xml
report=$(desktop-file-validate "$desktop" 2>&1) || fail "desktop entry: $report"
[ -z "$report" ] || fail "desktop entry: $report"
report=$(appstreamcli validate --no-net --pedantic "$metainfo" 2>&1) || fail "AppStream: $report"
! grep -E '^[EWIP]: ' <<<"$report" || fail "AppStream: $report"

icons=$prefix/share/icons/hicolor
[ -s "$icons/scalable/apps/$id.svg" ] || fail "no scalable icon"
for size in 16 24 32 48 64 128 256 512; do
  [ -s "$icons/${size}x$size/apps/$id.png" ] || fail "no $size-pixel icon"
done
grep -qx "Icon=$id" "$desktop" || fail "the desktop entry names another icon"

# The fonts that the resources carry come with their licences, and nothing but game files does.
for font in fonts-roboto-slab fonts-inter fonts-material-design-icons-iconfont; do
  [ -s "$prefix/share/doc/tallowen/fonts/$font.copyright" ] || fail "no licence of $font"
done
stray=$(find "$prefix/share" -name CMakeLists.txt)
[ -z "$stray" ] || fail "build files installed: $stray"

# The newest release in the AppStream data is the version that the program reports.
release=$(grep -o '<release version="[^"]*"' "$metainfo" | head -n 1 | cut -d '"' -f 2)
version=$("$prefix/bin/tallowen" --version)
[ "$version" = "tallowen $release" ] || fail "'$version' but the newest release is $release"
"$prefix/bin/tallowen-server" --help >/dev/null || fail "tallowen-server --help"

# The game runs a few frames from an unrelated folder, then quits on SIGTERM as on a closed window.
mkdir "$tmp/elsewhere"
log=$tmp/game.log
(cd "$tmp/elsewhere" && exec env -u TALLOWEN_RESOURCES SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy \
  "$prefix/bin/tallowen" --data-dir "$tmp/data" 2>"$log") &
game=$!
for _ in $(seq 100); do
  grep -q "resources in" "$log" 2>/dev/null && break
  kill -0 "$game" 2>/dev/null || break
  sleep 0.1
done
sleep 2
kill -TERM "$game" 2>/dev/null || fail "the game stopped by itself: $(cat "$log")"
status=0
wait "$game" || status=$?
game=
[ "$status" -eq 0 ] || fail "the game exited with $status: $(cat "$log")"
grep -q "resources in $prefix/share/tallowen/resources" "$log" || fail "resources: $(cat "$log")"
grep -Eq "quit after drawing [1-9][0-9]* frames" "$log" || fail "no frame drawn: $(cat "$log")"
! grep -i "missing" "$log" || fail "the installed game misses files"
echo "The install tree is complete"
