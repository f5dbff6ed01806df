# Sourced: the environment every Wine run of the build and the tests uses.
# $1 is the state folder (one per build directory and locale); it holds the
# private WINEARCH=win32 prefix and the HOME that the prefix's desktop links
# to. The locale, which sets Windows' code page, is zh_CN.UTF-8 (code page
# 936) unless RADIO_LOCALE names another; a state folder keeps the locale it
# was first used with.
radio_state=$(realpath -m "${1:?state folder}")
mkdir -p "$radio_state/home"
if [ -n "${RADIO_LOCALE:-}" ] && [ ! -f "$radio_state/locale" ]; then
  echo "$RADIO_LOCALE" >"$radio_state/locale"
fi
radio_locale=zh_CN.UTF-8
[ -f "$radio_state/locale" ] && radio_locale=$(cat "$radio_state/locale")
export WINEPREFIX="$radio_state/prefix"
export HOME="$radio_state/home"
export WINEARCH=win32
export WINEDEBUG=-all
# No Mono dialog; no Linux .desktop files made from links on the desktop.
export WINEDLLOVERRIDES="mscoree=;winemenubuilder.exe=d${RADIO_EXTRA_DLLOVERRIDES:+;$RADIO_EXTRA_DLLOVERRIDES}"
# The locale must be one the system has (scripts/setup.sh makes them); a new
# process is asked. This shell does not use it, its Wine programs do, and it
# may have read the system's locales before setup added this one: told to
# use it, it would warn that it cannot, wrongly.
if ! locale -a 2>/dev/null | grep -qix "${radio_locale/UTF-8/utf8}"; then
  echo "wine-env: the locale $radio_locale is missing; scripts/setup.sh makes it" >&2
  return 1
fi
export LC_ALL=$radio_locale 2>/dev/null
unset http_proxy https_proxy HTTP_PROXY HTTPS_PROXY no_proxy NO_PROXY 2>/dev/null || true
[ -n "${RADIO_HTTP_PROXY:-}" ] && export http_proxy="$RADIO_HTTP_PROXY"

if [ ! -f "$WINEPREFIX/.radio-ready" ]; then
  (
    flock 9
    if [ ! -f "$WINEPREFIX/.radio-ready" ]; then
      rm -rf "$WINEPREFIX"
      wineboot -i >/dev/null 2>&1
      wineserver -w
      touch "$WINEPREFIX/.radio-ready"
    fi
  ) 9>"$radio_state/.lock"
fi
