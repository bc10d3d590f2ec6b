# SPDX-FileCopyrightText: 2026 The Pipstorm authors
# SPDX-License-Identifier: MIT
"""Debian's headless Chromium through its chromedriver, for the web edition's
tests, benchmarks and screenshots: offline, with a fresh profile, and make
play-web's server for a built folder (scripts/page_server.py)."""

import os
import re
import shutil
import signal
import subprocess
import sys

from selenium import webdriver
from selenium.webdriver.chrome.service import Service


def start_chromium(profile, *flags, phone=None, network_log=False):
    """A headless Chromium with its own profile directory and no network of its
    own. phone=(width, height, pixel_ratio) emulates a touch-screen phone;
    network_log keeps the DevTools protocol's network events for
    driver.get_log("performance"), the browser's own requests among them."""
    options = webdriver.ChromeOptions()
    if phone is not None:
        width, height, ratio = phone
        options.add_experimental_option("mobileEmulation", {
            "deviceMetrics": {"width": width, "height": height, "pixelRatio": ratio, "touch": True},
            "userAgent": "Mozilla/5.0 (Linux; Android 14; Phone) AppleWebKit/537.36 "
                         "(KHTML, like Gecko) Chrome/124.0 Mobile Safari/537.36"})
    options.binary_location = shutil.which("chromium")
    for flag in ("--headless", "--disable-gpu", "--no-first-run",
                 "--disable-background-networking", "--disable-component-update",
                 "--disable-sync", "--user-data-dir=" + profile) + flags:
        options.add_argument(flag)
    if os.geteuid() == 0:
        options.add_argument("--no-sandbox")  # Chromium's sandbox refuses root
    options.set_capability("goog:loggingPrefs", {"browser": "ALL", **(
        {"performance": "ALL"} if network_log else {})})
    service = Service(executable_path=shutil.which("chromedriver"))
    return webdriver.Chrome(service=service, options=options)


def _started_children(pid):
    """The processes below `pid`, each as (id, start time): the start time
    tells a process from a later one that reuses its id."""
    parents = {}
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open("/proc/%s/stat" % entry) as f:
                # The command name, in parentheses, may hold blanks.
                fields = f.read().rsplit(")", 1)[1].split()
        except OSError:
            continue
        parents.setdefault(int(fields[1]), []).append((int(entry), fields[19]))
    found = []
    todo = [pid]
    while todo:
        for child in parents.get(todo.pop(), []):
            found.append(child)
            todo.append(child[0])
    return found


def end_chromium(driver):
    """Quits the browser and its chromedriver; whatever of theirs outlives
    that (a browser that no longer answers) is killed by its id."""
    started = _started_children(driver.service.process.pid)
    try:
        driver.quit()
    finally:
        for pid, start in started:
            try:
                with open("/proc/%d/stat" % pid) as f:
                    if f.read().rsplit(")", 1)[1].split()[19] == start:
                        os.kill(pid, signal.SIGKILL)
            except (OSError, IndexError):
                pass  # gone already


PAGE_SERVER = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts",
                           "page_server.py")


def serve(folder, policy=None, compress=False):
    """scripts/page_server.py for `folder` on 127.0.0.1, on a port the system
    picks: the page as make play-web serves it, under a strict
    Content-Security-Policy, or under `policy` when that is given; with
    `compress`, also what has no gzipped copy gzipped. Returns the process and
    port."""
    server = subprocess.Popen(
        [sys.executable, "-u", PAGE_SERVER, folder] +
        (["--policy", policy] if policy is not None else []) + (["--gzip"] if compress else []),
        stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
    line = server.stdout.readline()
    match = re.match(r"port (\d+)$", line.strip())
    if not match:
        stop(server)
        raise RuntimeError("the server did not start: " + line)
    return server, int(match.group(1))


def stop(process):
    """Ends a process this module started, by its id."""
    os.kill(process.pid, signal.SIGTERM)
    try:
        process.wait(timeout=10)
    except subprocess.TimeoutExpired:
        os.kill(process.pid, signal.SIGKILL)
        process.wait()


def touch_points(driver, kind, points):
    """One touch event through the DevTools protocol: kind touchStart,
    touchMove or touchEnd, points in CSS pixels of the viewport."""
    driver.execute_cdp_cmd("Input.dispatchTouchEvent", {
        "type": kind, "touchPoints": [{"x": x, "y": y} for x, y in points]})


def touch_stroke(driver, x, y, dx=0, dy=0):
    """A finger down at (x, y), moved by (dx, dy) in a few steps, and lifted."""
    touch_points(driver, "touchStart", [(x, y)])
    for step in (1, 2, 3, 4):
        touch_points(driver, "touchMove", [(x + dx * step / 4, y + dy * step / 4)])
    touch_points(driver, "touchEnd", [])


def centre_of(driver, selector):
    return driver.execute_script(
        "const r = document.querySelector(arguments[0]).getBoundingClientRect();"
        "return [r.x + r.width / 2, r.y + r.height / 2]", selector)


def tap_element(driver, selector):
    touch_stroke(driver, *centre_of(driver, selector))


def emulate(driver, width, height, ratio, touch=False, mobile=None):
    """Makes the tab a screen of width x height CSS pixels at `ratio` device
    pixels each, with a touch screen (coarse pointer) or a mouse. Applies to
    the page loaded next, and to the one on screen as a resize would."""
    driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", {
        "width": width, "height": height, "deviceScaleFactor": ratio,
        "mobile": touch if mobile is None else mobile})
    driver.execute_cdp_cmd("Emulation.setTouchEmulationEnabled", {
        "enabled": touch, "maxTouchPoints": 5 if touch else 1})


def screenshot(driver):
    """The viewport as the screen shows it, in device pixels: (width, height,
    bytes of RGB, three a pixel, row by row). ImageMagick decodes the PNG."""
    import base64
    png = base64.b64decode(driver.execute_cdp_cmd("Page.captureScreenshot", {"format": "png"})["data"])
    ppm = subprocess.run(["convert", "png:-", "-depth", "8", "ppm:-"], input=png,
                         capture_output=True, check=True).stdout
    header = re.match(rb"P6\s(\d+)\s(\d+)\s255\s", ppm)
    if not header:
        raise RuntimeError("ImageMagick wrote no 8-bit PPM")
    return int(header.group(1)), int(header.group(2)), ppm[header.end():]
