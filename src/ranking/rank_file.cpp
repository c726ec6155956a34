// SPDX-FileCopyrightText: 2026 Qelvo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ranking/rank_file.h"

#include "ranking/rank_image.h"
#include "ranking/rank_record.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <utility>

namespace qelvo {
namespace {

// Opens `path` read/write, making it when `make` is set. O_NOFOLLOW refuses a symbolic link
// and O_NONBLOCK keeps a FIFO or device put in the file's place from stalling the open. Only a
// regular file with one name is kept: in a folder the whole class may write, a hard link
// planted under the file's name would let a save write into someone else's file. Mode 0666
// lets the umask decide who else may write a new file.
int openRegularFile(const std::filesystem::path& path, bool make)
{
    const int flags = O_RDWR | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | (make ? O_CREAT : 0);
    const int fd = ::open(path.c_str(), flags, 0666);
    if (fd < 0) {
        return -1;
    }
    struct stat info {};
    const int status = ::fcntl(fd, F_GETFL);
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_nlink != 1 || status < 0 ||
        ::fcntl(fd, F_SETFL, status & ~O_NONBLOCK) != 0) {
        ::close(fd);
        errno = EPERM;
        return -1;
    }
    return fd;
}

// Whether a file could be made in `folder` by whoever runs the program (AT_EACCESS: the
// effective ids that the open will use).
bool canMakeFileIn(const std::filesystem::path& folder)
{
    const std::filesystem::path where = folder.empty() ? "." : folder;
    struct stat info {};
    return ::stat(where.c_str(), &info) == 0 && S_ISDIR(info.st_mode) &&
           ::faccessat(AT_FDCWD, where.c_str(), W_OK | X_OK, AT_EACCESS) == 0;
}

// Reads up to buffer.size() bytes from offset 0; returns how many arrived before the end of
// the file, or nothing on a read error.
std::optional<std::size_t> readAtStart(int fd, std::span<unsigned char> buffer)
{
    std::size_t done = 0;
    while (done < buffer.size()) {
        const ssize_t got =
            ::pread(fd, buffer.data() + done, buffer.size() - done, static_cast<off_t>(done));
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            return std::nullopt;
        }
        if (got == 0) {
            break;
        }
        done += static_cast<std::size_t>(got);
    }
    return done;
}

bool readRecords(int fd, RankTable& table)
{
    FileBytes image(RecordSize * static_cast<std::size_t>(LoadedRecordCount));
    const std::optional<std::size_t> got = readAtStart(fd, image);
    const RankTable read = decodeRankTable(std::span(image).first(got.value_or(0)));
    std::copy_n(read.begin(), LoadedRecordCount, table.begin());
    return got.has_value();
}

void blankLoadedSlots(RankTable& table)
{
    for (int slot = 0; slot < LoadedSlotCount; ++slot) {
        table[static_cast<std::size_t>(slot)] = RankEntry{};
    }
}

// In place rather than through a new file renamed over it, so that a file shared by several
// users keeps its owner and permissions, and no file of a predictable name is ever made in a
// shared folder. The list lies within the first page of the file, which one write fills
// whole: a program killed during a save leaves the old list or the new one.
bool writeAtStart(int fd, std::span<const unsigned char> bytes)
{
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t written =
            ::pwrite(fd, bytes.data() + done, bytes.size() - done, static_cast<off_t>(done));
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            return false;
        }
        done += static_cast<std::size_t>(written);
    }
    return true;
}

bool flushToDisk(int fd)
{
    struct stat info {};
    // A file removed while it was open takes the save with it when it is closed.
    return ::fsync(fd) == 0 && ::fstat(fd, &info) == 0 && info.st_nlink > 0;
}

}  // namespace

RankFile::RankFile(std::filesystem::path path, std::chrono::milliseconds lockWait)
    : path_(std::move(path)), lockWait_(lockWait)
{
}

RankFile::~RankFile()
{
    close();
}

bool RankFile::open()
{
    if (isOpen()) {
        return true;
    }
    fd_ = openRegularFile(path_, false);
    missing_ = fd_ < 0 && errno == ENOENT && canMakeFileIn(path_.parent_path());
    return isOpen();
}

bool RankFile::isOpen() const
{
    return fd_ >= 0 || missing_;
}

bool RankFile::exists() const
{
    return fd_ >= 0 || findMadeFile();
}

const std::filesystem::path& RankFile::path() const
{
    return path_;
}

std::chrono::milliseconds RankFile::lockWait() const
{
    return lockWait_;
}

bool RankFile::load(RankTable& table) const
{
    if (!isOpen()) {
        return false;
    }
    if (!findMadeFile()) {
        blankLoadedSlots(table);
        return true;
    }
    const WholeFileLock lock(fd_, F_RDLCK, lockWait_);
    if (!lock.mayProceed() || !readRecords(fd_, table)) {
        blankLoadedSlots(table);
        return false;
    }
    return true;
}

bool RankFile::save(const RankTable& table)
{
    Writing writing(*this);
    if (!writing.write(table)) {
        return false;
    }
    writing.release();
    return writing.flush();
}

bool RankFile::update(RankTable& table, const std::function<void(RankTable&)>& change)
{
    Writing writing(*this);
    if (!writing.read(table)) {
        return false;
    }
    change(table);
    if (!writing.write(table)) {
        return false;
    }
    // The data is in place for every reader; the flush need not keep them waiting.
    writing.release();
    return writing.flush();
}

bool RankFile::clear()
{
    if (isOpen() && !findMadeFile()) {
        return true;
    }
    Writing writing(*this);
    if (!writing.blank()) {
        return false;
    }
    writing.release();
    return writing.flush();
}

void RankFile::close()
{
    if (fd_ >= 0) {
        ::close(fd_);
    }
    fd_ = -1;
    missing_ = false;
}

// A file to be made may have been made meanwhile by another copy; it is used from then on.
bool RankFile::findMadeFile() const
{
    if (fd_ < 0 && missing_) {
        fd_ = openRegularFile(path_, false);
        missing_ = fd_ < 0 && errno == ENOENT;
    }
    return fd_ >= 0;
}

bool RankFile::makeIfMissing()
{
    if (fd_ < 0 && missing_) {
        fd_ = openRegularFile(path_, true);
        missing_ = false;
    }
    return fd_ >= 0;
}

RankFile::Writing::Writing(RankFile& file) : file_(file)
{
    if (file_.makeIfMissing()) {
        lock_.emplace(file_.fd_, F_WRLCK, file_.lockWait_);
    }
}

bool RankFile::Writing::ready() const
{
    return lock_ && lock_->mayProceed();
}

bool RankFile::Writing::read(RankTable& table)
{
    return ready() && readRecords(file_.fd_, table);
}

bool RankFile::Writing::write(const RankTable& table)
{
    return ready() && writeAtStart(file_.fd_, encodeRankTable(table));
}

bool RankFile::Writing::blank()
{
    return ready() &&
           writeAtStart(file_.fd_, blankRecords(static_cast<std::size_t>(ClearedRecordCount)));
}

bool RankFile::Writing::flush()
{
    return file_.fd_ >= 0 && flushToDisk(file_.fd_);
}

void RankFile::Writing::release()
{
    if (lock_) {
        lock_->release();
    }
}

}  // namespace qelvo
