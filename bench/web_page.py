#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 The Pipstorm authors
# SPDX-License-Identifier: MIT
"""The web page as a visitor's phone meets it, for make bench: the built
folder served gzipped under the strict Content-Security-Policy, each load in
a fresh Chromium profile (no cache, no service worker).

First the time from the start of the navigation to the game's first frame
(the page's "pipstorm-first-frame" mark), RUNS loads each: on this machine
as it is, and with Lighthouse's slow 4G figures applied by the DevTools
protocol (150 ms a request, 1.6 Mbit/s down, 750 kbit/s up, the CPU four
times slower). Lines "first_frame CONDITION MEDIAN MIN MAX", in ms.

Then, with --lighthouse LIGHTHOUSE_CLI, Lighthouse's mobile audit (its
simulated slow 4G) RUNS times: "lighthouse CATEGORY MEDIAN_SCORE" lines and
"metric NAME MEDIAN_MS"; and RUNS of Lighthouse with DevTools throttling (its
own slow 4G figures for that method: 562.5 ms a request, 90 % of the
bandwidth) for the first frame: "first_frame lighthouse-devtools ...".

Usage: web_page.py WEB_DIR [--runs N] [--lighthouse LIGHTHOUSE_CLI]
"""

import argparse
import json
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests",
                                "support"))
from headless_chromium import serve, start_chromium, stop  # noqa: E402

MARK = "pipstorm-first-frame"
SLOW_4G = {"offline": False, "latency": 150, "downloadThroughput": 1.6 * 1024 * 1024 / 8,
           "uploadThroughput": 750 * 1024 / 8}
CATEGORIES = ("performance", "accessibility", "best-practices", "seo")
METRICS = ("first-contentful-paint", "largest-contentful-paint", "total-blocking-time",
           "cumulative-layout-shift", "speed-index")


def first_frame_ms(url, throttled):
    profile = tempfile.mkdtemp(prefix="pipstorm-bench-chromium-")
    driver = start_chromium(profile, "--window-size=412,823")
    try:
        if throttled:
            driver.execute_cdp_cmd("Network.enable", {})
            driver.execute_cdp_cmd("Network.emulateNetworkConditions", SLOW_4G)
            driver.execute_cdp_cmd("Emulation.setCPUThrottlingRate", {"rate": 4})
        driver.get(url)
        deadline = time.monotonic() + 60
        while True:
            marks = driver.execute_script(
                "return performance.getEntriesByName(arguments[0]).map(e => e.startTime)", MARK)
            if marks:
                return marks[0]
            if time.monotonic() > deadline:
                raise SystemExit("web_page: no first frame at " + url)
            time.sleep(0.05)
    finally:
        driver.quit()
        shutil.rmtree(profile, ignore_errors=True)


def spread(name, values):
    print("first_frame %s %.0f %.0f %.0f" % (name, statistics.median(values), min(values),
                                             max(values)), flush=True)


def lighthouse(cli, url, *flags):
    env = dict(os.environ, CHROME_PATH=shutil.which("chromium"))
    chrome_flags = "--headless=new --disable-gpu" + (" --no-sandbox" if os.geteuid() == 0 else "")
    out = subprocess.run(
        ["node", cli, url, "--quiet", "--output=json", "--output-path=stdout",
         "--only-categories=" + ",".join(CATEGORIES), "--chrome-flags=" + chrome_flags] +
        list(flags), env=env, check=True, capture_output=True, text=True).stdout
    return json.loads(out)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("folder")
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--lighthouse")
    args = parser.parse_args()
    server, port = serve(args.folder, compress=True)
    url = "http://127.0.0.1:%d/" % port
    try:
        spread("local", [first_frame_ms(url, False) for _ in range(args.runs)])
        spread("slow-4g", [first_frame_ms(url, True) for _ in range(args.runs)])
        if not args.lighthouse:
            return
        reports = [lighthouse(args.lighthouse, url) for _ in range(args.runs)]
        for category in CATEGORIES:
            print("lighthouse %s %.0f" % (category, statistics.median(
                r["categories"][category]["score"] * 100 for r in reports)))
        for metric in METRICS:
            print("metric %s %.3f" % (metric, statistics.median(
                r["audits"][metric]["numericValue"] for r in reports)))
        for report in reports:
            for category in CATEGORIES:
                for ref in report["categories"][category]["auditRefs"]:
                    audit = report["audits"][ref["id"]]
                    if ref["weight"] > 0 and audit["score"] is not None and audit["score"] < 1:
                        print("short %s %s %.2f" % (category, ref["id"], audit["score"]))
        print("lighthouse_version %s" % reports[0]["lighthouseVersion"])
        frames = []
        for _ in range(args.runs):
            report = lighthouse(args.lighthouse, url, "--throttling-method=devtools")
            timings = report["audits"]["user-timings"]["details"]["items"]
            frames += [t["startTime"] for t in timings if t["name"] == MARK]
        if frames:
            spread("lighthouse-devtools", frames)
    finally:
        stop(server)


if __name__ == "__main__":
    main()
