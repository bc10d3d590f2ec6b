# SPDX-FileCopyrightText: 2026 The Pipstorm authors
# SPDX-License-Identifier: MIT
"""tools/replay-check from outside, on links made by hand: its verdicts on
records at and past the limits of what a game makes and on one whose last
frame is not the one it claims, and how it fails when it cannot check (wrong
use, no temporary folder, no program, an input it cannot read, a verdict it
cannot write): exit status 2 and one line, never a verdict.

Run with pytest; PIPSTORM_REPLAY_CHECK_JS names the web build's checker
program (build/web-build/web/replay_check.js)."""

import os
import re
import subprocess

import pytest

from replay_records import claiming_what_it_reaches, link_text, probe_storm, record

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))

CHECKER = os.path.join(ROOT, "tools", "replay-check")
PROGRAM = os.environ.get("PIPSTORM_REPLAY_CHECK_JS",
                         os.path.join(ROOT, "build", "web-build", "web", "replay_check.js"))
QUEUE = 10000  # the actions of one drain
MOST = 16384  # and of one game


def run(args, env=None, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE, program=PROGRAM):
    environment = dict(os.environ, PIPSTORM_REPLAY_CHECK_JS=program, **(env or {}))
    done = subprocess.run([CHECKER] + args, env=environment, stdin=stdin, stdout=stdout,
                          stderr=subprocess.PIPE, text=True, timeout=60)
    return done.returncode, done.stdout or "", done.stderr


@pytest.fixture(scope="session", autouse=True)
def program():
    if not os.path.isfile(PROGRAM):
        pytest.fail("no %s: run make web" % PROGRAM)


def claimed(passes):
    return claiming_what_it_reaches(passes, dict(os.environ, PIPSTORM_REPLAY_CHECK_JS=PROGRAM))


# A pass of one drain's actions and a game's most are whole; one more of either
# is damaged, with its reason. Pass 0 holds the new game.
@pytest.mark.parametrize("pairs, moves, status, verdict", [
    ([QUEUE // 2], 0, 0, "whole: the score and the last frame it claims"),
    ([QUEUE // 2, (MOST - QUEUE - 2) // 2], 1, 0, "whole: "),
    ([1, QUEUE // 2 + 1], 0, 1,
     "damaged: a pass with more than the 10000 actions one frame's events can give"),
    ([QUEUE // 2, (MOST - QUEUE - 2) // 2], 2, 1,
     "damaged: more than the 16384 actions a game's record holds"),
])
def test_records_past_what_a_game_makes_are_damaged(pairs, moves, status, verdict):
    got, out, err = run([link_text(claimed(probe_storm(pairs, moves)))])
    assert (got, out.splitlines()[-1][:len(verdict)], err) == (status, verdict, "")


def test_a_record_that_ends_on_another_frame_is_not_whole():
    passes = probe_storm([3])
    right = claimed(passes)
    wrong = record(passes, 0, int.from_bytes(right[-12:-4], "little") ^ 1)
    status, out, _ = run([link_text(wrong)])
    assert status == 3
    assert out.splitlines()[-1].startswith("not whole: the record claims another last frame")


@pytest.mark.parametrize("flag", ["-h", "--help"])
def test_help_is_the_usage(flag):
    status, out, err = run([flag])
    assert (status, out.split(" ")[0], err) == (0, "usage:", "")
    assert "Exit status: 0 whole, 1 damaged" in out


def test_failures_of_the_check_are_one_line_and_no_verdict(tmp_path):
    text = link_text(claimed(probe_storm([1])))
    a_file = tmp_path / "file"
    a_file.write_text("not a folder")
    cases = [
        ("two links", [text, text], {}, PROGRAM, subprocess.DEVNULL),
        ("no temporary folder", [text], {"TMPDIR": str(tmp_path / "gone")}, PROGRAM,
         subprocess.DEVNULL),
        ("a temporary folder that is a file", [text], {"TMPDIR": str(a_file)}, PROGRAM,
         subprocess.DEVNULL),
        ("one nobody may write in", [text], {"TMPDIR": "/sys"}, PROGRAM, subprocess.DEVNULL),
        ("no checker program", [text], {}, str(tmp_path / "none.js"), subprocess.DEVNULL),
        ("a checker program that fails", [text], {}, str(a_file), subprocess.DEVNULL),
    ]
    folder = os.open("/", os.O_RDONLY)
    try:
        cases.append(("standard input a folder", [], {}, PROGRAM, folder))
        for name, args, env, program, stdin in cases:
            status, out, err = run(args, env, stdin, program=program)
            assert (status, out) == (2, ""), name
            assert re.fullmatch(r"replay-check: [^\n]+\n", err), "%s: %r" % (name, err)
    finally:
        os.close(folder)


# Every verdict, and help, written to a full disk: the check fails, and so
# does the program it runs when it writes there itself.
def test_a_verdict_that_cannot_be_written_fails(tmp_path):
    whole = link_text(claimed(probe_storm([1])))
    for args in ([whole], ["#replay=" + whole[:-9]], ["--help"],
                 [link_text(record(probe_storm([1]), 0, 1))]):
        with open("/dev/full", "w") as full:
            status, _, err = run(args, stdout=full)
        assert status == 2 and err.startswith("replay-check: cannot write the verdict"), args
    bytes_file = tmp_path / "record"
    bytes_file.write_bytes(record(probe_storm([1])))
    with open("/dev/full", "w") as full:
        done = subprocess.run(["node", PROGRAM, str(bytes_file)], stdout=full,
                              stderr=subprocess.PIPE, text=True, timeout=60)
    assert done.returncode == 2 and done.stderr.startswith("replay_check: cannot write")
