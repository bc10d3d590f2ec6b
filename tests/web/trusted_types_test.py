# SPDX-FileCopyrightText: 2026 The Pipstorm authors
# SPDX-License-Identifier: MIT
"""The page on a site whose Content-Security-Policy requires Trusted Types
for scripts (require-trusted-types-for 'script'): the game plays and the
service worker installs, with no violation; and where the site's
trusted-types directive allows no policy of the page's, the board's place
says so plainly, at once."""

from game_page import FAILURE_WATCH_JS, VIOLATIONS_JS, failure_shown, watch_documents
from page_server import CSP
from site_cache import release_kept

REQUIRED = CSP + "; require-trusted-types-for 'script'"


def test_the_game_plays_where_trusted_types_are_required(game, serve, web_dir):
    page = game(url=serve(web_dir, policy=REQUIRED).url, scripts=[VIOLATIONS_JS])
    page.plays()
    release_kept(page.driver, web_dir)
    assert page.js("return window.violations") == []


def test_a_site_that_allows_no_policy_of_the_pages_is_named(chromium, serve, web_dir):
    driver = watch_documents(chromium(), FAILURE_WATCH_JS)
    driver.get(serve(web_dir, policy=REQUIRED + "; trusted-types 'none'").url)
    text = failure_shown(driver)
    assert "Trusted Types" in text and "pipstorm" in text and "trusted-types" in text, text
    assert not driver.execute_script("return !!document.querySelector('#failure button')")
