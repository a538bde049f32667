#!/usr/bin/env bash
# Runs the built game in a real window on a virtual X server and checks a
# screenshot taken while it runs: the placeholder of the scene after the
# startup scene (its grey label band) and the software cursor (its dark
# outline and white body) must both be on screen.
#   tests/e2e/window_screenshot.sh [BUILD_DIR]     (default: build)
# Needs Xvfb (scripts/deps installs it). Leaves the screenshot as
# BUILD_DIR/e2e/screenshot.xwd.
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${1:-build}
game=$PWD/$build/bin/morvel
[ -x "$game" ] || { echo "no game at $game: build first" >&2; exit 1; }
[ -f "$build/demo/interface.dat" ] || { echo "no demo content in $build/demo" >&2; exit 1; }

out=$PWD/$build/e2e
rm -rf "$out"; mkdir -p "$out/fb"
work=$(mktemp -d /tmp/morvel-xvfb-XXXXXX)
cp -r "$build/demo/." "$work/"

display=:$((90 + RANDOM % 100))
Xvfb "$display" -screen 0 1024x768x24 -fbdir "$out/fb" -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
game_pid=
cleanup() {
  [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null || true
  kill "$xvfb" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X${display#:}" ] && break; sleep 0.1; done

# 150 frames are five seconds: the shot is taken in the middle of the run.
(cd "$work" && DISPLAY=$display MORVEL_PLATFORM=sdl MORVEL_FRAMES=150 SDL_AUDIODRIVER=dummy exec "$game") &
game_pid=$!
sleep 3
cp "$out/fb/Xvfb_screen0" "$out/screenshot.xwd"
wait "$game_pid"; status=$?
game_pid=
[ "$status" -eq 0 ] || { echo "the game ended with status $status" >&2; exit 1; }
[ -f "$work/save/morvel.sav" ] || { echo "the game wrote no system data" >&2; exit 1; }

python3 - "$out/screenshot.xwd" <<'EOF'
import struct, sys
data = open(sys.argv[1], 'rb').read()
h = struct.unpack('>25I', data[:100])
header_size, width, height = h[0], h[4], h[5]
bits_per_pixel, bytes_per_line, ncolors = h[11], h[12], h[19]
assert bits_per_pixel == 32, f"unexpected screenshot depth {bits_per_pixel}"
pixels = data[header_size + 12 * ncolors:]

def rgb(x, y):
    o = y * bytes_per_line + 4 * x
    b, g, r = pixels[o], pixels[o + 1], pixels[o + 2]
    return r, g, b

def near(c, value, slack=10):
    return all(abs(v - value) <= slack for v in c)

band = outline = white_next_to_outline = 0
for y in range(height):
    for x in range(width - 1):
        c = rgb(x, y)
        if near(c, 0x40):
            band += 1
        elif near(c, 0x20, 6):
            outline += 1
            if near(rgb(x + 1, y), 0xFF, 8):
                white_next_to_outline += 1
print(f"label band pixels {band}, cursor outline pixels {outline}, outline-to-white edges {white_next_to_outline}")
assert band > 2000, "the placeholder scene's label is not on screen"
assert outline > 20 and white_next_to_outline > 5, "the software cursor is not on screen"
print("window screenshot: placeholder and cursor shown")
EOF
