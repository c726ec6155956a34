// Feeds arbitrary bytes to the record codec and, as the contents of a ranking file, to load,
// save and a second load. Besides the sanitizers' checks it traps when a save does not write
// the whole list, when bytes past the list change, or when a saved list does not read back to
// the same records.

#include "ranking/rank_file.h"
#include "ranking/rank_record.h"

#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <span>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;

constexpr std::size_t SavedSize = qelvo::RecordSize * qelvo::RankTableSize;
constexpr std::string_view ReplacementCharacter = "\xEF\xBF\xBD";

void require(bool condition)
{
    if (!condition) {
        __builtin_trap();
    }
}

// A folder of this process's own under TMPDIR, removed at exit. scripts/fuzz.sh points TMPDIR
// at tmpfs, since every save is flushed to disk, and removes what a crash leaves behind.
class ScratchFolder {
public:
    ScratchFolder()
    {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "qelvo-fuzz-XXXXXX").string();
        require(::mkdtemp(pattern.data()) != nullptr);
        folder_ = pattern;
    }
    ~ScratchFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    std::filesystem::path file() const { return folder_ / "86725.rnk"; }

private:
    std::filesystem::path folder_;
};

const std::filesystem::path& scratchFile()
{
    static const ScratchFolder folder;
    static const std::filesystem::path file = folder.file();
    return file;
}

Bytes readAll(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    Bytes bytes(std::filesystem::file_size(path));
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    require(in.good());
    return bytes;
}

void writeAll(const std::filesystem::path& path, std::span<const std::uint8_t> bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    require(out.good());
}

// A record read from any bytes is written in a form that reads back to itself.
void checkRecord(std::span<const unsigned char, qelvo::RecordSize> record)
{
    const qelvo::RankEntry entry = qelvo::decodeRecord(record);
    const qelvo::RecordBytes written = qelvo::encodeRecord(entry);
    const qelvo::RankEntry reread = qelvo::decodeRecord(written);
    require(reread.score == entry.score);
    require(reread.name.find(ReplacementCharacter) == std::string::npos);
    require(qelvo::encodeRecord(reread) == written);
}

// Any text, valid UTF-8 or not, fits the name field and reads back to the same bytes.
void checkName(std::string_view text)
{
    const auto field = qelvo::encodeName(text);
    const std::string name = qelvo::decodeName(field);
    require(name.find(ReplacementCharacter) == std::string::npos);
    require(qelvo::encodeName(name) == field);
}

void checkFile(std::span<const std::uint8_t> input)
{
    const std::filesystem::path& path = scratchFile();
    writeAll(path, input);

    qelvo::RankFile file(path);
    require(file.open());
    qelvo::RankTable table;
    file.load(table);
    require(file.save(table));
    file.close();

    const Bytes saved = readAll(path);
    require(saved.size() == std::max(SavedSize, input.size()));
    if (input.size() > SavedSize) {
        require(std::equal(saved.begin() + SavedSize, saved.end(), input.begin() + SavedSize));
    }

    qelvo::RankTable reread;
    require(file.open());
    file.load(reread);
    require(file.save(reread));
    file.close();
    require(readAll(path) == saved);
    for (std::size_t slot = 0; slot < qelvo::RankTableSize; ++slot) {
        const auto record =
            qelvo::encodeRecord(slot < qelvo::LoadedSlotCount ? reread[slot] : qelvo::RankEntry{});
        require(std::equal(record.begin(), record.end(), saved.begin() + qelvo::RecordSize * slot));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::span<const std::uint8_t> input(data, size);
    for (std::size_t at = 0; at + qelvo::RecordSize <= size; at += qelvo::RecordSize) {
        checkRecord(input.subspan(at).first<qelvo::RecordSize>());
    }
    checkName(std::string_view(reinterpret_cast<const char*>(data), size));
    checkFile(input);
    return 0;
}
