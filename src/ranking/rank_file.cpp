// SPDX-FileCopyrightText: 2026 Qelvo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ranking/rank_file.h"

#include "ranking/rank_record.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <thread>
#include <utility>
#include <vector>

namespace qelvo {
namespace {

constexpr std::size_t imageSize(int recordCount)
{
    return RecordSize * static_cast<std::size_t>(recordCount);
}

// Opens `path` read/write, creating it when missing. O_NONBLOCK keeps a FIFO or device put in
// the file's place from stalling the open; anything but a regular file is refused.
int openRegularFile(const std::filesystem::path& path)
{
    const int fd =
        ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0666);
    if (fd < 0) {
        return -1;
    }
    struct stat info {};
    const int flags = ::fcntl(fd, F_GETFL);
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || flags < 0 ||
        ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Reads up to buffer.size() bytes from offset 0; returns how many arrived before the end of the
// file or an error.
std::size_t readAtStart(int fd, std::span<unsigned char> buffer, bool& failed)
{
    std::size_t done = 0;
    while (done < buffer.size()) {
        const ssize_t got =
            ::pread(fd, buffer.data() + done, buffer.size() - done, static_cast<off_t>(done));
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            failed = got < 0;
            break;
        }
        done += static_cast<std::size_t>(got);
    }
    return done;
}

// A lock on the whole file, held for the life of the object. It is asked for again every few
// milliseconds until the wait is over; then, or when the file system has no locks, the
// operation goes on without it, as it would have without locking at all.
class WholeFileLock {
public:
    WholeFileLock(int fd, short type, std::chrono::milliseconds wait) : fd_(fd)
    {
        constexpr std::chrono::milliseconds retry{5};
        const auto deadline = std::chrono::steady_clock::now() + wait;
        while (!request(type)) {
            if ((errno != EAGAIN && errno != EACCES && errno != EINTR) ||
                std::chrono::steady_clock::now() >= deadline) {
                return;
            }
            std::this_thread::sleep_for(retry);
        }
        held_ = true;
    }
    ~WholeFileLock()
    {
        if (held_) {
            request(F_UNLCK);
        }
    }
    WholeFileLock(const WholeFileLock&) = delete;
    WholeFileLock& operator=(const WholeFileLock&) = delete;

private:
    bool request(short type) const
    {
        struct flock lock {};
        lock.l_type = type;
        lock.l_whence = SEEK_SET;  // l_start and l_len 0: from the start to any length
        return ::fcntl(fd_, F_OFD_SETLK, &lock) == 0;
    }

    int fd_;
    bool held_ = false;
};

std::vector<unsigned char> blankImage(int recordCount)
{
    std::vector<unsigned char> image;
    image.reserve(imageSize(recordCount));
    const RecordBytes blank = encodeRecord(RankEntry{});
    for (int n = 0; n < recordCount; ++n) {
        image.insert(image.end(), blank.begin(), blank.end());
    }
    return image;
}

std::vector<unsigned char> tableImage(const RankTable& table)
{
    std::vector<unsigned char> image;
    image.reserve(imageSize(RankTableSize));
    for (const RankEntry& entry : table) {
        const RecordBytes record = encodeRecord(entry);
        image.insert(image.end(), record.begin(), record.end());
    }
    return image;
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
    if (!isOpen()) {
        fd_ = openRegularFile(path_);
    }
    return isOpen();
}

bool RankFile::isOpen() const
{
    return fd_ >= 0;
}

const std::filesystem::path& RankFile::path() const
{
    return path_;
}

bool RankFile::load(RankTable& table) const
{
    if (!isOpen()) {
        return false;
    }
    const WholeFileLock lock(fd_, F_RDLCK, lockWait_);
    return readRecords(table);
}

bool RankFile::save(const RankTable& table)
{
    if (!isOpen()) {
        return false;
    }
    const WholeFileLock lock(fd_, F_WRLCK, lockWait_);
    return writeAtStart(tableImage(table));
}

bool RankFile::update(RankTable& table, const std::function<void(RankTable&)>& change)
{
    if (!isOpen()) {
        return false;
    }
    const WholeFileLock lock(fd_, F_WRLCK, lockWait_);
    readRecords(table);
    change(table);
    return writeAtStart(tableImage(table));
}

bool RankFile::clear()
{
    if (!isOpen()) {
        return false;
    }
    const WholeFileLock lock(fd_, F_WRLCK, lockWait_);
    return writeAtStart(blankImage(ClearedRecordCount));
}

void RankFile::close()
{
    if (isOpen()) {
        ::close(fd_);
        fd_ = -1;
    }
}

bool RankFile::readRecords(RankTable& table) const
{
    std::vector<unsigned char> image(imageSize(LoadedRecordCount));
    bool failed = false;
    const std::size_t got = readAtStart(fd_, image, failed);
    const std::span<const unsigned char> bytes(image);
    for (std::size_t slot = 0; slot < static_cast<std::size_t>(LoadedRecordCount); ++slot) {
        const std::size_t end = (slot + 1) * RecordSize;
        table[slot] = end <= got ? decodeRecord(bytes.subspan(end - RecordSize).first<RecordSize>())
                                 : RankEntry{};
    }
    return !failed;
}

// In place rather than through a new file renamed over it, so that a file shared by several
// users keeps its owner and permissions. The list lies within the first page of the file, which
// one write fills whole: a program killed during a save leaves the old list or the new one.
bool RankFile::writeAtStart(std::span<const unsigned char> bytes)
{
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t written =
            ::pwrite(fd_, bytes.data() + done, bytes.size() - done, static_cast<off_t>(done));
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            return false;
        }
        done += static_cast<std::size_t>(written);
    }
    struct stat info {};
    // A file removed while it was open takes the save with it when it is closed.
    return ::fsync(fd_) == 0 && ::fstat(fd_, &info) == 0 && info.st_nlink > 0;
}

}  // namespace qelvo
