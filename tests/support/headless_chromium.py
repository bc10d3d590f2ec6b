# SPDX-FileCopyrightText: 2026 The Pipstorm authors
# SPDX-License-Identifier: MIT
"""Debian's headless Chromium through its chromedriver, for the web edition's
test, benchmark and screenshot: offline, with a fresh profile, and a static
server for a built folder."""

import os
import re
import shutil
import signal
import subprocess
import sys

from selenium import webdriver
from selenium.webdriver.chrome.service import Service


def start_chromium(profile, *flags):
    """A headless Chromium with its own profile directory and no network of its own."""
    options = webdriver.ChromeOptions()
    options.binary_location = shutil.which("chromium")
    for flag in ("--headless", "--disable-gpu", "--no-first-run",
                 "--disable-background-networking", "--disable-component-update",
                 "--disable-sync", "--user-data-dir=" + profile) + flags:
        options.add_argument(flag)
    if os.geteuid() == 0:
        options.add_argument("--no-sandbox")  # Chromium's sandbox refuses root
    options.set_capability("goog:loggingPrefs", {"browser": "ALL"})
    service = Service(executable_path=shutil.which("chromedriver"))
    return webdriver.Chrome(service=service, options=options)


def serve(folder):
    """python3 -m http.server for `folder` on 127.0.0.1, on a port the system
    picks; http.server prints the port it got. Returns the process and port."""
    server = subprocess.Popen(
        [sys.executable, "-u", "-m", "http.server", "--bind", "127.0.0.1",
         "--directory", folder, "0"],
        stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
    line = server.stdout.readline()
    match = re.search(r" port (\d+) ", line)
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
