/*
 * Keeps an .fxb bank in memory with its header and program words in host order, so readers use
 * plain host reads. parse validates a whole file on a copy and commits it only when every check
 * passes; load feeds it a file's bytes, and createChunkBank builds a zeroed chunk bank. fileBytes
 * turns a copy back to file order and save writes that copy, so the in-memory form is never
 * converted back. m_data and m_isChunkBank change together, and only in parse, createChunkBank and
 * clear.
 */
#include "files/FxbFile.h"

#include <array>
#include <new>
#include <utility>

#include "files/FileIO.h"
#include "model/Failure.h"

namespace sondrel {
namespace {

// Three bytes follow the chunk of a bank made by createChunkBank and travel with the file.
constexpr std::size_t kChunkBankTrailer = 3;

// Converts four-byte words in place; the same call serves both directions, toward host order in
// parse and toward file order in fileBytes.
void swapWords(std::uint8_t* p, std::size_t words)
{
    for (std::size_t k = 0; k < words; ++k) {
        swapWordToHost(p + 4 * k);
    }
}

enum class Toward { host, file };

// Converts the program chunks of an 'FxBk' bank between file and host order, each
// chunk walked by its own parameter count. Stops at the first chunk that is not a
// 'CcnK' 'FxCk' chunk lying wholly within the data and returns why; the chunks before
// it are converted. Returns an empty text when every chunk was converted.
std::string convertPrograms(std::span<std::uint8_t> data, std::int32_t programs, Toward toward)
{
    // Program chunks start right after the 156-byte bank header; parse has already checked that
    // the header fits, so pos never exceeds the data's size.
    std::size_t pos = kFxbBankHeaderSize;
    for (std::int32_t p = 0; p < programs; ++p) {
        const auto program = [p] { return "program " + std::to_string(p); };
        // Comparing the room that is left, rather than adding to pos, keeps this test free of
        // overflow.
        if (data.size() - pos < kFxbProgramParamsAt) {
            return program() + " runs past the end of the file";
        }
        std::uint8_t* chunk = data.data() + pos;
        // Toward host the words are still big-endian and must be decoded; toward file they are
        // already in host order.
        auto word = [&](FxbWord w) {
            return toward == Toward::host ? readBE32(chunk + w) : readHost32(chunk + w);
        };
        if (word(kFxbChunkMagic) != kFxbChunkMagicValue || word(kFxbFxMagic) != kFxbProgramMagic) {
            return program() + " is not a program chunk";
        }
        // The count is read as signed, so a word from 2^31 up comes out negative and is refused.
        const auto count = static_cast<std::int32_t>(word(kFxbCount));
        if (count < 0) {
            return program() + " has a negative parameter count";
        }
        // Divides the room instead of multiplying the count, so a huge count cannot overflow; with
        // 40 bytes left after the chunk header, at most 10 parameters fit.
        if (static_cast<std::size_t>(count) > (data.size() - pos - kFxbProgramParamsAt) / 4) {
            return "the parameters of " + program() + " run past the end of the file";
        }
        // Swapping only after every check leaves a refused chunk exactly as it was found.
        swapWords(chunk, kFxbHeaderWords);
        swapWords(chunk + kFxbProgramParamsAt, static_cast<std::size_t>(count));
        // With a count of 10, the next chunk begins kFxbProgramParamsAt + 40 bytes further on.
        pos += kFxbProgramParamsAt + 4 * static_cast<std::size_t>(count);
    }
    return {};
}

// Sets *reason when given; false for the caller to return.
bool refuse(std::string* reason, std::string text)
{
    if (reason != nullptr) {
        *reason = std::move(text);
    }
    return false;
}

} // namespace

// The reason is dropped and only success or failure is reported; parse leaves the content alone on
// failure.
bool FxbFile::load(const std::string& path)
{
    std::vector<std::uint8_t> bytes;
    try {
        bytes = readWholeFile(path);
    } catch (const Failure&) {
        return false;
    } catch (const std::bad_alloc&) {
        return false;
    }
    return parse(bytes);
}

bool FxbFile::parse(std::span<const std::uint8_t> bytes, std::string* reason)
{
    if (bytes.size() < kFxbBankHeaderSize) {
        return refuse(reason, "the file is shorter than a bank header (156 bytes)");
    }
    // Working on a copy keeps the caller's bytes untouched and the current content unchanged until
    // every check has passed.
    std::vector<std::uint8_t> copy;
    try {
        copy.assign(bytes.begin(), bytes.end());
    } catch (const std::bad_alloc&) {
        return refuse(reason, "out of memory");
    }
    // The header words are put in host order first, so the checks below read them with plain host
    // reads.
    swapWords(copy.data(), kFxbHeaderWords);
    if (readHost32(copy.data() + kFxbChunkMagic) != kFxbChunkMagicValue) {
        return refuse(reason, "the bank header has the wrong chunk magic");
    }
    if (readHost32s(copy.data() + kFxbVersion) > kFxbMaxVersion) {
        return refuse(reason, "the bank's format version is above 2");
    }
    const std::uint32_t fxMagic = readHost32(copy.data() + kFxbFxMagic);
    if (fxMagic == kFxbRegularBank) {
        // A negative program count converts no program.
        const std::string fault =
            convertPrograms(copy, readHost32s(copy.data() + kFxbCount), Toward::host);
        if (!fault.empty()) {
            return refuse(reason, fault);
        }
    } else if (fxMagic == kFxbChunkBank) {
        if (copy.size() < kFxbChunkAt) {
            return refuse(reason, "the file ends before the chunk size");
        }
        swapWordToHost(copy.data() + kFxbChunkSizeAt);
        const std::uint32_t chunkSize = readHost32(copy.data() + kFxbChunkSizeAt);
        // Bytes after the chunk are allowed and kept: a 65927-byte file with chunk size 65764
        // leaves three.
        if (chunkSize > kFxbMaxChunkSize || chunkSize > copy.size() - kFxbChunkAt) {
            return refuse(reason, "the chunk runs past the end of the file");
        }
    } else {
        return refuse(reason,
                      "the bank header's fx magic is that of neither a regular nor a chunk bank");
    }
    m_data = std::move(copy);
    m_isChunkBank = fxMagic == kFxbChunkBank;
    return true;
}

bool FxbFile::createChunkBank(std::size_t chunkSize)
{
    if (chunkSize > kFxbMaxChunkSize) {
        return false;
    }
    std::vector<std::uint8_t> bank;
    try {
        // resize zero-fills, so chunk and trailer start as zeros; 65764 chunk bytes give 160 +
        // 65764 + 3 = 65927 bytes.
        bank.resize(kFxbChunkAt + chunkSize + kChunkBankTrailer);
    } catch (const std::bad_alloc&) {
        return false;
    }
    constexpr std::array<std::pair<FxbWord, std::uint32_t>, 4> kHeader{{
        {kFxbChunkMagic, kFxbChunkMagicValue},
        {kFxbFxMagic, kFxbChunkBank},
        {kFxbVersion, static_cast<std::uint32_t>(kFxbMaxVersion)},
        {kFxbCount, 1},
    }};
    for (const auto& [word, value] : kHeader) {
        writeHost32(bank.data() + word, value);
    }
    writeHost32(bank.data() + kFxbChunkSizeAt, static_cast<std::uint32_t>(chunkSize));
    m_data = std::move(bank);
    m_isChunkBank = true;
    return true;
}

std::vector<std::uint8_t> FxbFile::fileBytes() const
{
    std::vector<std::uint8_t> bytes = m_data;
    if (bytes.empty()) {
        return bytes;
    }
    // Read from the host-order member before the copy's header words are swapped back.
    const std::int32_t programs = programCount();
    swapWords(bytes.data(), kFxbHeaderWords);
    if (m_isChunkBank) {
        swapWordToHost(bytes.data() + kFxbChunkSizeAt);
    } else {
        // Chunks that do not lie wholly within the data are left as they are.
        static_cast<void>(convertPrograms(bytes, programs, Toward::file));
    }
    return bytes;
}

bool FxbFile::save(const std::string& path, std::string* reason) const
{
    if (empty()) {
        if (reason != nullptr) {
            *reason = "cannot write " + path + ": no bank to write";
        }
        return false;
    }
    try {
        return writeFileReportingFailure(path, fileBytes(), reason) == 0;
    } catch (const std::bad_alloc&) {
        if (reason != nullptr) {
            *reason = "cannot write " + path + ": out of memory";
        }
        return false;
    }
}

void FxbFile::clear()
{
    m_data.clear();
    // Releases the buffer itself, not just its length.
    m_data.shrink_to_fit();
    m_isChunkBank = false;
}

const std::uint8_t* FxbFile::program(int i) const
{
    if (m_data.empty() || m_isChunkBank || i < 0 ||
        m_data.size() - kFxbBankHeaderSize < kFxbProgramParamsAt) {
        return nullptr;
    }
    const std::int32_t firstCount = readHost32s(m_data.data() + kFxbBankHeaderSize + kFxbCount);
    if (firstCount < 0) {
        return nullptr;
    }
    // Wide and division-first, so that a lying parameter count cannot overflow the position.
    const std::uint64_t stride =
        kFxbProgramParamsAt + 4 * std::uint64_t{static_cast<std::uint32_t>(firstCount)};
    // Only whole strides count: with a first count of 10, index i is accepted while i + 1 strides
    // of kFxbProgramParamsAt + 40 bytes fit after the header.
    const std::uint64_t room = m_data.size() - kFxbBankHeaderSize;
    const auto index = static_cast<std::uint64_t>(i);
    if (index >= room / stride) {
        return nullptr;
    }
    return m_data.data() + kFxbBankHeaderSize + index * stride;
}

const std::uint8_t* FxbFile::chunk() const
{
    return m_isChunkBank ? m_data.data() + kFxbChunkAt : nullptr;
}

std::uint8_t* FxbFile::chunk()
{
    return m_isChunkBank ? m_data.data() + kFxbChunkAt : nullptr;
}

std::size_t FxbFile::chunkSize() const
{
    return m_isChunkBank ? readHost32(m_data.data() + kFxbChunkSizeAt) : 0;
}

std::uint32_t FxbFile::headerWord(FxbWord word) const
{
    return m_data.empty() ? 0 : readHost32(m_data.data() + word);
}

void FxbFile::setHeaderWord(FxbWord word, std::uint32_t value)
{
    if (!m_data.empty()) {
        writeHost32(m_data.data() + word, value);
    }
}

} // namespace sondrel
