#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 The Pipstorm authors
# SPDX-License-Identifier: MIT
"""A static server for the web edition's tests and benchmarks, as a careful
host serves the page: a strict Content-Security-Policy on every response, the
right types for the wasm and the manifest, and no caching that could mix one
build's files with another's. Prints "port N" once it listens.

Usage: page_server.py FOLDER [PORT [POLICY]]   (POLICY in place of the strict one)
"""

import functools
import http.server
import sys

CSP = "default-src 'self'; script-src 'self' 'wasm-unsafe-eval'"


class PageHandler(http.server.SimpleHTTPRequestHandler):
    policy = CSP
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

    def log_message(self, *args):
        pass


def main():
    folder = sys.argv[1]
    port = int(sys.argv[2]) if len(sys.argv) > 2 else 0
    if len(sys.argv) > 3:
        PageHandler.policy = sys.argv[3]
    handler = functools.partial(PageHandler, directory=folder)
    server = http.server.ThreadingHTTPServer(("127.0.0.1", port), handler)
    print("port %d" % server.server_port, flush=True)
    server.serve_forever()


if __name__ == "__main__":
    main()
