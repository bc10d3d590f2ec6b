// SPDX-FileCopyrightText: 2026 The Pipstorm authors
// SPDX-License-Identifier: MIT
#include "app/desktop/std_streams.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

void guardStdStreams() {
    // Left closed, a standard descriptor goes to the next file opened, the X
    // connection among them, and our output lines would be written into it.
    // open takes the lowest free descriptor: fd itself, as all below it are
    // open by then. It is never closed; the process keeps it to the end.
    for (int fd = 0; fd <= 2; ++fd) {
        if (fcntl(fd, F_GETFD) == -1 && errno == EBADF) {
            open("/dev/null", O_RDWR);
        }
    }
    // The output lines are diagnostics: a write to a pipe nobody reads fails
    // and is dropped instead of killing the game.
    std::signal(SIGPIPE, SIG_IGN);
}
