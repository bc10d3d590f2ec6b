-- SPDX-FileCopyrightText: 2026 The Pipstorm authors
-- SPDX-License-Identifier: MIT

-- Attempts at a board: each a seed handed out, and what became of its one record.
CREATE TABLE attempts (
    id uuid PRIMARY KEY,
    board text NOT NULL CHECK (board IN ('daily', 'open')),
    day date NOT NULL, -- the UTC day it was handed out on, whose board it plays for
    seed integer NOT NULL CHECK (seed > 0),
    player uuid NOT NULL,
    issued_at timestamptz NOT NULL,
    deadline timestamptz NOT NULL,
    state text NOT NULL DEFAULT 'issued'
        CHECK (state IN ('issued', 'checking', 'accepted', 'refused')),
    reason text, -- why it was refused
    score integer,
    name text,
    received_at timestamptz,
    checked_at timestamptz
);

-- The one record of an attempt, as its link's text, and the digest of its bytes: a record
-- seen before is refused.
CREATE TABLE records (
    attempt_id uuid PRIMARY KEY REFERENCES attempts (id),
    digest bytea NOT NULL UNIQUE,
    text text NOT NULL
);

-- A player's best checked score on a day's board.
CREATE TABLE scores (
    board text NOT NULL,
    day date NOT NULL,
    player uuid NOT NULL,
    attempt_id uuid NOT NULL REFERENCES attempts (id),
    name text NOT NULL,
    score integer NOT NULL,
    checked_at timestamptz NOT NULL,
    PRIMARY KEY (board, day, player)
);
-- A board's top and a score's rank are both a range of this index.
CREATE INDEX scores_by_rank ON scores (board, day, score DESC, checked_at);

-- Requests counted per address and kind over a window, shared by every web process.
-- Unlogged: counting a request writes no WAL and waits for no disk, and a crash of the
-- database forgets the counts, which is no loss.
CREATE UNLOGGED TABLE rate_limits (
    key text PRIMARY KEY,
    hits integer NOT NULL,
    reset_at timestamptz NOT NULL
);
CREATE INDEX rate_limits_by_reset ON rate_limits (reset_at);
