#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 The Pipstorm authors
# SPDX-License-Identifier: MIT
"""Takes docs/web.png, docs/web-start.png and docs/web-phone.png: the built
web edition in headless Chromium, after a few moves in a desktop window of
1100 x 950 (the board at three times its size), and on an emulated 390 x 844
phone its start card, then a few moves.

Usage: scripts/web_screenshot.py [WEB_DIR [DOCS_DIR]]   (after make web)
"""

import os
import re
import shutil
import sys
import tempfile
import time

from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests",
                                "support"))
from headless_chromium import serve, start_chromium, stop, tap_element  # noqa: E402

MOVES = "RDDLURRDLLUU"
ARROWS = {"R": Keys.ARROW_RIGHT, "D": Keys.ARROW_DOWN, "L": Keys.ARROW_LEFT, "U": Keys.ARROW_UP}
BUTTONS = {"R": "Right", "D": "Down", "L": "Left", "U": "Up"}


def shoot(url, output, flags=(), phone=None, start_card=None):
    profile = tempfile.mkdtemp(prefix="pipstorm-chromium-")
    driver = start_chromium(profile, *flags, phone=phone)
    try:
        driver.get(url)
        deadline = time.monotonic() + 30
        while not driver.execute_script("return !document.getElementById('start').hidden"):
            if time.monotonic() > deadline:
                raise SystemExit("web_screenshot: no start card")
            time.sleep(0.05)
        if start_card is not None:
            time.sleep(0.5)  # its pictures drawn
            driver.save_screenshot(start_card)
            print("wrote", start_card)
        driver.find_element(By.ID, "start-game").click()
        while not re.match(r"^Pipstorm - Score: ", driver.title):
            if time.monotonic() > deadline:
                raise SystemExit("web_screenshot: the game did not start")
            time.sleep(0.05)
        for move in MOVES:
            if phone is None:
                ActionChains(driver).key_down(ARROWS[move]).pause(0.05).key_up(ARROWS[move]).perform()
            else:
                tap_element(driver, "[aria-label='%s']" % BUTTONS[move])
            time.sleep(0.2)
        driver.save_screenshot(output)
        print("wrote", output)
    finally:
        driver.quit()
        shutil.rmtree(profile, ignore_errors=True)


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else "build/web"
    docs = sys.argv[2] if len(sys.argv) > 2 else "docs"
    server, port = serve(folder)
    try:
        url = "http://127.0.0.1:%d/" % port
        shoot(url, os.path.join(docs, "web.png"), ("--window-size=1100,950", "--hide-scrollbars"))
        shoot(url, os.path.join(docs, "web-phone.png"), ("--hide-scrollbars",), phone=(390, 844, 2.0),
              start_card=os.path.join(docs, "web-start.png"))
    finally:
        stop(server)


if __name__ == "__main__":
    main()
