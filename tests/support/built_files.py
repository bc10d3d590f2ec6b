# SPDX-FileCopyrightText: 2026 The Pipstorm authors
# SPDX-License-Identifier: MIT
"""The names of a built web folder's files. The page's script and stylesheet
and the game's script and program carry their content's hash in their names
(page.js is served as page.3f9a1c2e.js), as the folder's index.html names
them."""

import os
import re

HASHED = re.compile(r'(?:href|src)="(([a-z_]+)\.[0-9a-f]{8}\.(js|css|wasm))"')


def hashed_names(folder):
    """{"page.js": "page.3f9a1c2e.js", "style.css": ..., "pipstorm.js": ...,
    "pipstorm.wasm": ...}, read from the folder's index.html."""
    with open(os.path.join(folder, "index.html"), encoding="utf-8") as f:
        page = f.read()
    names = {"%s.%s" % (m.group(2), m.group(3)): m.group(1) for m in HASHED.finditer(page)}
    missing = {"page.js", "style.css", "pipstorm.js", "pipstorm.wasm"} - set(names)
    if missing:
        raise RuntimeError("%s/index.html names no %s: run make web" % (folder, sorted(missing)))
    return names
