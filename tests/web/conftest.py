# SPDX-FileCopyrightText: 2026 The Pipstorm authors
# SPDX-License-Identifier: MIT
"""The browser tests' fixtures: the built folder served on a port of its own,
headless Chromium on a fresh profile (a desktop window, or an emulated
phone), the game's page in it, its clock sped up where a test asks, and a
copy of the built folder to serve changed. Whatever a test starts ends with
it, also when it fails; a module's own server and Chromium (for a table of
cases that each load a fresh document) end with the module."""

import contextlib
import os
import shutil
from collections import namedtuple

import pytest

from game_page import WAIT_S, GamePage
from headless_chromium import emulate, end_chromium, serve as start_server, start_chromium, stop

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))

Served = namedtuple("Served", "url port process")


def pytest_addoption(parser):
    parser.addoption("--web-dir", default=os.path.join(ROOT, "build", "web"),
                     help="the built web edition's folder (make web)")
    parser.addoption("--axe", default=os.path.join(ROOT, "build", "test", "page-tools",
                                                   "node_modules", "axe-core", "axe.min.js"),
                     help="axe-core's script, from the page's tools (scripts/node-tools.sh)")


@pytest.fixture(scope="session")
def web_dir(request):
    folder = request.config.getoption("--web-dir")
    # The build writes sw.js once the folder's release is in place.
    if not os.path.isfile(os.path.join(folder, "sw.js")):
        pytest.fail("no sw.js in %s: run make web" % folder)
    return folder


@contextlib.contextmanager
def serving():
    servers = []

    def start(folder, policy=None):
        process, port = start_server(folder, policy)
        servers.append(process)
        return Served("http://127.0.0.1:%d/" % port, port, process)
    try:
        yield start
    finally:
        for process in servers:
            if process.poll() is None:
                stop(process)


@pytest.fixture
def serve():
    """serve(folder, policy=None): the folder served by make play-web's
    server on a port the system picks, under the strict policy or `policy`;
    gives its address, port and process."""
    with serving() as start:
        yield start


@pytest.fixture(scope="module")
def module_serve():
    """serve(), for a module's tests together."""
    with serving() as start:
        yield start


@pytest.fixture
def page_url(serve, web_dir):
    """The address of the built page, served for this test."""
    return serve(web_dir).url


@pytest.fixture(scope="module")
def module_page_url(module_serve, web_dir):
    return module_serve(web_dir).url


@pytest.fixture
def changed_copy(tmp_path, web_dir):
    """A copy of the built folder, to serve changed."""
    folder = str(tmp_path / "web")
    shutil.copytree(web_dir, folder)
    return folder


@contextlib.contextmanager
def chromiums(folder):
    started = []

    def start(*flags, phone=None):
        profile = os.path.join(folder, "chromium-%d" % len(started))
        sized = phone is not None or any(flag.startswith("--window-size=") for flag in flags)
        driver = start_chromium(profile, *(() if sized else ("--window-size=900,700",)) + flags,
                                phone=phone)
        started.append((driver, profile))
        driver.set_script_timeout(WAIT_S)
        return driver
    try:
        yield start
    finally:
        for driver, profile in started:
            end_chromium(driver)
            shutil.rmtree(profile, ignore_errors=True)


@pytest.fixture
def chromium(tmp_path):
    """chromium(*flags, phone=None): a headless Chromium on a profile of its
    own, in a 900 x 700 window unless the flags or `phone` say otherwise."""
    with chromiums(str(tmp_path)) as start:
        yield start


@pytest.fixture(scope="module")
def module_chromium(tmp_path_factory):
    """chromium(), for a module's tests together: a table of cases that
    each load a fresh document share one browser, as a player's does."""
    with chromiums(str(tmp_path_factory.mktemp("chromium"))) as start:
        yield start


@pytest.fixture
def game(chromium, page_url):
    """game(url=None, speed=None, scripts=(), phone=None, start=True): the
    game's page (or `url`) in a Chromium of its own, its game started as a
    player starts it (Play on the start card; a replay link plays at once)
    once its caption shows, or with start=False the card left as it comes;
    with `speed`, its clock that many times as fast; `scripts` run before the
    page's own in every document."""
    def open_game(url=None, speed=None, scripts=(), phone=None, flags=(), start=True):
        page = GamePage(chromium(*flags, phone=phone), speed, scripts)
        page.open(url or page_url, start=start)
        return page
    return open_game


@pytest.fixture
def on_screen(chromium):
    """on_screen(screen, speed=None, scripts=()): a GamePage, as game() gives,
    in a Chromium of its own that emulates the screen (what, CSS width,
    height, device pixels to each, touch: one of FIRST_SCREENS), on no page
    yet."""
    def open_on(screen, speed=None, scripts=()):
        _, width, height, ratio, touch = screen
        driver = chromium("--force-device-scale-factor=%g" % ratio)
        emulate(driver, width, height, ratio, touch)
        return GamePage(driver, speed, scripts)
    return open_on


@pytest.fixture(scope="session")
def axe_js(request):
    path = request.config.getoption("--axe")
    if not os.path.isfile(path):
        pytest.fail("no axe-core at %s: run scripts/node-tools.sh" % path)
    with open(path, encoding="utf-8") as f:
        return f.read()
