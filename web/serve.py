#!/usr/bin/env python3
"""Serves the page's folder on 127.0.0.1 as a static host does: each file with its type, gzipped
for a browser that accepts it (compressed once, then kept), with its validators.
  serve.py DIR PORT          serves until Ctrl+C
  serve.py --check PORT      only checks that the port can be taken
Exit status 2, after one line saying so, when the port is taken or not a port.
"""
import email.utils
import gzip
import http.server
import os
import socket
import sys

TYPES = {'.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.wasm': 'application/wasm',
         '.data': 'application/octet-stream', '.webmanifest': 'application/manifest+json', '.png': 'image/png',
         '.json': 'application/json'}
COMPRESSED = {'.html', '.js', '.wasm', '.data', '.webmanifest', '.json'}


def port_of(text):
    try:
        port = int(text)
    except ValueError:
        port = -1
    if not 0 < port < 65536:
        print(f"web: '{text}' is not a port (1-65535)", file=sys.stderr)
        sys.exit(2)
    return port


def taken(port):
    print(f"web: port {port} on 127.0.0.1 is taken by another program; give another: scripts/web.sh PORT", file=sys.stderr)
    sys.exit(2)


class Handler(http.server.BaseHTTPRequestHandler):
    folder = '.'
    cache = {}

    def do_GET(self):
        self.answer(True)

    def do_HEAD(self):
        self.answer(False)

    def answer(self, body):
        name = self.path.split('?', 1)[0].split('#', 1)[0].lstrip('/') or 'index.html'
        path = os.path.realpath(os.path.join(self.folder, name))
        if not path.startswith(os.path.realpath(self.folder) + os.sep) or not os.path.isfile(path):
            self.send_error(404)
            return
        stat = os.stat(path)
        tag = '"%x-%x"' % (stat.st_mtime_ns, stat.st_size)
        if self.headers.get('If-None-Match') == tag:
            self.send_response(304)
            self.send_header('ETag', tag)
            self.end_headers()
            return
        ext = os.path.splitext(path)[1]
        data = open(path, 'rb').read()
        zipped = ext in COMPRESSED and 'gzip' in self.headers.get('Accept-Encoding', '')
        if zipped:
            key = (path, tag)
            if key not in self.cache:
                self.cache[key] = gzip.compress(data, 9)
            data = self.cache[key]
        self.send_response(200)
        self.send_header('Content-Type', TYPES.get(ext, 'application/octet-stream'))
        self.send_header('Content-Length', str(len(data)))
        self.send_header('ETag', tag)
        self.send_header('Last-Modified', email.utils.formatdate(stat.st_mtime, usegmt=True))
        self.send_header('Cache-Control', 'no-cache')
        if zipped:
            self.send_header('Content-Encoding', 'gzip')
        self.send_header('Vary', 'Accept-Encoding')
        self.end_headers()
        if body:
            self.wfile.write(data)

    def log_message(self, *args):
        pass


def main():
    if sys.argv[1] == '--check':
        port = port_of(sys.argv[2])
        with socket.socket() as s:
            try:
                s.bind(('127.0.0.1', port))
            except OSError:
                taken(port)
        return
    Handler.folder, port = sys.argv[1], port_of(sys.argv[2])
    try:
        server = http.server.ThreadingHTTPServer(('127.0.0.1', port), Handler)
    except OSError:
        taken(port)
    print(f'serving on http://127.0.0.1:{port}/ (Ctrl+C stops)', flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == '__main__':
    main()
