// SPDX-FileCopyrightText: 2026 Qelvo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// Another process holding a lock on the whole ranking file, as a copy of the program in the
// middle of a save would, or one that hangs there: a forked child that takes an
// open-file-description lock (or, with `command` F_SETLK, a POSIX one, as other programs take)
// and keeps it for `hold`, or until it is ended with the object.

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>

namespace qelvo::test {

class LockHolder {
public:
    LockHolder(const std::filesystem::path& path, short type,
               std::chrono::milliseconds hold = std::chrono::hours(1), int command = F_OFD_SETLK)
    {
        int ready[2];
        if (::pipe(ready) != 0) {
            return;
        }
        pid_ = ::fork();
        if (pid_ == 0) {
            const int fd = ::open(path.c_str(), O_RDWR);
            struct flock lock {};
            lock.l_type = type;
            lock.l_whence = SEEK_SET;
            const char answer = fd >= 0 && ::fcntl(fd, command, &lock) == 0 ? 'y' : 'n';
            (void)!::write(ready[1], &answer, 1);
            ::usleep(static_cast<useconds_t>(
                std::chrono::duration_cast<std::chrono::microseconds>(hold).count()));
            ::_exit(0);
        }
        ::close(ready[1]);
        char answer = 0;
        locked_ = pid_ > 0 && ::read(ready[0], &answer, 1) == 1 && answer == 'y';
        ::close(ready[0]);
    }
    ~LockHolder()
    {
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
    }
    LockHolder(const LockHolder&) = delete;
    LockHolder& operator=(const LockHolder&) = delete;

    // Whether the child took the lock; it holds it from the constructor's return.
    bool locked() const { return locked_; }

private:
    pid_t pid_ = -1;
    bool locked_ = false;
};

}  // namespace qelvo::test
