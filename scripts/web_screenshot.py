#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 The Pipstorm authors
# SPDX-License-Identifier: MIT
"""Takes docs/web.png: the built web edition in headless Chromium after a few
moves, the window 1100 x 950 so that the board shows three times its size.

Usage: scripts/web_screenshot.py [WEB_DIR [OUTPUT]]   (after make web)
"""

import os
import re
import shutil
import sys
import tempfile
import time

from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.keys import Keys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests",
                                "support"))
from headless_chromium import serve, start_chromium, stop  # noqa: E402


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else "build/web"
    output = sys.argv[2] if len(sys.argv) > 2 else "docs/web.png"
    server, port = serve(folder)
    profile = tempfile.mkdtemp(prefix="pipstorm-chromium-")
    driver = start_chromium(profile, "--window-size=1100,950", "--hide-scrollbars")
    try:
        driver.get("http://127.0.0.1:%d/" % port)
        deadline = time.monotonic() + 30
        while not re.match(r"^Pipstorm - Score: ", driver.title):
            if time.monotonic() > deadline:
                raise SystemExit("web_screenshot: the game did not start")
            time.sleep(0.05)
        arrows = {"R": Keys.ARROW_RIGHT, "D": Keys.ARROW_DOWN, "L": Keys.ARROW_LEFT,
                  "U": Keys.ARROW_UP}
        for move in "RDDLURRDLLUU":
            ActionChains(driver).key_down(arrows[move]).pause(0.05).key_up(arrows[move]).perform()
            time.sleep(0.2)
        driver.save_screenshot(output)
        print("wrote", output)
    finally:
        driver.quit()
        stop(server)
        shutil.rmtree(profile, ignore_errors=True)


if __name__ == "__main__":
    main()
