#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 The Pipstorm authors
# SPDX-License-Identifier: MIT
"""The web page as a visitor's phone meets it, for make bench: the built
folder served as make play-web serves it (scripts/page_server.py: the
build's gzipped copies, HTTP/1.1, the strict Content-Security-Policy), each
load in a fresh Chromium profile (no cache, no service worker).

First the time from the start of the navigation to the game's first frame
(the page's "pipstorm-first-frame" mark), the page's address given "#play",
which starts the game as soon as it has loaded (as after a replay, without the
start card that otherwise waits for the player), RUNS loads each: on this machine
as it is; on slow 4G applied by the DevTools protocol (150 ms a request,
1.6 Mbit/s down, 750 kbit/s up); and on slow 4G with the CPU four times
slower, as Lighthouse's figures have it. Lines "first_frame CONDITION MEDIAN
MIN MAX", in ms.

Beside slow 4G its physical limit: two round trips (the page, then all that
it names at once) and the bytes the first frame needs (the page, its script
and stylesheet, the game's script and program, as sent) at the link's rate:
"limit MS BYTES", and "ratio MEDIAN/LIMIT". Then the requests that the first
frame waited for (done before it), the most in any load, with the page's
own: "requests N NAMES"; and any other asked for before it but still on the
way: "also_asked NAMES".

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
from built_files import hashed_names  # noqa: E402
from headless_chromium import serve, start_chromium, stop  # noqa: E402

MARK = "pipstorm-first-frame"
PLAY_AT_ONCE = "#play"
SLOW_4G = {"offline": False, "latency": 150, "downloadThroughput": 1.6 * 1024 * 1024 / 8,
           "uploadThroughput": 750 * 1024 / 8}

CATEGORIES = ("performance", "accessibility", "best-practices", "seo")
METRICS = ("first-contentful-paint", "largest-contentful-paint", "total-blocking-time",
           "cumulative-layout-shift", "speed-index")


def requests_around(driver, url, frame_ms):
    """Every request for the page's folder, the browser's own (its icon) too, from the
    DevTools protocol's log: [name, asked for before the first frame, done before it]."""
    origin = driver.execute_script("return performance.timeOrigin")
    asked = {}
    done = {}
    for entry in driver.get_log("performance"):
        message = json.loads(entry["message"])["message"]
        params = message["params"]
        if message["method"] == "Network.requestWillBeSent" and \
                params["request"]["url"].startswith(url):
            # wallTime is the clock performance.timeOrigin counts from; timestamp another.
            asked[params["requestId"]] = (params["request"]["url"][len(url):] or "index.html",
                                          params["wallTime"] * 1000 - origin,
                                          params["timestamp"])
        elif message["method"] == "Network.loadingFinished":
            done[params["requestId"]] = params["timestamp"]
    requests = []
    for key, (name, start_ms, start_s) in sorted(asked.items(), key=lambda r: r[1][1]):
        end_ms = start_ms + 1000 * (done[key] - start_s) if key in done else float("inf")
        requests.append([name, start_ms < frame_ms, end_ms <= frame_ms])
    return requests


def first_frame_ms(url, network=None, cpu_slowdown=1):
    """One load: the first frame's time in ms, and the requests around it."""
    profile = tempfile.mkdtemp(prefix="pipstorm-bench-chromium-")
    driver = start_chromium(profile, "--window-size=412,823", network_log=True)
    try:
        if network:
            driver.execute_cdp_cmd("Network.enable", {})
            driver.execute_cdp_cmd("Network.emulateNetworkConditions", network)
        if cpu_slowdown > 1:
            driver.execute_cdp_cmd("Emulation.setCPUThrottlingRate", {"rate": cpu_slowdown})
        driver.get(url + PLAY_AT_ONCE)
        deadline = time.monotonic() + 60
        while True:
            marks = driver.execute_script(
                "return performance.getEntriesByName(arguments[0]).map(e => e.startTime)", MARK)
            if marks:
                time.sleep(0.5)  # for what the first frame did not wait for
                return marks[0], requests_around(driver, url, marks[0])
            if time.monotonic() > deadline:
                raise SystemExit("web_page: no first frame at " + url)
            time.sleep(0.05)
    finally:
        driver.quit()
        shutil.rmtree(profile, ignore_errors=True)


def spread(name, values):
    print("first_frame %s %.0f %.0f %.0f" % (name, statistics.median(values), min(values),
                                             max(values)), flush=True)


def first_frame_bytes(folder):
    """What the first frame needs, as sent: each file's gzipped copy where the build made one."""
    names = ["index.html"] + [hashed_names(folder)[n] for n in
                              ("page.js", "style.css", "pipstorm.js", "pipstorm.wasm")]
    sent = 0
    for name in names:
        path = os.path.join(folder, name)
        sent += os.path.getsize(path + ".gz" if os.path.isfile(path + ".gz") else path)
    return sent


def slow_4g(url, folder, runs):
    """First frames on slow 4G beside the physical limit, and the requests before them."""
    loads = [first_frame_ms(url, SLOW_4G) for _ in range(runs)]
    frames = [ms for ms, _ in loads]
    spread("slow-4g", frames)
    sent = first_frame_bytes(folder)
    limit = 2 * SLOW_4G["latency"] + 1000 * sent / SLOW_4G["downloadThroughput"]
    print("limit %.0f %d" % (limit, sent))
    print("ratio %.2f" % (statistics.median(frames) / limit))
    waited = max(([name for name, _, done in requests if done] for _, requests in loads), key=len)
    print("requests %d %s" % (len(waited), " ".join(waited)))
    asked = sorted({name for _, requests in loads for name, started, done in requests
                    if started and not done})
    print("also_asked %s" % (" ".join(asked) or "none"), flush=True)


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
    server, port = serve(args.folder)
    url = "http://127.0.0.1:%d/" % port
    try:
        spread("local", [first_frame_ms(url)[0] for _ in range(args.runs)])
        slow_4g(url, args.folder, args.runs)
        spread("slow-4g-cpu4", [first_frame_ms(url, SLOW_4G, 4)[0] for _ in range(args.runs)])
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
            report = lighthouse(args.lighthouse, url + PLAY_AT_ONCE,
                                "--throttling-method=devtools")
            timings = report["audits"]["user-timings"]["details"]["items"]
            frames += [t["startTime"] for t in timings if t["name"] == MARK]
        if frames:
            spread("lighthouse-devtools", frames)
    finally:
        stop(server)


if __name__ == "__main__":
    main()
