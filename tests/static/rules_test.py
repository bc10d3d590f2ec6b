#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 The Pipstorm authors
# SPDX-License-Identifier: MIT
"""The rules are written once, in the README (the web page's help is made from
them at build time); the manual page keeps its own roff, and this checks that
its RULES and SCORING say the very same words, in the same order.

Usage: rules_test.py SOURCE_DIR"""

import os
import re
import sys


def readme_rules(text):
    match = re.search(r"<!-- rules:.*?-->(.*)<!-- /rules -->", text, re.S)
    if not match:
        sys.exit("FAIL: README.md has no <!-- rules: ... --> ... <!-- /rules --> part")
    # Its headings are the manual page's section names.
    return re.sub(r"^#+ .*$", "", match.group(1), flags=re.M)


def manual_rules(text):
    match = re.search(r"^\.SH RULES\n(.*?)^\.SH ENVIRONMENT", text, re.S | re.M)
    if not match:
        sys.exit("FAIL: the manual page has no RULES and SCORING before ENVIRONMENT")
    lines = []
    for line in match.group(1).splitlines():
        if line.startswith(('.SH', '.\\"')):
            continue
        # A request's arguments are text (.B Rolling.); the others are none.
        line = re.sub(r"^\.(B|I|BR|RB)\s+", "", line)
        if not line.startswith("."):
            lines.append(line)
    text = "\n".join(lines)
    return text.replace("\\(mu", "×").replace("\\-", "-").replace("\\~", " ")


def words(text):
    return re.findall(r"[A-Za-z0-9×=]+", text)


def main():
    source = sys.argv[1]
    with open(os.path.join(source, "README.md"), encoding="utf-8") as f:
        readme = words(readme_rules(f.read()))
    with open(os.path.join(source, "dist", "pipstorm.6.in"), encoding="utf-8") as f:
        manual = words(manual_rules(f.read()))
    if readme != manual:
        at = next((i for i, (a, b) in enumerate(zip(readme, manual)) if a != b),
                  min(len(readme), len(manual)))
        sys.exit("FAIL: the manual page's rules differ from the README's at word %d: %r against %r"
                 % (at, " ".join(readme[at:at + 8]), " ".join(manual[at:at + 8])))
    print("rules test passed: %d words alike" % len(readme))


if __name__ == "__main__":
    main()
