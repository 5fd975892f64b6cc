#!/usr/bin/env python3
"""Packs the page's assets into the two files the page downloads, each a 4-byte little-endian
length, an index of that many bytes (JSON: {"files": [[path, offset, size], ...]}, offsets counted
from the end of the index), then the files. OUT holds what the game needs to start; SOUNDS the
sounds (sfx/), which the page fetches after it and the game plays once they have come. The measure
lines of the pictures (PICTURES/*.txt, one per picture) go into OUT as one file, art/pictures.txt.
  pack.py OUT SOUNDS ASSETS PICTURES
"""
import json
import os
import struct
import sys


def write(out, files):
    index, offset = [], 0
    for path, body in files:
        index.append([path, offset, len(body)])
        offset += len(body)
    head = json.dumps({'files': index}, separators=(',', ':')).encode()
    with open(out + '.tmp', 'wb') as f:
        f.write(struct.pack('<I', len(head)))
        f.write(head)
        for _, body in files:
            f.write(body)
    os.replace(out + '.tmp', out)


def main():
    out, sounds_out, assets, pictures = sys.argv[1:5]
    files = []
    for root, dirs, names in os.walk(assets):
        dirs.sort()
        for name in sorted(names):
            if name.startswith('.'):
                continue
            full = os.path.join(root, name)
            files.append((os.path.relpath(full, assets), open(full, 'rb').read()))
    lines = []
    for root, dirs, names in os.walk(pictures):
        dirs.sort()
        lines += [open(os.path.join(root, n)).read() for n in sorted(names) if n.endswith('.txt')]
    files.append(('art/pictures.txt', ''.join(lines).encode()))
    sounds = [f for f in files if f[0].startswith('sfx/')]
    write(out, [f for f in files if not f[0].startswith('sfx/')])
    write(sounds_out, sounds)


if __name__ == '__main__':
    main()
