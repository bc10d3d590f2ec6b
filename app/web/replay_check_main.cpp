// SPDX-FileCopyrightText: 2026 The Pipstorm authors
// SPDX-License-Identifier: MIT

// The replay verifier's program: reads one record's bytes from the file
// named, plays the game through with the game's own code (as the page's
// check does, unseen), draws its last frame, and prints the score it
// reaches, that frame's hash, and whether both are what the record claims.
// Built with Emscripten for node, so that rand is the page's; tools/replay-check
// runs it on a replay link. Exit status: 0 for a whole record, 1 for a
// damaged one, 2 for wrong use or a verdict that could not be read or
// written (one line on standard error), 3 for a record that does not replay
// to its claim.

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "app/web/replay_verdict.h"
#include "replay/record.h"

namespace {

bool readFile(const char* path, std::vector<std::uint8_t>& bytes) {
    std::FILE* file = std::fopen(path, "rb");
    if (file == nullptr) {
        return false;
    }
    // One byte past the limit tells a record that is too large.
    bytes.resize(MAX_RECORD_BYTES + 1);
    bytes.resize(std::fread(bytes.data(), 1, bytes.size(), file));
    const bool read = std::ferror(file) == 0;
    std::fclose(file);
    return read;
}

// A verdict nobody can read is no verdict: one that could not be written
// (a full disk, a reader gone) fails, whatever it said.
int written(int status) {
    if (std::fflush(stdout) != 0 || std::ferror(stdout) != 0) {
        std::fprintf(stderr, "replay_check: cannot write the verdict: %s\n", std::strerror(errno));
        return 2;
    }
    return status;
}

} // namespace

int main(int argc, char* argv[]) {
    if (argc != 2) {
        std::fputs("usage: replay_check RECORD_FILE\n", stderr);
        return 2;
    }
    std::vector<std::uint8_t> bytes;
    if (!readFile(argv[1], bytes)) {
        std::fprintf(stderr, "replay_check: cannot read %s: %s\n", argv[1], std::strerror(errno));
        return 2;
    }
    ReplayRecord record;
    const RecordFault fault = decodeRecord(bytes.data(), bytes.size(), record);
    if (fault == RecordFault::UnknownVersion) {
        std::printf("damaged: a record of version %d, not one of %d to %d that this build reads\n",
                    static_cast<int>(bytes[0]), static_cast<int>(OLDEST_RECORD_VERSION),
                    static_cast<int>(RECORD_VERSION));
        return written(1);
    }
    if (fault != RecordFault::None) {
        std::printf("damaged: %s\n", recordDamage(fault));
        return written(1);
    }
    const ReplayVerdict verdict = verifyReplay(record);
    std::printf("score %d\nframe %016llx\n", static_cast<int>(verdict.check.score),
                static_cast<unsigned long long>(verdict.frameHash));
    if (verdict.fault != ClaimFault::None) {
        std::printf("not whole: %s (claimed: score %d, frame %016llx)\n",
                    claimFaultText(verdict.fault), static_cast<int>(record.score),
                    static_cast<unsigned long long>(record.frameHash));
        return written(3);
    }
    std::puts("whole: the score and the last frame it claims");
    return written(0);
}
