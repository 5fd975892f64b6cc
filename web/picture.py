#!/usr/bin/env python3
"""Makes one picture of the page from its SVG: rasterised at the page's zoom, encoded as WebP
(lossy, or losslessly from a palette-quantised copy, whichever is smaller; alpha always exact),
and measured from the decoded WebP: its size, whether it is opaque, the part that can show
and, for larger pictures, which CELL x CELL cells can show.

  picture.py SVG ZOOM OUT.webp OUT.txt NAME

OUT.txt is one line: NAME WIDTH HEIGHT ZOOM OPAQUE X0 Y0 X1 Y1 CELL CELLSX CELLSY CELLS
(X0..Y1 the pixel box that can show, widened by one pixel for the filtering at its edge, 0 0 0 0
for a picture with nothing to show; CELLS the cells row by row as hex digits of 4 cells, or "-").
"""
import os
import subprocess
import sys
import tempfile

CELL = 16          # cells of this many pixels, on pictures at least MIN_CELLED on both sides
MIN_CELLED = 64
LOSSY_QUALITY = 85


def run(*args):
    subprocess.run(args, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def read_pam(path):
    with open(path, 'rb') as f:
        data = f.read()
    end = data.index(b'ENDHDR\n') + len(b'ENDHDR\n')
    fields = dict(line.split(b' ', 1) for line in data[:end].split(b'\n')[1:-2] if b' ' in line)
    w, h, depth = int(fields[b'WIDTH']), int(fields[b'HEIGHT']), int(fields[b'DEPTH'])
    pixels = data[end:]
    alpha = pixels[3::4] if depth == 4 else bytes([255]) * (w * h)
    return w, h, alpha


def measure(w, h, alpha):
    opaque = alpha.count(255) == len(alpha)
    nonzero = bytes([0] + [1] * 255)
    rows = [int.from_bytes(alpha[y * w:(y + 1) * w].translate(nonzero), 'big') for y in range(h)]
    # Pixel x of a row (from the left) is the byte of bits 8 * (w - 1 - x) and up.
    shown = [y for y in range(h) if rows[y]]
    if not shown:
        return opaque, (0, 0, 0, 0), None
    y0, y1 = shown[0], shown[-1]
    every = 0
    for r in rows:
        every |= r
    x0 = w - 1 - (every.bit_length() - 1) // 8
    x1 = w - 1 - ((every & -every).bit_length() - 1) // 8
    box = (max(x0 - 1, 0), max(y0 - 1, 0), min(x1 + 2, w), min(y1 + 2, h))
    if opaque or w < MIN_CELLED or h < MIN_CELLED:
        return opaque, box, None
    cx_count, cy_count = (w + CELL - 1) // CELL, (h + CELL - 1) // CELL
    cells = []
    for cy in range(cy_count):
        band = 0
        for y in range(max(cy * CELL - 1, 0), min(cy * CELL + CELL + 1, h)):
            band |= rows[y]
        for cx in range(cx_count):
            a, b = max(cx * CELL - 1, 0), min(cx * CELL + CELL + 1, w)   # columns a .. b-1
            mask = ((1 << (8 * (b - a))) - 1) << (8 * (w - b))
            cells.append(1 if band & mask else 0)
    return opaque, box, (cx_count, cy_count, cells)


def main():
    svg, zoom, out_webp, out_txt, name = sys.argv[1:6]
    with tempfile.TemporaryDirectory() as tmp:
        png = os.path.join(tmp, 'full.png')
        run('rsvg-convert', '--zoom', zoom, '--format', 'png', '--output', png, svg)
        lossy = os.path.join(tmp, 'lossy.webp')
        run('cwebp', '-quiet', '-q', str(LOSSY_QUALITY), '-m', '6', '-sharp_yuv', '-alpha_q', '100', png, '-o', lossy)
        candidates = [lossy]
        quantised = os.path.join(tmp, 'quantised.png')
        if subprocess.run(['pngquant', '--force', '--quality', '70-95', '--speed', '3', '--strip', '--output',
                           quantised, '--', png], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL).returncode == 0:
            palette = os.path.join(tmp, 'palette.webp')
            run('cwebp', '-quiet', '-lossless', '-z', '6', quantised, '-o', palette)
            candidates.append(palette)
        best = min(candidates, key=os.path.getsize)
        pam = os.path.join(tmp, 'decoded.pam')
        run('dwebp', '-quiet', '-pam', best, '-o', pam)
        w, h, alpha = read_pam(pam)
        os.makedirs(os.path.dirname(out_webp) or '.', exist_ok=True)
        with open(best, 'rb') as src, open(out_webp, 'wb') as dst:
            dst.write(src.read())
    opaque, box, cells = measure(w, h, alpha)
    if cells:
        cx_count, cy_count, bits = cells
        bits += [0] * (-len(bits) % 4)
        digits = ''.join('%x' % (bits[i] << 3 | bits[i + 1] << 2 | bits[i + 2] << 1 | bits[i + 3])
                         for i in range(0, len(bits), 4))
        cell_text = '%d %d %d %s' % (CELL, cx_count, cy_count, digits)
    else:
        cell_text = '0 0 0 -'
    os.makedirs(os.path.dirname(out_txt) or '.', exist_ok=True)
    with open(out_txt, 'w') as f:
        f.write('%s %d %d %s %d %d %d %d %d %s\n' % (name, w, h, zoom, 1 if opaque else 0, *box, cell_text))


if __name__ == '__main__':
    main()
