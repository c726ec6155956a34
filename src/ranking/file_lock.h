// SPDX-FileCopyrightText: 2026 Qelvo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <chrono>

namespace qelvo {

// How a request for a lock on the whole file ended.
enum class LockState {
    Held,        // granted; released when the lock object goes
    NoLocks,     // the file system has no locks at all (ENOLCK, EOPNOTSUPP, ENOTSUP, ENOSYS)
    NotGranted,  // another process kept it for the whole wait, or the request failed otherwise
};

// An open-file-description lock on a whole file (from the start to any length), asked for
// again every few milliseconds until the wait is over. OFD locks also keep apart two
// descriptors of one process, so a save on a worker thread and a load in the window exclude
// each other as two programs do.
class WholeFileLock {
public:
    // `type` is F_RDLCK or F_WRLCK.
    WholeFileLock(int fd, short type, std::chrono::milliseconds wait);
    ~WholeFileLock();
    WholeFileLock(const WholeFileLock&) = delete;
    WholeFileLock& operator=(const WholeFileLock&) = delete;

    LockState state() const;
    // Whether the operation may go on: the lock is held, or there are no locks to take.
    bool mayProceed() const;
    void release();

private:
    bool request(short type) const;

    int fd_;
    LockState state_ = LockState::NotGranted;
};

}  // namespace qelvo
