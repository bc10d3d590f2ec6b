# SPDX-FileCopyrightText: 2026 The Pipstorm authors
# SPDX-License-Identifier: MIT
"""The page on a site whose Content-Security-Policy requires Trusted Types
for scripts (require-trusted-types-for 'script'): the game plays and the
service worker installs, with no violation; and where the site's
trusted-types directive allows no policy of the page's, the board's place
says so plainly, at once.

Usage: pytest trusted_types_test.py   (the folder: PIPSTORM_WEB_DIR, or build/web)
"""

import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "support"))
sys.path.insert(0, os.path.join(HERE, "..", "..", "scripts"))
from page_fixtures import chromium, game_plays, release_kept, wait, web_dir  # noqa: E402,F401
from page_server import CSP  # noqa: E402
from page_session import served, status_text  # noqa: E402

REQUIRED = CSP + "; require-trusted-types-for 'script'"


def test_the_game_plays_where_trusted_types_are_required(chromium, web_dir):  # noqa: F811
    with served(web_dir, policy=REQUIRED) as (url, _):
        chromium.get(url)
        game_plays(chromium)
        release_kept(chromium, web_dir)
        assert chromium.execute_script("return window.violations") == []


def test_a_site_that_allows_no_policy_of_the_pages_is_named(chromium, web_dir):  # noqa: F811
    with served(web_dir, policy=REQUIRED + "; trusted-types 'none'") as (url, _):
        chromium.get(url)
        text = wait(chromium, "a failure message", lambda d: d.execute_script(
            "return !document.getElementById('failure').hidden") and status_text(d), timeout=10)
        assert "Trusted Types" in text and "pipstorm" in text and "trusted-types" in text, text
        assert not chromium.execute_script("return !!document.querySelector('#failure button')")
