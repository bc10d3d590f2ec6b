# SPDX-FileCopyrightText: 2026 The Pipstorm authors
# SPDX-License-Identifier: MIT
"""docs/HOSTING.md's nginx block as it stands there, run by Debian's nginx
(as a process of this test's: its own configuration and files in a temporary
folder, a free port of 127.0.0.1, no system service) with the built folder at
/games/pipstorm/: the headers it sends, and the game played there in headless
Chromium, then played again with the server gone."""

import gzip
import os
import re
import shutil
import socket
import subprocess
import tempfile
import time
import urllib.request

import pytest

from built_files import hashed_names
from headless_chromium import stop
from page_server import CSP
from site_cache import release_kept

HOSTING = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "docs",
                       "HOSTING.md")
SUB_PATH = "/games/pipstorm/"


def documented_block():
    """The first nginx block of docs/HOSTING.md."""
    with open(HOSTING, encoding="utf-8") as f:
        match = re.search(r"^```nginx\n(.*?)^```$", f.read(), re.M | re.S)
    assert match, "docs/HOSTING.md has no nginx block"
    return match.group(1)


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def started_nginx(work, root):
    """nginx in the foreground on a free port, with the documented block in a server whose
    root is `root`; returns the process and its port once it answers."""
    nginx = shutil.which("nginx") or "/usr/sbin/nginx"
    for _ in range(5):  # a port taken between the look and nginx's bind: another
        port = free_port()
        with open(os.path.join(work, "nginx.conf"), "w", encoding="utf-8") as f:
            f.write("pid %s/nginx.pid;\nevents {}\nhttp {\n    access_log off;\n"
                    "    server {\n        listen 127.0.0.1:%d;\n        root %s;\n%s    }\n}\n"
                    % (work, port, root, documented_block()))
        process = subprocess.Popen(
            [nginx, "-p", work, "-c", os.path.join(work, "nginx.conf"),
             "-e", os.path.join(work, "error.log"), "-g", "daemon off;"],
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        deadline = time.monotonic() + 10
        while process.poll() is None and time.monotonic() < deadline:
            try:
                socket.create_connection(("127.0.0.1", port), timeout=1).close()
                return process, port
            except OSError:
                time.sleep(0.05)
        if process.poll() is None:
            stop(process)
    with open(os.path.join(work, "error.log"), encoding="utf-8") as f:
        pytest.fail("nginx did not start: " + f.read())


@pytest.fixture
def nginx(web_dir):
    """The built folder served by nginx at /games/pipstorm/: yields its address and the
    process."""
    work = tempfile.mkdtemp(prefix="pipstorm-nginx-")
    try:
        root = os.path.join(work, "www")
        shutil.copytree(web_dir, root + SUB_PATH.rstrip("/"))
        # nginx's workers, run as root, become nobody: they read the files as anyone may.
        for folder in [work] + [d for d, _, _ in os.walk(root)]:
            os.chmod(folder, 0o755)
        for folder, _, files in os.walk(root):
            for name in files:
                os.chmod(os.path.join(folder, name), 0o644)
        process, port = started_nginx(work, root)
        try:
            yield "http://127.0.0.1:%d%s" % (port, SUB_PATH), process
        finally:
            if process.poll() is None:
                stop(process)
    finally:
        shutil.rmtree(work, ignore_errors=True)


def test_the_documented_block_sends_what_a_host_must(nginx, web_dir):
    url, _ = nginx
    hashed = hashed_names(web_dir)
    wanted = [("", "text/html", "no-cache"), ("sw.js", "text/javascript", "no-cache"),
              ("pipstorm.webmanifest", "application/manifest+json", "no-cache"),
              (hashed["page.js"], "text/javascript", "public, max-age=31536000, immutable"),
              (hashed["style.css"], "text/css", "public, max-age=31536000, immutable"),
              (hashed["pipstorm.js"], "text/javascript", "public, max-age=31536000, immutable"),
              (hashed["pipstorm.wasm"], "application/wasm", "public, max-age=31536000, immutable")]
    for name, kind, caching in wanted:
        request = urllib.request.Request(url + name, headers={"Accept-Encoding": "gzip"})
        with urllib.request.urlopen(request) as response:
            headers, body = response.headers, response.read()
        assert headers["Content-Type"].split(";")[0] == kind, name
        assert headers["Content-Encoding"] == "gzip", name
        with open(os.path.join(web_dir, name or "index.html"), "rb") as f:
            assert gzip.decompress(body) == f.read(), name
        assert headers["Cache-Control"] == caching, name
        assert headers["Content-Security-Policy"] == CSP, name


def test_the_game_plays_from_the_sub_path_and_then_offline(nginx, game, web_dir):
    url, process = nginx
    page = game(url=url)
    page.plays()
    scope = release_kept(page.driver, web_dir)
    assert scope == url, "the service worker's scope is %s" % scope
    stop(process)  # the network is gone
    page.driver.refresh()
    page.plays()
    page.assert_console_clean()
