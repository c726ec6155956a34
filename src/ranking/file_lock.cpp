// SPDX-FileCopyrightText: 2026 Qelvo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ranking/file_lock.h"

#include <fcntl.h>

#include <cerrno>
#include <thread>

namespace qelvo {
namespace {

bool isBusy(int error)
{
    return error == EAGAIN || error == EACCES || error == EINTR;
}

// Answers of a file system that keeps no locks (an NFS mount without its lock daemon, some
// FUSE and SMB mounts). Only these let an operation go on unlocked; anything else unexpected
// counts as a lock not granted, so nothing is ever written unprotected where locks exist.
bool meansNoLocks(int error)
{
    return error == ENOLCK || error == EOPNOTSUPP || error == ENOTSUP || error == ENOSYS;
}

}  // namespace

WholeFileLock::WholeFileLock(int fd, short type, std::chrono::milliseconds wait) : fd_(fd)
{
    constexpr std::chrono::milliseconds retry{5};
    const auto deadline = std::chrono::steady_clock::now() + wait;
    while (!request(type)) {
        const int error = errno;
        if (meansNoLocks(error)) {
            state_ = LockState::NoLocks;
            return;
        }
        if (!isBusy(error) || std::chrono::steady_clock::now() >= deadline) {
            return;
        }
        std::this_thread::sleep_for(retry);
    }
    state_ = LockState::Held;
}

WholeFileLock::~WholeFileLock()
{
    release();
}

LockState WholeFileLock::state() const
{
    return state_;
}

bool WholeFileLock::mayProceed() const
{
    return state_ != LockState::NotGranted;
}

void WholeFileLock::release()
{
    if (state_ == LockState::Held) {
        request(F_UNLCK);
        state_ = LockState::NotGranted;
    }
}

bool WholeFileLock::request(short type) const
{
    struct flock lock {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;  // l_start and l_len 0: from the start to any length
    return ::fcntl(fd_, F_OFD_SETLK, &lock) == 0;
}

}  // namespace qelvo
