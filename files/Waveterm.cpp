/*
 * Reads the two Waveterm file forms into a caller-owned 64 KiB memory image, and writes form A
 * from a bank. parseWavetermA copies records to their addresses, while parseWavetermB copies a
 * fixed-offset image and a trimmed name. wavetermBankName then reads the name back from the same
 * buffer, so it must run after a parse has filled it. buildWavetermA cuts the raw image into data
 * records that parseWavetermA reads back.
 */
#include "files/Waveterm.h"

#include <algorithm>

#include "files/FileIO.h"
#include "files/RawImage.h"
#include "model/Bytes.h"

namespace sondrel {
namespace {

// A record of this type is followed by two bytes that are read and thrown away.
constexpr std::uint8_t kSkipRecord = 0x16;
constexpr std::size_t kSkipRecordBytes = 2;
constexpr std::size_t kDataHeaderBytes = 3; // address high, address low, length
constexpr std::size_t kMaxRecordData = 255;
// What the importer's FF after the data stands for: no record type of its own.
constexpr std::uint8_t kListEnd = 0xFF;

// The 5120-byte image needs 21 records: 20 of 255 bytes cover 5100, and the last carries 20.
constexpr std::size_t kRecordCount = (kImageSize + kMaxRecordData - 1) / kMaxRecordData;
// Each record adds a type byte and three header bytes: 21 * 4 + 5120 = 5204.
constexpr std::size_t kWavetermAFileSize = kRecordCount * (1 + kDataHeaderBytes) + kImageSize;
static_assert(kWavetermAFileSize == 5204);

constexpr std::size_t kBLengthAt = 20;
constexpr std::size_t kBNameAt = 38;
constexpr std::size_t kBNameSize = 64;
constexpr std::size_t kBImageAt = 102;
// 102 + 5120 = 5222, the shortest file that parseWavetermB accepts.
constexpr std::size_t kBFileSize = kBImageAt + kImageSize;
static_assert(kBNameAt + kBNameSize == kBImageAt);
// The name, at most 64 bytes, plus its NUL ends at 49408, inside the 65536-byte image.
static_assert(kWavetermNameAddress + kBNameSize < kWavetermMemorySize);

// Skips zero bytes and takes the next record type; the end of the data ends the list.
std::uint8_t nextRecordType(ByteReader& reader)
{
    // The returned kListEnd is neither a skip nor a data type, so running out of data ends the
    // list. For an empty file it makes the first record of no known type.
    std::span<const std::uint8_t> byte;
    while (reader.take(1, byte)) {
        if (byte[0] != 0) {
            return byte[0];
        }
    }
    return kListEnd;
}

} // namespace

bool parseWavetermA(std::span<const std::uint8_t> file, std::uint8_t* memoryImage,
                    std::string* reason)
{
    const auto refuse = [reason](const char* text) {
        if (reason != nullptr) {
            *reason = text;
        }
        return false;
    };
    ByteReader reader(file);
    // Only the first type read can be refused as unknown; any later unknown type ends the list
    // successfully.
    for (bool first = true;; first = false) {
        const std::uint8_t type = nextRecordType(reader);
        std::span<const std::uint8_t> bytes;
        if (type == kSkipRecord) {
            if (!reader.take(kSkipRecordBytes, bytes)) {
                return refuse("a record runs past the end of the file");
            }
        } else if (type == kWavetermADataRecord) {
            if (!reader.take(kDataHeaderBytes, bytes)) {
                return refuse("a record runs past the end of the file");
            }
            // The address can be up to 65535 and the length up to 255.
            const std::size_t address = readBE16(bytes.data());
            const std::size_t length = bytes[2];
            std::span<const std::uint8_t> data;
            if (!reader.take(length, data)) {
                return refuse("a record's data runs past the end of the file");
            }
            // The address is at most 65535, so the subtraction cannot underflow. At address 0xFFF0
            // with length 0x20, 32 exceeds 16 and the record is refused.
            if (length > kWavetermMemorySize - address) {
                return refuse("a record's data runs past the top of the 64 KiB memory");
            }
            // A later record overwrites an earlier one where their addresses overlap.
            std::copy(data.begin(), data.end(), memoryImage + address);
        } else if (first) {
            return refuse("the first record is of no known type");
        } else {
            // Whatever bytes follow the ending type are not read.
            return true;
        }
    }
}

bool parseWavetermB(std::span<const std::uint8_t> file, std::uint8_t* memoryImage,
                    std::string* reason)
{
    if (file.size() < kBFileSize) {
        if (reason != nullptr) {
            *reason = "the file is shorter than its 5222-byte layout";
        }
        return false;
    }
    // Only a lower bound is checked; a larger declared length is accepted, and still exactly 5120
    // bytes are copied.
    const std::size_t declared = readBE16(file.data() + kBLengthAt);
    if (declared < kImageSize) {
        if (reason != nullptr) {
            *reason = "the file declares " + std::to_string(declared) +
                      " data bytes, fewer than the 5120 of a memory image";
        }
        return false;
    }
    std::copy_n(file.begin() + kBImageAt, kImageSize, memoryImage);

    // Trailing spaces go, down to and including the first byte: an all-space field is no name.
    std::span<const std::uint8_t> name = file.subspan(kBNameAt, kBNameSize);
    // The trim comes before the NUL search: "AB\0CD  " trims to "AB\0CD" and is then cut to "AB".
    while (!name.empty() && name.back() == ' ') {
        name = name.first(name.size() - 1);
    }
    const auto end = std::find(name.begin(), name.end(), std::uint8_t{0});
    // The NUL written after the name ends it for wavetermBankName.
    std::uint8_t* out = std::copy(name.begin(), end, memoryImage + kWavetermNameAddress);
    *out = 0;
    return true;
}

std::string wavetermBankName(const std::uint8_t* memoryImage)
{
    // memoryImage must hold kWavetermMemorySize bytes; the scan stops at the first NUL or at the
    // end of that memory.
    const std::uint8_t* begin = memoryImage + kWavetermNameAddress;
    const std::uint8_t* end = std::find(begin, memoryImage + kWavetermMemorySize, std::uint8_t{0});
    std::string name;
    name.reserve(static_cast<std::size_t>(end - begin));
    // Each byte becomes one char as it is, with no conversion of encoding.
    for (const std::uint8_t* p = begin; p != end; ++p) {
        name.push_back(static_cast<char>(*p));
    }
    return name;
}

std::vector<std::uint8_t> buildWavetermA(const Bank& bank)
{
    const std::vector<std::uint8_t> image = buildRawImage(bank);
    std::vector<std::uint8_t> file;
    file.reserve(kWavetermAFileSize);
    // Records start at addresses 0, 255, 510 and so on; n shrinks only for the last piece.
    for (std::size_t address = 0; address < image.size(); address += kMaxRecordData) {
        const std::size_t n = std::min(kMaxRecordData, image.size() - address);
        // Only the first element is given, so the address and length bytes start at zero before
        // they are set.
        std::array<std::uint8_t, 1 + kDataHeaderBytes> header{kWavetermADataRecord};
        writeBE16(header.data() + 1, static_cast<std::uint16_t>(address));
        header[3] = static_cast<std::uint8_t>(n);
        file.insert(file.end(), header.begin(), header.end());
        file.insert(file.end(), image.begin() + static_cast<std::ptrdiff_t>(address),
                    image.begin() + static_cast<std::ptrdiff_t>(address + n));
    }
    // No end record is written; the reader ends the list when it runs out of data.
    return file;
}

int writeWavetermA(const Bank& bank, const std::string& path, std::string* reason)
{
    return writeFileReportingFailure(path, buildWavetermA(bank), reason);
}

} // namespace sondrel
