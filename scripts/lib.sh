# Shared by the scripts: where things are built, a private X display, and a
# Wine prefix of the project's own inside the build tree.
# shellcheck shell=bash

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build="$root/build"
bin="$build/win/bin"
# The project's version, written once in CMakeLists.txt.
version=$(sed -n 's/^project(opalune VERSION \([0-9.]*\).*/\1/p' "$root/CMakeLists.txt")
package_name="opalune-$version-win64"
# The project's home page; its releases are at $home/releases (the package
# manifests' addresses). Set OPALUNE_HOME to publish from elsewhere.
home=${OPALUNE_HOME:-https://github.com/opalune/opalune}

# Starts Xvfb on a display number it picks itself (-displayfd: no other
# script can take the same number in between) and exports DISPLAY; the
# server is stopped by stop_display.
start_private_display() {
  local fifo number
  fifo=$(mktemp -u /tmp/opalune-display.XXXXXX)
  mkfifo "$fifo"
  Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3>"$fifo" >/dev/null 2>&1 &
  xvfb_pid=$!
  number=$(timeout 20 head -n 1 "$fifo" || true)
  rm -f "$fifo"
  if [[ -z $number ]]; then
    echo "no X display could be started" >&2
    kill "$xvfb_pid" 2>/dev/null
    return 1
  fi
  export DISPLAY=":$number"
}

stop_display() {
  [[ -n ${xvfb_pid:-} ]] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
  xvfb_pid=
}

# Wine turns a Unix argument into UTF-16 by the locale's character set:
# under a non-UTF-8 locale every character outside ASCII is lost before the
# program sees it.
export LC_ALL=C.UTF-8

# One step of making a prefix; when it fails, what it printed goes to the
# error output, so that a run that could not start says why.
prefix_step() {
  local output status
  output=$("$@" 2>&1)
  status=$?
  if ((status != 0)); then
    echo "making the Wine prefix: '$*' failed with $status:" >&2
    printf '%s\n' "$output" >&2
  fi
  return $status
}

# Uses (and, unless it was made whole before, makes anew) the Wine prefix
# build/wine-NAME. With "private", the prefix is for a private display
# without a window manager: Wine then manages and draws its windows itself,
# instead of waiting for a window manager that never answers each time a
# window is hidden. A third argument sets the screen's resolution in dots
# per inch (default 96). The last step of making a prefix writes a marker
# with its settings; a prefix without it, or made with other settings, is
# a stub of a run that stopped half-way, and is made again.
use_wine_prefix() {
  export WINEPREFIX="$build/wine-$1"
  export WINEDEBUG=-all
  export WINEDLLOVERRIDES="mscoree,mshtml="
  export WINEARCH=win64
  # The recipe's number changes whenever what it makes does.
  local made="$WINEPREFIX/.opalune-prefix" wanted="recipe 2, ${2:-shared}, ${3:-96} dpi"
  if [[ -f $made && $(<"$made") == "$wanted" ]]; then
    # A prefix used again is as good as a new one: what earlier runs left
    # in it (scratch folders, which a killed run cannot remove, the sign-in
    # shortcut) goes first.
    rm -rf "$WINEPREFIX"/drive_c/users/*/Temp/opalune-* \
      "$WINEPREFIX"/drive_c/users/*/AppData/Roaming/Microsoft/Windows/Start\ Menu/Programs/Start[Uu]p/Opalune\ monitor.lnk
    return 0
  fi
  echo "making the Wine prefix $WINEPREFIX ($wanted), some 20 s"
  heartbeat_start "making the Wine prefix"
  local status=0
  make_wine_prefix "$made" "$wanted" "$@" || status=$?
  heartbeat_stop
  return $status
}

# Says every 10 s that a long step is still under way, until heartbeat_stop,
# so that a run in a terminal is never silent for long.
heartbeat_start() {
  local what=$1
  (
    local seconds=0
    while sleep 10; do
      seconds=$((seconds + 10))
      echo "  ... $what: $seconds s"
    done
  ) &
  heartbeat_pid=$!
}

heartbeat_stop() {
  if [[ -n ${heartbeat_pid:-} ]]; then
    kill "$heartbeat_pid" 2>/dev/null || true
    wait "$heartbeat_pid" 2>/dev/null || true
  fi
  heartbeat_pid=
  return 0
}

# Passes its input through line by line and, when no line has come for 10 s,
# says what is still under way (the last line it passed), so that a long
# step is never silent. A Wine program whose output runs through it writes
# to a pipe, not to a terminal: Wine's console in a terminal wraps every
# character in escape codes, and under two writing threads it has stopped
# passing output on altogether.
follow_output() {
  local line last="" quiet=0
  while true; do
    if IFS= read -r -t 10 line; then
      line=${line%$'\r'}
      printf '%s\n' "$line"
      last=$line
      quiet=0
    elif (($? > 128)); then
      quiet=$((quiet + 10))
      printf '  ... %s s since: %s\n' "$quiet" "${last:0:100}"
    else
      [[ -n $line ]] && printf '%s\n' "${line%$'\r'}"
      return 0
    fi
  done
}

# The making of a prefix, for use_wine_prefix: MARKER WANTED NAME [private] [DPI].
make_wine_prefix() {
  local made=$1 wanted=$2
  shift 2
  rm -rf "$WINEPREFIX"
  mkdir -p "$WINEPREFIX"
  prefix_step wineboot -i || return 1
  # Debian's Wine does not look for the fonts of fonts-wine by itself;
  # in the prefix's font folder they give "MS Sans Serif" its own metrics
  # and the caption buttons their Marlett glyphs.
  cp /usr/share/wine/fonts/* "$WINEPREFIX/drive_c/windows/Fonts/" 2>/dev/null || true
  # Chinese, Japanese and Korean text is drawn from WenQuanYi's font: Wine
  # links the interface faces to the fonts Windows has for those scripts,
  # and here those names lead to WenQuanYi, so that a title in those
  # scripts shows its characters instead of boxes.
  local cjk=/usr/share/fonts/truetype/wqy/wqy-microhei.ttc face line lines=(REGEDIT4)
  if [[ -f $cjk ]]; then
    cp "$cjk" "$WINEPREFIX/drive_c/windows/Fonts/"
    lines+=('[HKEY_CURRENT_USER\Software\Wine\Fonts\Replacements]')
    for face in "MS UI Gothic" "SimSun" "PMingLiU" "Gulim" "Microsoft YaHei UI" "Microsoft JhengHei UI" "Malgun Gothic"; do
      lines+=("\"$face\"=\"WenQuanYi Micro Hei\"")
    done
  fi
  if [[ ${2:-} == private ]]; then
    lines+=('[HKEY_CURRENT_USER\Software\Wine\X11 Driver]' '"Managed"="N"' '"Decorated"="N"')
  fi
  if [[ -n ${3:-} ]]; then
    lines+=('[HKEY_CURRENT_USER\Control Panel\Desktop]' "\"LogPixels\"=dword:$(printf %08x "$3")")
  fi
  # The settings go in at once, from one file, with the server that
  # wineboot started gone first: one server reads them and saves them.
  local settings="$WINEPREFIX/drive_c/opalune-settings.reg"
  printf '%s\n' "${lines[@]}" >"$settings"
  wineserver -w
  prefix_step wine reg import "$(winpath "$settings")" || return 1
  wineserver -w
  rm -f "$settings"
  # What the server saved is what the next run finds: a setting missing
  # from it would make every run on the prefix wrong, not fail.
  for line in "${lines[@]:1}"; do
    [[ $line == \[* ]] && continue
    if ! grep -qxF "$line" "$WINEPREFIX/user.reg"; then
      echo "making the Wine prefix: the registry did not keep $line" >&2
      return 1
    fi
  done
  echo "$wanted" >"$made"
}

stop_wine() {
  [[ -n ${WINEPREFIX:-} ]] && wineserver -k 2>/dev/null
  return 0
}

# A Windows path for a file of ours, as Wine maps the root to Z:.
winpath() {
  printf 'Z:%s' "${1//\//\\}"
}
