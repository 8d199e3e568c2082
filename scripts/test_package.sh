#!/usr/bin/env bash
# Builds the Debian package from a finished build, checks it (its fields, its files, lintian,
# the desktop entry, AppStream metainfo and MIME type it installs), unpacks it into a throw-away
# folder and starts the program from there under a virtual display: it must answer --version,
# open its window with the WM_CLASS its desktop entry names, and end with status 0 on SIGTERM.
# Usage: scripts/test_package.sh [build folder]
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(realpath "${1:-build}")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() {
  echo "package: $*" >&2
  exit 1
}

app_id=$(grep -o 'kAppId = "[^"]*"' "$build/generated/vellix/app_id.hpp" | cut -d'"' -f2)
version=$(grep -o 'kVersion = "[^"]*"' "$build/generated/vellix/version.hpp" | cut -d'"' -f2)

(cd "$build" && cpack -G DEB -B "$work/out" >/dev/null)
deb=$(echo "$work"/out/*.deb)
[[ -f $deb ]] || fail "cpack made no .deb"

# The fields: Depends comes from dpkg-shlibdeps, so it names the libraries the program links.
field() { dpkg-deb -f "$deb" "$1"; }
[[ $(field Package) == vellix ]] || fail "Package is $(field Package)"
[[ $(field Version) == "$version" ]] || fail "Version is $(field Version), not $version"
[[ $(field Section) == editors ]] || fail "Section is $(field Section)"
[[ -n $(field Maintainer) ]] || fail "no Maintainer"
[[ -n $(field Description) ]] || fail "no Description"
depends=$(field Depends)
for library in libc6 libgtk-3-0 libwebkit2gtk-4.1-0 libsqlite3-0 libbrotli1; do
  [[ $depends == *"$library "* || $depends == *"$library," || $depends == *"$library" ]] ||
    fail "Depends lacks $library: $depends"
done

# The files.
contents=$(dpkg-deb -c "$deb" | awk '{print $NF}' | sed 's|^\./|/|')
expected=(
  /usr/bin/vellix
  "/usr/share/applications/$app_id.desktop"
  "/usr/share/metainfo/$app_id.metainfo.xml"
  "/usr/share/mime/packages/$app_id.xml"
  "/usr/share/icons/hicolor/scalable/apps/$app_id.svg"
  /usr/share/man/man1/vellix.1.gz
  /usr/share/doc/vellix/copyright
  /usr/share/doc/vellix/changelog.gz
)
for size in 16 24 32 48 64 128 256; do
  expected+=("/usr/share/icons/hicolor/${size}x${size}/apps/$app_id.png")
done
for path in "${expected[@]}"; do
  grep -qxF "$path" <<<"$contents" || fail "the package lacks $path"
done

# lintian: an error fails; warnings are shown (see README, Install, for the overrides).
if command -v lintian >/dev/null; then
  lintian --fail-on error --tag-display-limit 0 "$deb" || fail "lintian found errors"
else
  echo "package: lintian is not installed; skipped" >&2
fi

root=$work/root
dpkg -x "$deb" "$root"
desktop-file-validate "$root/usr/share/applications/$app_id.desktop" || fail "desktop entry"
appstreamcli validate --no-net --explain "$root/usr/share/metainfo/$app_id.metainfo.xml" ||
  fail "AppStream metainfo"
# The MIME type as shared-mime-info reads it: a *.vellix file is application/x-vellix.
mkdir -p "$work/mime/packages"
cp "$root/usr/share/mime/packages/$app_id.xml" "$work/mime/packages/"
# Its output is shown on a failure only: it always notes that the folder is not a system one.
mime_said=$(update-mime-database "$work/mime" 2>&1) || fail "update-mime-database: $mime_said"
grep -qx '50:application/x-vellix:\*\.vellix' "$work/mime/globs2" || fail "MIME glob"
for size in 16 24 32 48 64 128 256; do
  file "$root/usr/share/icons/hicolor/${size}x${size}/apps/$app_id.png" |
    grep -q "PNG image data, $size x $size," || fail "the ${size}px icon is not ${size} x ${size}"
done

# The installed program.
program=$root/usr/bin/vellix
[[ $("$program" --version) == "Vellix $version" ]] || fail "--version: $("$program" --version)"
"$program" --help | grep -q '^Usage: vellix' || fail "--help"
wm_class=$(sed -n 's/^StartupWMClass=//p' "$root/usr/share/applications/$app_id.desktop")
mkdir -p "$work/data" "$work/cache"
XDG_DATA_HOME=$work/data XDG_CACHE_HOME=$work/cache timeout 120 xvfb-run -a \
  scripts/run_installed.sh "$program" "$wm_class" || fail "the installed program did not run"
echo "package: $(basename "$deb") is well-formed, installs and runs"
