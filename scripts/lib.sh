# Shared by the scripts: where things are built, a private X display, and a
# Wine prefix of the project's own inside the build tree.
# shellcheck shell=bash

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build="$root/build"
bin="$build/win/bin"
# The project's version, written once in CMakeLists.txt.
version=$(sed -n 's/^project(opalune VERSION \([0-9.]*\).*/\1/p' "$root/CMakeLists.txt")
package_name="opalune-$version-win64"

# Starts Xvfb on a free display number and exports DISPLAY; the server is
# stopped by stop_display.
start_private_display() {
  local n
  for n in $(seq 91 160); do
    [[ -e /tmp/.X11-unix/X$n || -e /tmp/.X$n-lock ]] && continue
    Xvfb ":$n" -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 &
    xvfb_pid=$!
    export DISPLAY=":$n"
    local i
    for i in $(seq 1 100); do
      xdpyinfo >/dev/null 2>&1 && return 0
      kill -0 "$xvfb_pid" 2>/dev/null || break
      sleep 0.1
    done
  done
  echo "no X display could be started" >&2
  return 1
}

stop_display() {
  [[ -n ${xvfb_pid:-} ]] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
  xvfb_pid=
}

# Uses (and on first use creates) the Wine prefix build/wine-NAME. With
# "private", the prefix is for a private display without a window manager:
# Wine then manages and draws its windows itself, instead of waiting for a
# window manager that never answers each time a window is hidden. A third
# argument sets the screen's resolution in dots per inch (default 96).
use_wine_prefix() {
  export WINEPREFIX="$build/wine-$1"
  export WINEDEBUG=-all
  export WINEDLLOVERRIDES="mscoree,mshtml="
  export WINEARCH=win64
  if [[ ! -f $WINEPREFIX/system.reg ]]; then
    mkdir -p "$WINEPREFIX"
    wineboot -i >/dev/null 2>&1
    # Debian's Wine does not look for the fonts of fonts-wine by itself;
    # in the prefix's font folder they give "MS Sans Serif" its own metrics
    # and the caption buttons their Marlett glyphs.
    cp /usr/share/wine/fonts/* "$WINEPREFIX/drive_c/windows/Fonts/" 2>/dev/null || true
    if [[ ${2:-} == private ]]; then
      wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1
      wine reg add 'HKCU\Software\Wine\X11 Driver' /v Decorated /d N /f >/dev/null 2>&1
    fi
    if [[ -n ${3:-} ]]; then
      wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$3" /f >/dev/null 2>&1
    fi
    wineserver -w
  fi
}

stop_wine() {
  [[ -n ${WINEPREFIX:-} ]] && wineserver -k 2>/dev/null
  return 0
}

# A Windows path for a file of ours, as Wine maps the root to Z:.
winpath() {
  printf 'Z:%s' "${1//\//\\}"
}
