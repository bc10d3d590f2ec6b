# SPDX-FileCopyrightText: 2026 The Pipstorm authors
# SPDX-License-Identifier: MIT
"""make play-web's server (scripts/page_server.py) as a browser meets it,
over one kept-open HTTP/1.1 connection: every text file, the .wasm and the
folder's address gzipped where the browser takes it, as they are where it
does not; the right types; the policy of index.html's meta on every answer;
the hashed files cached for good, the others and any error checked again;
and a file changed after its gzipped copy was made sent as it now is."""

import gzip
import html.parser
import http.client
import os

import pytest

from built_files import hashed_names
from page_server import CSP

KEPT = "public, max-age=31536000, immutable"
TYPES = {".html": "text/html; charset=utf-8", ".css": "text/css; charset=utf-8",
         ".js": "text/javascript; charset=utf-8", ".wasm": "application/wasm",
         ".webmanifest": "application/manifest+json", ".png": "image/png"}


def connect(served):
    return http.client.HTTPConnection("127.0.0.1", served.port, timeout=10)


@pytest.fixture(scope="module")
def connection(module_serve, web_dir):
    conn = connect(module_serve(web_dir))
    yield conn
    conn.close()


def get(conn, path, **headers):
    """One request on the kept connection: status, headers, body; and that the connection
    stays open after it."""
    conn.request("GET", "/" + path, headers=headers)
    response = conn.getresponse()
    body = response.read()
    return response.status, response.headers, body, not response.will_close


def served_files(folder):
    """Every file a visitor may ask for: all but the build's gzipped copies."""
    return sorted(name for name in os.listdir(folder) if not name.endswith(".gz"))


def test_each_file_comes_gzipped_where_taken_and_plain_where_not(connection, web_dir):
    for name in [""] + served_files(web_dir):
        with open(os.path.join(web_dir, name or "index.html"), "rb") as f:
            data = f.read()
        kind = TYPES[os.path.splitext(name or "index.html")[1]]
        status, headers, body, open_after = get(connection, name,
                                                **{"Accept-Encoding": "gzip, deflate, br"})
        assert (status, headers["Content-Type"], open_after) == (200, kind, True), name
        if name.endswith(".png"):
            assert headers["Content-Encoding"] is None and body == data, name
            continue
        assert headers["Content-Encoding"] == "gzip" and "Accept-Encoding" in headers["Vary"], name
        assert gzip.decompress(body) == data, name
        status, headers, body, open_after = get(connection, name,
                                                **{"Accept-Encoding": "identity, gzip;q=0"})
        assert (status, headers["Content-Encoding"], body, open_after) == (200, None, data, True), \
            name


def test_hashed_files_are_kept_for_good_the_rest_checked_again(connection, web_dir):
    hashed = set(hashed_names(web_dir).values())
    for name in [""] + served_files(web_dir):
        status, headers, _, _ = get(connection, name, **{"Accept-Encoding": "gzip"})
        want = KEPT if name in hashed else "no-cache"
        assert (status, headers["Cache-Control"]) == (200, want), name
        # Asked about again, it is the same file: nothing to send.
        status, headers, body, _ = get(connection, name, **{
            "Accept-Encoding": "gzip", "If-Modified-Since": headers["Last-Modified"]})
        assert (status, body) == (304, b""), name
    # An error in a hashed file's place is never kept.
    missing = hashed_names(web_dir)["pipstorm.wasm"].replace(".", ".0", 1)
    status, headers, _, _ = get(connection, missing)
    assert (status, headers["Cache-Control"]) == (404, "no-cache")


class MetaPolicy(html.parser.HTMLParser):
    policy = None

    def handle_starttag(self, tag, attrs):
        attrs = dict(attrs)
        if tag == "meta" and attrs.get("http-equiv") == "Content-Security-Policy":
            self.policy = attrs["content"]


def test_every_answer_carries_the_policy_of_the_pages_meta(connection, web_dir):
    page = MetaPolicy()
    with open(os.path.join(web_dir, "index.html"), encoding="utf-8") as f:
        page.feed(f.read())
    assert page.policy == CSP
    for name in ["", "sw.js", "pipstorm.webmanifest", "icon-32.png", "nothing-here.js"]:
        _, headers, _, _ = get(connection, name)
        assert headers["Content-Security-Policy"] == CSP, name


def test_a_file_changed_after_its_gzipped_copy_is_sent_as_it_now_is(serve, changed_copy):
    name = hashed_names(changed_copy)["style.css"]
    with open(os.path.join(changed_copy, name), "ab") as f:
        f.write(b"\n:root { --changed: 1; }\n")
    with open(os.path.join(changed_copy, name), "rb") as f:
        data = f.read()
    conn = connect(serve(changed_copy))
    _, headers, body, _ = get(conn, name, **{"Accept-Encoding": "gzip"})
    conn.close()
    assert (gzip.decompress(body) if headers["Content-Encoding"] else body) == data
