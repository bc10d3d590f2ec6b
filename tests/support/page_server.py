#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 The Pipstorm authors
# SPDX-License-Identifier: MIT
"""A static server for the web edition's tests and benchmarks, as a careful
host serves the page: a strict Content-Security-Policy on every response, the
right types for the wasm and the manifest, and no caching that could mix one
build's files with another's; with --gzip, compressed as a host would send
it over the network. Prints "port N" once it listens.

Usage: page_server.py FOLDER [--port N] [--policy POLICY] [--gzip]
"""

import argparse
import functools
import gzip
import http.server
import io
import os

CSP = "default-src 'self'; script-src 'self' 'wasm-unsafe-eval'"


COMPRESSED = (".html", ".css", ".js", ".wasm", ".webmanifest", ".json", ".svg")


class PageHandler(http.server.SimpleHTTPRequestHandler):
    # Connections kept open, as every host does.
    protocol_version = "HTTP/1.1"
    policy = CSP
    compress = False
    extensions_map = {
        **http.server.SimpleHTTPRequestHandler.extensions_map,
        ".js": "text/javascript",
        ".wasm": "application/wasm",
        ".webmanifest": "application/manifest+json",
        ".json": "application/json",
        ".png": "image/png",
        ".svg": "image/svg+xml",
    }

    def end_headers(self):
        self.send_header("Content-Security-Policy", self.policy)
        self.send_header("Cache-Control", "no-cache")
        super().end_headers()

    def send_head(self):
        path = self.translate_path(self.path)
        if not (self.compress and path.endswith(COMPRESSED) and os.path.isfile(path) and
                "gzip" in self.headers.get("Accept-Encoding", "")):
            return super().send_head()
        with open(path, "rb") as f:
            body = gzip.compress(f.read(), 9)
        self.send_response(200)
        self.send_header("Content-Type", self.guess_type(path))
        self.send_header("Content-Encoding", "gzip")
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        return io.BytesIO(body)

    def log_message(self, *args):
        pass


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("folder")
    parser.add_argument("--port", type=int, default=0)
    parser.add_argument("--policy", default=CSP, help="in place of the strict policy")
    parser.add_argument("--gzip", action="store_true")
    args = parser.parse_args()
    PageHandler.policy = args.policy
    PageHandler.compress = args.gzip
    handler = functools.partial(PageHandler, directory=args.folder)
    server = http.server.ThreadingHTTPServer(("127.0.0.1", args.port), handler)
    print("port %d" % server.server_port, flush=True)
    server.serve_forever()


if __name__ == "__main__":
    main()
