#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 The Pipstorm authors
# SPDX-License-Identifier: MIT
"""The web frame's benchmark in headless Chromium: loads the bench page (the
busy board drawn, widened onto the canvas and shown once per animation
frame) for the renderer as shipped, with WebAssembly SIMD, and without it,
and prints each variant's medians in microseconds, one "variant name value"
line each.

The page is served cross-origin isolated, which gives performance.now() its
fine resolution (5 us in Chromium, against 100 us otherwise).

Usage: web_bench.py BENCH_SITE_DIR
"""

import functools
import http.server
import os
import shutil
import statistics
import sys
import tempfile
import threading
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests",
                                "support"))
from headless_chromium import start_chromium  # noqa: E402

WARMUP_FRAMES = 60  # as in web_frame_bench.cpp
TIMED_FRAMES = 600


class IsolatedHandler(http.server.SimpleHTTPRequestHandler):
    def end_headers(self):
        self.send_header("Cross-Origin-Opener-Policy", "same-origin")
        self.send_header("Cross-Origin-Embedder-Policy", "require-corp")
        super().end_headers()

    def log_message(self, *args):
        pass


def run_variant(driver, url):
    driver.get(url)
    deadline = time.monotonic() + 120
    while len(driver.execute_script("return window.benchLines")) < 4:
        if time.monotonic() > deadline:
            raise SystemExit("web_bench: no results from " + url)
        time.sleep(0.2)
    if not driver.execute_script("return crossOriginIsolated"):
        raise SystemExit("web_bench: the page is not cross-origin isolated")
    results = {}
    for line in driver.execute_script("return window.benchLines"):
        name, value = line.split("=")
        results[name] = float(value)
    passes = driver.execute_script("return window.passMs")
    timed = passes[WARMUP_FRAMES:WARMUP_FRAMES + TIMED_FRAMES]
    results["pass_us"] = statistics.median(timed) * 1000
    return results


def main():
    site = sys.argv[1]
    handler = functools.partial(IsolatedHandler, directory=site)
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    profile = tempfile.mkdtemp(prefix="pipstorm-bench-chromium-")
    driver = start_chromium(profile)
    try:
        base = "http://127.0.0.1:%d/" % server.server_port
        for variant, query in (("simd", ""), ("scalar", "?scalar")):
            for name, value in run_variant(driver, base + query).items():
                print(variant, name, "%.2f" % value)
        print("chromium", driver.capabilities.get("browserVersion", "unknown"))
    finally:
        driver.quit()
        server.shutdown()
        shutil.rmtree(profile, ignore_errors=True)


if __name__ == "__main__":
    main()
