#!/usr/bin/env python3
"""Writes every character the game can show: printable ASCII and each other character written in
the game's sources and data files, as it is or as a run of \\x escapes of its UTF-8 bytes. The
page's fonts are cut down to these.
  glyphs.py OUT.txt DIR...
"""
import os
import re
import sys

ESCAPES = re.compile(r'(?:\\x[0-9a-fA-F]{2})+')


def main():
    out, folders = sys.argv[1], sys.argv[2:]
    chars = set(chr(c) for c in range(0x20, 0x7f))
    for folder in folders:
        for root, _, files in os.walk(folder):
            for name in files:
                try:
                    with open(os.path.join(root, name), encoding='utf-8') as f:
                        text = f.read()
                except (UnicodeDecodeError, OSError):
                    continue
                chars.update(c for c in text if ord(c) > 0x7e)
                for run in ESCAPES.findall(text):
                    raw = bytes(int(run[i + 2:i + 4], 16) for i in range(0, len(run), 4))
                    chars.update(c for c in raw.decode('utf-8', 'ignore') if ord(c) > 0x7e)
    text = ''.join(sorted(chars))
    # Written only when it changes, so the fonts are cut again only then.
    try:
        with open(out, encoding='utf-8') as f:
            if f.read() == text:
                return
    except OSError:
        pass
    with open(out, 'w', encoding='utf-8') as f:
        f.write(text)


if __name__ == '__main__':
    main()
