// SPDX-FileCopyrightText: 2026 The Pipstorm authors
// SPDX-License-Identifier: MIT
#pragma once

// Makes the standard streams harmless before SDL starts: a closed descriptor
// 0, 1 or 2 is opened on /dev/null, and a reader that leaves a pipe no longer
// ends the game.
void guardStdStreams();
