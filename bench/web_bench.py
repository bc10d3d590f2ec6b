#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 The Pipstorm authors
# SPDX-License-Identifier: MIT
"""The web frame's benchmark in headless Chromium: loads the bench page (the
busy board drawn, widened onto the canvas and shown once per animation
frame) for the renderer as shipped, with WebAssembly SIMD, and without it,
and prints each variant's medians in microseconds, one "variant name value"
line each.

Then the fair comparison: frame_batch, the same frame work timed the same
way, natively (FRAME_BATCH) and in the page, one after the other PAIRS times;
one "pair N native US web US ratio R" line each, and "fair median R", the
median of the pairs' ratios.

The page is served cross-origin isolated, which gives performance.now() its
fine resolution (5 us in Chromium, against 100 us otherwise).

Usage: web_bench.py BENCH_SITE_DIR FRAME_BATCH [PAIRS]
"""

import functools
import http.server
import os
import shutil
import statistics
import subprocess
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


def batch_frame_us(lines):
    for line in lines:
        name, _, value = line.partition(" ")
        if name == "frame_us":
            return float(value)
    raise SystemExit("web_bench: no frame_us line in %s" % lines)


def run_batch_in_page(driver, url):
    driver.get(url)
    deadline = time.monotonic() + 120
    while len(driver.execute_script("return window.benchLines")) < 3:
        if time.monotonic() > deadline:
            raise SystemExit("web_bench: no results from " + url)
        time.sleep(0.1)
    return batch_frame_us(driver.execute_script("return window.benchLines"))


def run_batch_natively(program):
    out = subprocess.run([program], check=True, capture_output=True, text=True).stdout
    return batch_frame_us(out.splitlines())


def main():
    site = sys.argv[1]
    native_batch = sys.argv[2]
    pairs = int(sys.argv[3]) if len(sys.argv) > 3 else 7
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
        ratios = []
        for pair in range(1, pairs + 1):
            native = run_batch_natively(native_batch)
            web = run_batch_in_page(driver, base + "?batch")
            ratios.append(web / native)
            print("pair %d native %.2f web %.2f ratio %.3f" % (pair, native, web, ratios[-1]))
        print("fair median %.3f" % statistics.median(ratios))
        print("chromium", driver.capabilities.get("browserVersion", "unknown"))
    finally:
        driver.quit()
        server.shutdown()
        shutil.rmtree(profile, ignore_errors=True)


if __name__ == "__main__":
    main()
