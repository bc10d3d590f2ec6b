#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 The Pipstorm authors
# SPDX-License-Identifier: MIT
"""The web edition's server, for make play-web, the browser tests and the
benchmarks: a built folder served on 127.0.0.1 as a careful host serves it.
HTTP/1.1 with connections kept open; each file's gzipped copy (name.gz, made
by the build) sent with Content-Encoding: gzip to a browser that takes it;
the right types; the strict Content-Security-Policy on every answer (with
the leaderboard's origin to connect to, for a page that names one); the
files named by their content's hash cached for a year, the others
(index.html, sw.js, the manifest, the icons) checked again on every use.

Prints "port N" once it listens, or with --play the address to open. A port
that is busy ends it with one line saying so, and status 1.

Usage: page_server.py FOLDER [--port N] [--policy POLICY] [--gzip] [--play]
"""

import argparse
import email.utils
import errno
import functools
import gzip
import http.server
import io
import json
import os
import re
import sys
import urllib.parse

CSP = "default-src 'self'; script-src 'self' 'wasm-unsafe-eval'"


def policy_for(folder):
    """The strict policy, and for a page made to offer a leaderboard (its
    leaderboard.json beside index.html) the server's origin to connect to."""
    try:
        with open(os.path.join(folder, "leaderboard.json"), encoding="utf-8") as f:
            server = json.load(f)["server"]
    except (OSError, ValueError, KeyError, TypeError):
        return CSP
    origin = urllib.parse.urlsplit(server)
    if origin.scheme not in ("http", "https") or not origin.netloc:
        return CSP
    return "%s; connect-src 'self' %s://%s" % (CSP, origin.scheme, origin.netloc)

# The page's script, stylesheet, the game's script and program: page.3f9a1c2e.js.
HASHED = re.compile(r"\.[0-9a-f]{8}\.(js|css|wasm)$")
COMPRESSIBLE = (".html", ".css", ".js", ".wasm", ".webmanifest", ".json", ".svg")
TYPES = {
    ".html": "text/html; charset=utf-8",
    ".css": "text/css; charset=utf-8",
    ".js": "text/javascript; charset=utf-8",
    ".mjs": "text/javascript; charset=utf-8",
    ".wasm": "application/wasm",
    ".webmanifest": "application/manifest+json",
    ".json": "application/json",
    ".png": "image/png",
    ".svg": "image/svg+xml",
    ".txt": "text/plain; charset=utf-8",
}


def accepts_gzip(header):
    """Whether an Accept-Encoding header takes gzip (not "gzip;q=0")."""
    for part in header.split(","):
        coding, _, params = part.strip().partition(";")
        if coding.strip().lower() in ("gzip", "*"):
            q = re.search(r"q=([0-9.]+)", params)
            return not q or float(q.group(1)) > 0
    return False


class PageHandler(http.server.SimpleHTTPRequestHandler):
    # Connections kept open, as every host does.
    protocol_version = "HTTP/1.1"
    policy = CSP
    compress_the_rest = False
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map, **TYPES}

    status = 0

    def send_response(self, code, message=None):
        self.status = code
        super().send_response(code, message)

    def end_headers(self):
        self.send_header("Content-Security-Policy", self.policy)
        self.send_header("X-Content-Type-Options", "nosniff")
        # Only a hashed file itself is kept for good, never an error in its place.
        if self.status in (200, 304) and HASHED.search(self.path.split("?")[0]):
            self.send_header("Cache-Control", "public, max-age=31536000, immutable")
        else:
            self.send_header("Cache-Control", "no-cache")
        super().end_headers()

    def send_head(self):
        path = self.translate_path(self.path)
        if os.path.isdir(path) and self.path.split("?")[0].endswith("/"):
            path = os.path.join(path, "index.html")
        if not (path.endswith(COMPRESSIBLE) and os.path.isfile(path) and
                accepts_gzip(self.headers.get("Accept-Encoding", ""))):
            return super().send_head()
        # The build's copy, unless the file changed after it was made; then, with --gzip, one
        # made now.
        packed = path + ".gz"
        if os.path.isfile(packed) and os.stat(packed).st_mtime_ns >= os.stat(path).st_mtime_ns:
            with open(packed, "rb") as f:
                body = f.read()
        elif self.compress_the_rest:
            with open(path, "rb") as f:
                body = gzip.compress(f.read(), 9)
        else:
            return super().send_head()
        modified = os.stat(path).st_mtime
        since = self.headers.get("If-Modified-Since")
        if since and "If-None-Match" not in self.headers:
            try:
                if int(modified) <= email.utils.parsedate_to_datetime(since).timestamp():
                    self.send_response(304)
                    self.send_header("Vary", "Accept-Encoding")
                    self.end_headers()
                    return None
            except (TypeError, ValueError, IndexError, OverflowError):
                pass
        self.send_response(200)
        self.send_header("Content-Type", self.guess_type(path))
        self.send_header("Content-Encoding", "gzip")
        self.send_header("Content-Length", str(len(body)))
        self.send_header("Last-Modified", self.date_time_string(modified))
        self.send_header("Vary", "Accept-Encoding")
        self.end_headers()
        return io.BytesIO(body)

    def log_message(self, *args):
        pass


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("folder")
    parser.add_argument("--port", type=int, default=0)
    parser.add_argument("--policy", help="in place of the strict policy")
    parser.add_argument("--gzip", action="store_true",
                        help="also compress what has no gzipped copy from the build")
    parser.add_argument("--play", action="store_true",
                        help="say the address to open, as make play-web does")
    args = parser.parse_args()
    PageHandler.policy = args.policy or policy_for(args.folder)
    PageHandler.compress_the_rest = args.gzip
    handler = functools.partial(PageHandler, directory=args.folder)
    try:
        server = http.server.ThreadingHTTPServer(("127.0.0.1", args.port), handler)
    except OSError as error:
        if error.errno == errno.EADDRINUSE:
            print(f"Port {args.port} is busy: choose another with PORT=<number> make play-web,"
                  " or leave PORT unset for a free one", file=sys.stderr)
        else:
            print(f"Cannot serve on 127.0.0.1 port {args.port}: {error.strerror}",
                  file=sys.stderr)
        sys.exit(1)
    with server:
        port = server.server_port
        if args.play:
            print(f"Serving {args.folder}; open the http:// address below in a browser,"
                  " Ctrl-C stops the server.")
            print(f"Serving HTTP on 127.0.0.1 port {port} (http://127.0.0.1:{port}/) ...",
                  flush=True)
        else:
            print("port %d" % port, flush=True)
        try:
            server.serve_forever()
        except KeyboardInterrupt:
            pass


if __name__ == "__main__":
    main()
