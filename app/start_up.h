// SPDX-FileCopyrightText: 2026 The Pipstorm authors
// SPDX-License-Identifier: MIT
#pragma once

// Everything before the loop: the "go" line, SDL and the window, the start-up
// caption and the two size lines. False when SDL or the window failed (their
// line written); the loop must not run then. beforeWindow goes to initVideo.
bool startUp(void (*beforeWindow)() = nullptr);
