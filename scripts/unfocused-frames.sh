#!/usr/bin/env bash
# Counts the frames the window draws while it has no focus: the game plays itself on a bare
# virtual X server, the keyboard focus is taken away after 12 s for 10 s, and the game's own log
# at quit says how many frames it drew under each frame cap. Fails when the unfocused 10 s drew
# more than 110 frames. Needs xvfb-run (xvfb, xauth) and python3; build the release preset first.
set -euo pipefail
cd "$(dirname "$0")/.."
bin=build/release/tidepool
data=$(mktemp -d)
log="$data/game.log"
trap 'rm -rf "$data"' EXIT
focus_py="$data/focus.py"
cat > "$focus_py" <<'PY'
# The keyboard focus to the root window ("root") or back to the window under the pointer.
import ctypes, sys
x11 = ctypes.cdll.LoadLibrary("libX11.so.6")
x11.XOpenDisplay.restype = ctypes.c_void_p
d = x11.XOpenDisplay(None)
x11.XDefaultRootWindow.restype = ctypes.c_ulong
x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
x11.XSetInputFocus.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_ulong]
x11.XSetInputFocus(d, x11.XDefaultRootWindow(d) if sys.argv[1] == "root" else 1, 0, 0)
x11.XFlush.argtypes = [ctypes.c_void_p]
x11.XFlush(d)
PY
xvfb-run -a -s "-screen 0 1280x1024x24" bash -c "
  $bin --autoplay --data-dir '$data/save' > '$log' 2>&1 & pid=\$!
  sleep 12; python3 '$focus_py' root; sleep 10; kill -TERM \$pid; wait \$pid" || true
grep "frames drawn" "$log"
frames=$(grep "unseen (10/s)" "$log" | sed -E 's/.*window: ([0-9]+) frames.*/\1/')
if [ -z "$frames" ] || [ "$frames" -gt 110 ]; then
  echo "unfocused for 10 s: ${frames:-no} frames drawn; expected at most 110" >&2
  exit 1
fi
echo "unfocused for 10 s: $frames frames drawn (at most 110)"
