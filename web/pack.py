#!/usr/bin/env python3
"""Packs the page's assets into one file the page downloads: a 4-byte little-endian length, an
index of that many bytes (JSON: {"files": [[path, offset, size], ...]}, offsets counted from the
end of the index), then the files. The measure lines of the pictures (PICTURES/*.txt, one per
picture) go in as one file, art/pictures.txt.
  pack.py OUT ASSETS PICTURES
"""
import json
import os
import struct
import sys


def main():
    out, assets, pictures = sys.argv[1:4]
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


if __name__ == '__main__':
    main()
