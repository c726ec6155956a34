#include "ranking/rank_file.h"

#include "ranking/rank_record.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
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

RankFile::RankFile(std::filesystem::path path) : path_(std::move(path)) {}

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

bool RankFile::save(const RankTable& table)
{
    return writeAtStart(tableImage(table));
}

bool RankFile::clear()
{
    return writeAtStart(blankImage(ClearedRecordCount));
}

void RankFile::close()
{
    if (isOpen()) {
        ::close(fd_);
        fd_ = -1;
    }
}

bool RankFile::writeAtStart(std::span<const unsigned char> bytes)
{
    if (!isOpen()) {
        return false;
    }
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
    return ::fsync(fd_) == 0;
}

}  // namespace qelvo
