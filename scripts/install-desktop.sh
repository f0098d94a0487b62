#!/usr/bin/env bash
# Adds an installed Kovan Tavi folder to the desktop menu of the current user:
#   bash scripts/install-desktop.sh PREFIX            (PREFIX as given to cmake --install)
#   bash scripts/install-desktop.sh --remove          takes the menu entry and icon away again
# The entry is the folder's own org.kovantavi.KovanTavi.desktop, whose Exec line already names
# the installed program; only its icon is looked up by name from the icon theme here.
set -euo pipefail

id=org.kovantavi.KovanTavi
data="${XDG_DATA_HOME:-$HOME/.local/share}"
apps="$data/applications"
icons="$data/icons/hicolor/scalable/apps"

refresh() {
    if command -v update-desktop-database >/dev/null 2>&1; then
        update-desktop-database -q "$apps" || true
    fi
    touch "$data/icons/hicolor" 2>/dev/null || true  # icon caches notice the change
}

if [ $# -ne 1 ]; then
    echo "usage: $0 PREFIX | --remove" >&2
    exit 2
fi

if [ "$1" = "--remove" ]; then
    rm -f "$apps/$id.desktop" "$icons/kovan-tavi.svg"
    refresh
    echo "Removed $apps/$id.desktop and $icons/kovan-tavi.svg"
    exit 0
fi

if [ ! -d "$1" ]; then
    echo "$0: no folder $1 (install first: cmake --install BUILD --prefix $1)" >&2
    exit 1
fi
prefix="$(cd "$1" && pwd -P)"
for f in kovan-tavi kovan-tavi.svg "$id.desktop"; do
    if [ ! -e "$prefix/$f" ]; then
        echo "$0: $prefix/$f is missing (install first: cmake --install BUILD --prefix $prefix)" >&2
        exit 1
    fi
done

mkdir -p "$apps" "$icons"
install -m 644 "$prefix/kovan-tavi.svg" "$icons/kovan-tavi.svg"
tmp="$(mktemp --suffix=.desktop "$apps/.$id.XXXXXX")"
trap 'rm -f "$tmp"' EXIT
sed 's|^Icon=.*$|Icon=kovan-tavi|' "$prefix/$id.desktop" >"$tmp"
if command -v desktop-file-validate >/dev/null 2>&1; then
    desktop-file-validate "$tmp"
fi
chmod 644 "$tmp"
mv -f "$tmp" "$apps/$id.desktop"
trap - EXIT
refresh
echo "Installed $apps/$id.desktop and $icons/kovan-tavi.svg"
