#!/usr/bin/env bash
# check_package.sh BUILD_DIR CPACK VERSION LIBDIR [PACKAGES_DIR]: packs the build it is
# given, unpacks the packages into a scratch root and checks what a venue machine would
# get. With PACKAGES_DIR it checks the release packages there instead (scripts/package
# makes them), and lintian must find them hardened too.
set -euo pipefail
build=${1:?build folder}
cpack=${2:?cpack}
version=${3:?version}
libdir=${4:?library folder below the prefix}
release=${5:-}

scratch=$(mktemp -d "${TMPDIR:-/tmp}/tavolux-package.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# The test build carries sanitizers; its programs start only with these.
export ASAN_OPTIONS=detect_leaks=0 QT_QPA_PLATFORM=offscreen

if [ -n "$release" ]; then
  debs=("$release"/tavolux_"$version"_*.deb "$release"/libvx320-dev_"$version"_*.deb)
  for deb in "${debs[@]}"; do [ -f "$deb" ] || { echo "FAIL: no $deb (run scripts/package)"; exit 1; }; done
else
  (cd "$build" && "$cpack" -G DEB -B "$scratch/out" --config CPackConfig.cmake) >"$scratch/cpack.log" 2>&1 || {
    cat "$scratch/cpack.log"; exit 1; }
  debs=("$scratch"/out/*.deb)
fi
ls -l "${debs[@]}" | sed 's|.*/||'

root=$scratch/root
for deb in "${debs[@]}"; do dpkg-deb -x "$deb" "$root"; done
lib=$root/usr/$libdir

for f in usr/bin/tavolux usr/bin/lumaro usr/bin/vx320-monitor usr/bin/tavolux-demo-feed \
         usr/libexec/tavolux/demo-diving-feed usr/libexec/tavolux/demo-synchro-feed usr/libexec/tavolux/demo-trampoline-feed \
         usr/share/tavolux/demo/blank.gif usr/share/tavolux/demo/Countdown20.gif usr/share/man/man1/tavolux-demo-feed.1.gz \
         usr/$libdir/libvx320.so.$version usr/$libdir/libvx320.so \
         usr/include/vx320.h usr/$libdir/pkgconfig/vx320.pc usr/lib/udev/rules.d/70-vx320.rules \
         usr/share/tavolux/demo/Resolution.ini usr/share/tavolux/demo/lumaro/Main.txt \
         usr/share/man/man1/tavolux.1.gz usr/share/man/man1/lumaro.1.gz usr/share/man/man1/vx320-monitor.1.gz \
         usr/share/applications/org.tavolux.tavolux.desktop usr/share/applications/org.tavolux.lumaro.desktop \
         usr/share/metainfo/org.tavolux.tavolux.metainfo.xml usr/share/metainfo/org.tavolux.lumaro.metainfo.xml \
         usr/share/icons/hicolor/scalable/apps/tavolux.svg usr/share/icons/hicolor/48x48/apps/tavolux.png \
         usr/share/icons/hicolor/256x256/apps/lumaro.png usr/share/doc/tavolux/copyright; do
  [ -e "$root/$f" ] || fail "the packages do not install /$f"
done

# The library by its soname; no program or library looks into the build folder.
soname=$(objdump -p "$lib/libvx320.so.$version" | awk '$1 == "SONAME" {print $2}')
[ "$soname" = libvx320.so.0 ] || fail "libvx320's soname is '$soname', not libvx320.so.0"
[ "$(readlink "$lib/libvx320.so.0")" = "libvx320.so.$version" ] || fail "libvx320.so.0 does not name libvx320.so.$version"
for f in "$root"/usr/bin/* "$lib"/libvx320.so.*; do
  [ "$(head -c 4 "$f")" = $'\x7fELF' ] || continue  # the demo feed is a script
  if objdump -p "$f" | grep -E '^ *(RPATH|RUNPATH)'; then fail "$f keeps a library search path"; fi
done
grep -q 'uaccess' "$root/usr/lib/udev/rules.d/70-vx320.rules" || fail "the udev rule does not give uaccess"

# The development files: a program compiles and links against the unpacked ones.
pcdir=$lib/pkgconfig
[ "$(PKG_CONFIG_PATH=$pcdir pkg-config --modversion vx320)" = "$version" ] || fail "vx320.pc has the wrong version"
[ "$(PKG_CONFIG_PATH=$pcdir pkg-config --variable=prefix vx320)" = /usr ] || fail "vx320.pc does not name /usr"
printf '#include <vx320.h>\nint main(void) { VX310_dealloc(); return 0; }\n' >"$scratch/use.c"
# shellcheck disable=SC2046 # pkg-config's words are separate flags
cc "$scratch/use.c" -o "$scratch/use" $(PKG_CONFIG_PATH=$pcdir PKG_CONFIG_SYSROOT_DIR=$root pkg-config --cflags --libs vx320) \
  -Wl,--allow-shlib-undefined || fail "a program does not build against the installed vx320 files"

# The installed programs run from the unpacked root.
export LD_LIBRARY_PATH=$lib
for p in tavolux lumaro vx320-monitor; do
  out=$("$root/usr/bin/$p" --version) || fail "$p --version failed"
  case "$out" in *" $version") ;; *) fail "$p --version says '$out'" ;; esac
done
work=$scratch/demo
cp -r "$root/usr/share/tavolux/demo" "$work"
chmod -R u+w "$work"
"$root/usr/bin/tavolux" --headless --once --working-dir "$work" || fail "tavolux --headless --once on the demo failed"
[ -s "$work/Output/Standings.txt" ] || fail "the demo run wrote no Output/Standings.txt"

# A new user starts it from the menu with an empty home folder, sees the welcome
# window and tries the demo: live results follow, and the home folder itself
# stays empty (its own folder ~/Tavolux and the desktop's hidden folders aside).
home=$scratch/home
mkdir "$home"
dump=$scratch/new-user.json
(cd "$home" && HOME=$home XDG_CONFIG_HOME='' QT_QPA_PLATFORM=offscreen exec \
  "$root/usr/bin/tavolux" --from-menu --dump-screens "$dump" --click WelcomeTryDemo \
  >"$scratch/new-user.log" 2>&1) &
newuser=$!
# Live: the feed's first scores are on the spectator window (a total above zero).
live=""
for _ in $(seq 600); do
  if [ -f "$dump" ] && python3 - "$dump" <<'PY'
import json, re, sys
d = json.load(open(sys.argv[1]))
rows = json.dumps(d["TScreenForm"])
sys.exit(0 if "TWelcomeForm" in d and re.search(r'"[ ]*[1-9][0-9]*\.[0-9]{2,3}"', rows) else 1)
PY
  then live=yes; break; fi
  kill -0 "$newuser" 2>/dev/null || break
  sleep 0.2
done
kill -TERM "$newuser" 2>/dev/null || true
wait "$newuser" || true
[ -n "$live" ] || { cat "$scratch/new-user.log"; fail "a new user's demo from the menu shows no live results in $dump"; }
[ -f "$home/Tavolux/Resolution.ini" ] || fail "the menu start kept no settings in ~/Tavolux"
[ -f "$home/Tavolux/blank.gif" ] || fail "the demo brought no site files into ~/Tavolux"
stray=$(cd "$home" && ls -A | grep -vxE 'Tavolux|\.config|\.cache|\.local|\.dbus' || true)
[ -z "$stray" ] || fail "the menu start wrote into the home folder itself: $stray"
unset LD_LIBRARY_PATH

desktop-file-validate "$root"/usr/share/applications/*.desktop || fail "desktop-file-validate"
appstreamcli validate --no-net "$root"/usr/share/metainfo/*.xml || fail "appstreamcli validate"
# Errors fail; warnings and notes are printed for the reader.
lintian --fail-on error --display-info --tag-display-limit 0 "${debs[@]}" | tee "$scratch/lintian.log" ||
  fail "lintian reports errors"
if [ -n "$release" ] && grep -q 'hardening-' "$scratch/lintian.log"; then
  fail "lintian finds the release programs unhardened: $(grep -o 'hardening-[a-z-]*' "$scratch/lintian.log" | sort -u | xargs)"
fi

# The demo feed plays an event into a folder (a few writes are enough).
feed=$scratch/feed
mkdir "$feed"
timeout 5 "$root/usr/bin/tavolux-demo-feed" trampoline "$feed" 0.1 || true
[ -s "$feed/Standing.txt" ] || fail "tavolux-demo-feed wrote no Standing.txt"

[ "$failures" -eq 0 ] || { echo "$failures check(s) failed"; exit 1; }
echo "packages checked"
