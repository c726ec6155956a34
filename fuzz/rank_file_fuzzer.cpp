// SPDX-FileCopyrightText: 2026 Qelvo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Feeds arbitrary bytes to the record codec and, as the contents of a ranking file, to load,
// save, update, a second load and clear. Besides the sanitizers' checks it traps when a save
// does not write the whole list, when bytes past the list change, when a saved list does not
// read back to the same records, when clear() blanks other than records 1..11, and when a name
// is not fitted into its field by the rule: the longest run of its first whole characters that
// fits 10 bytes, each in its CP932 form, "?" for a character CP932 lacks and for nothing else.

#include "ranking/code_page.h"
#include "ranking/rank_file.h"
#include "ranking/rank_record.h"

#include <iconv.h>
#include <unistd.h>

#include <algorithm>
#include <array>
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

// Length of the UTF-8 character at the start of `text`, which is known to be well formed.
std::size_t characterLength(std::string_view text)
{
    const auto lead = static_cast<unsigned char>(text.front());
    return lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
}

// The CP932 form of one character straight from iconv, "?" when it has none. iconv drops some
// characters without a word (the tag characters): no output is no form as well.
std::string referenceForm(iconv_t cd, std::string_view character)
{
    std::string in(character);
    std::array<char, 16> out{};
    char* inPtr = in.data();
    char* outPtr = out.data();
    std::size_t inLeft = in.size();
    std::size_t outLeft = out.size();
    const std::size_t result = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    const auto length = static_cast<std::size_t>(outPtr - out.data());
    if (result == static_cast<std::size_t>(-1) || inLeft != 0 || length == 0) {
        return "?";
    }
    return std::string(out.data(), length);
}

// A well-formed name of any length is fitted by the rule, checked against iconv character by
// character: it keeps its first characters while they fit whole, so at most 10 bytes, a prefix
// of the name, no character split and nothing replaced that CP932 holds.
void checkFitting(std::string_view name)
{
    static const iconv_t cd = iconv_open("CP932", "UTF-8");
    require(cd != reinterpret_cast<iconv_t>(-1));
    std::string expected;
    for (std::string_view rest = name; !rest.empty();) {
        const std::size_t length = std::min(characterLength(rest), rest.size());
        const std::string form = referenceForm(cd, rest.substr(0, length));
        if (expected.size() + form.size() > qelvo::NameFieldSize) {
            break;
        }
        expected += form;
        rest.remove_prefix(length);
    }
    expected.resize(qelvo::NameFieldSize, static_cast<char>(qelvo::NamePadding));
    const auto field = qelvo::encodeName(name);
    require(std::equal(field.begin(), field.end(), expected.begin(),
                       [](unsigned char a, char b) { return a == static_cast<unsigned char>(b); }));
}

// Whether `text` is well-formed UTF-8 as iconv reads it: no stray bytes, overlong forms or
// surrogates.
bool isWellFormed(std::string_view text)
{
    static const iconv_t cd = iconv_open("UTF-32LE", "UTF-8");
    require(cd != reinterpret_cast<iconv_t>(-1));
    std::string in(text);
    std::vector<char> out(4 * text.size() + 4);
    char* inPtr = in.data();
    char* outPtr = out.data();
    std::size_t inLeft = in.size();
    std::size_t outLeft = out.size();
    const std::size_t result = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    return result != static_cast<std::size_t>(-1) && inLeft == 0;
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
    // A save placing nothing into what the file holds writes it unchanged.
    qelvo::RankTable updated;
    require(file.update(updated, [](qelvo::RankTable&) {}));
    file.close();
    require(readAll(path) == saved);
    for (std::size_t slot = 0; slot < qelvo::RankTableSize; ++slot) {
        const auto record =
            qelvo::encodeRecord(slot < qelvo::LoadedSlotCount ? reread[slot] : qelvo::RankEntry{});
        require(std::equal(record.begin(), record.end(), saved.begin() + qelvo::RecordSize * slot));
    }

    require(file.open());
    require(file.clear());
    file.close();
    const Bytes cleared = readAll(path);
    constexpr std::size_t clearedSize = qelvo::RecordSize * qelvo::ClearedRecordCount;
    require(cleared.size() == saved.size());
    const qelvo::RecordBytes blank = qelvo::encodeRecord(qelvo::RankEntry{});
    for (std::size_t at = 0; at < clearedSize; at += qelvo::RecordSize) {
        require(std::equal(blank.begin(), blank.end(), cleared.begin() + at));
    }
    require(std::equal(cleared.begin() + clearedSize, cleared.end(), saved.begin() + clearedSize));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::span<const std::uint8_t> input(data, size);
    for (std::size_t at = 0; at + qelvo::RecordSize <= size; at += qelvo::RecordSize) {
        checkRecord(input.subspan(at).first<qelvo::RecordSize>());
    }
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    checkName(text);
    if (isWellFormed(text)) {
        checkFitting(text);
    }
    // Any bytes read as CP932 are a well-formed name, mostly of Japanese characters and of
    // U+FFFD, which CP932 lacks.
    checkFitting(qelvo::fromCp932(text));
    checkFile(input);
    return 0;
}
