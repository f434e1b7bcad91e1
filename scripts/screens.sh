#!/usr/bin/env bash
# The screenshot set: Sunny Bay at fixed moments of the seed-1 autoplay, in portrait (540x960) and
# landscape (1280x720), so a change to the look can be seen side by side with the one before.
#   scripts/screens.sh [DIR]      (default build/screens; the PNGs are not committed)
# Each moment is a fresh headless run of the release build to a frame count; the world-complete
# moment continues from a save of a 15-minute autoplay. Every picture is checked: at least 200
# distinct colours, and no tile of the 3-D view left wholly at the camera's clear colour.
set -euo pipefail
cd "$(dirname "$0")/.."
out="${1:-build/screens}"
bin="build/release/tidepool"
[ -x "$bin" ] || { echo "screens: build the release preset first ($bin is missing)" >&2; exit 2; }
mkdir -p "$out"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
run=()
command -v xvfb-run >/dev/null && [ -z "${DISPLAY:-}" ] && run=(xvfb-run -a)

# name:frames — the frame counts land on these moments of the seed-1 autoplay
moments=(first_view:900 a_catch:1800 full_bag:2700 till_at_work:3600)
sizes=(portrait:540x960 landscape:1280x720)

shot() {  # shot NAME FRAMES SIZE DATA_DIR
  "${run[@]}" "$bin" --headless --autoplay --seed 1 --frames "$2" --window "$3" --data-dir "$4" \
    --screenshot "$out/$1.png" >"$work/$1.log" 2>&1 || { echo "screens: $1 failed, see its log:" >&2; cat "$work/$1.log" >&2; exit 1; }
}

for m in "${moments[@]}"; do
  for s in "${sizes[@]}"; do
    d="$work/${m%%:*}_${s%%:*}"; mkdir -p "$d"
    shot "${m%%:*}_${s%%:*}" "${m##*:}" "${s##*:}" "$d"
  done
done
# world complete: a 15-minute autoplay, then a short resumed run from its save
"$bin" --headless --autoplay --seed 1 --frames 54000 --data-dir "$work/complete" >"$work/complete.log" 2>&1
for s in "${sizes[@]}"; do
  d="$work/complete_${s%%:*}"; cp -r "$work/complete" "$d"
  shot "world_complete_${s%%:*}" 900 "${s##*:}" "$d"
done

python3 - "$out" <<'PY'
import struct, sys, zlib, pathlib
CLEAR = (0x8F, 0xD8, 0xF2)  # Sunny Bay's camera clear colour

def read_png(path):
    data = path.read_bytes()
    pos, idat, w = 8, b"", 0
    while pos < len(data):
        n, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + n]
        if kind == b"IHDR":
            w, h, depth, ctype = struct.unpack(">IIBB", body[:10])
            bpp = {2: 3, 6: 4}[ctype]
        elif kind == b"IDAT":
            idat += body
        pos += 12 + n
    raw, stride, rows, prev = zlib.decompress(idat), w * bpp, [], bytearray(w * bpp)
    for y in range(h):
        f, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - bpp] if i >= bpp else 0
            b, c = prev[i], prev[i - bpp] if i >= bpp else 0
            if f == 1: line[i] = (line[i] + a) & 255
            elif f == 2: line[i] = (line[i] + b) & 255
            elif f == 3: line[i] = (line[i] + (a + b) // 2) & 255
            elif f == 4:
                p = a + b - c; pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(bytes(line)); prev = line
    return w, h, bpp, rows

bad = 0
for png in sorted(pathlib.Path(sys.argv[1]).glob("*.png")):
    w, h, bpp, rows = read_png(png)
    colours = {r[i:i + 3] for r in rows[::2] for i in range(0, w * bpp, bpp * 2)}
    # the 3-D view below the HUD's top strip: 8 x 8 tiles, none wholly the clear colour
    clear_tiles = 0
    top = h // 5
    for ty in range(8):
        for tx in range(8):
            y0, x0 = top + ty * (h - top) // 8, tx * w // 8
            ys, xs = range(y0, y0 + (h - top) // 8, 4), range(x0, x0 + w // 8, 4)
            if all(tuple(rows[y][x * bpp:x * bpp + 3]) == CLEAR for y in ys for x in xs): clear_tiles += 1
    ok = len(colours) >= 200 and clear_tiles == 0
    bad += not ok
    print(f"{'ok ' if ok else 'BAD'} {png.name}: {len(colours)} colours, {clear_tiles} tiles of bare clear colour")
sys.exit(1 if bad else 0)
PY
echo "screens: $(ls "$out"/*.png | wc -l) pictures in $out"
