/*
 * Converts between a bank's raw memory image and a single SysEx dump that carries each image byte
 * as two bytes, high nibble first. decodeSysEx skips the header bytes without checking them and
 * packs pairs back into a fixed-size image. buildSysEx takes the image from buildRawImage, splits
 * every byte and closes with F7. writeSysEx hands those bytes to writeFileReportingFailure.
 */
#include "files/SysEx.h"

#include <algorithm>

#include "files/FileIO.h"
#include "files/RawImage.h"

namespace sondrel {

std::array<std::uint8_t, kImageSize> decodeSysEx(std::span<const std::uint8_t> file)
{
    std::array<std::uint8_t, kImageSize> image{};
    // A file no longer than the header leaves data empty, so the returned image stays all zero.
    const std::span<const std::uint8_t> data = file.size() > kSysExHeader.size()
                                                   ? file.subspan(kSysExHeader.size())
                                                   : std::span<const std::uint8_t>{};
    // An odd trailing byte makes no pair and is ignored, as is anything beyond kImageSize pairs.
    const std::size_t pairs = std::min(data.size() / 2, kImageSize);
    for (std::size_t k = 0; k < pairs; ++k) {
        const std::uint8_t high = data[2 * k];
        const std::uint8_t low = data[2 * k + 1];
        if (high == kSysExEnd || low == kSysExEnd) {
            break;
        }
        // Only the low nibble of low is kept, and the cast drops high's bits above four: high
        // 0x03, low 0x0A gives 0x3A; high 0x13 also gives 0x3_.
        image[k] = static_cast<std::uint8_t>((high << 4) | (low & 0x0F));
    }
    return image;
}

std::vector<std::uint8_t> buildSysEx(const Bank& bank)
{
    const std::vector<std::uint8_t> image = buildRawImage(bank);
    std::vector<std::uint8_t> file(kSysExHeader.begin(), kSysExHeader.end());
    file.reserve(kSysExFileSize);
    for (const std::uint8_t byte : image) {
        // Byte 0xA7 becomes 0x0A then 0x07, so every data byte stays below F7 and cannot end the
        // message early.
        file.push_back(static_cast<std::uint8_t>(byte >> 4));
        file.push_back(static_cast<std::uint8_t>(byte & 0x0F));
    }
    file.push_back(kSysExEnd);
    return file;
}

int writeSysEx(const Bank& bank, const std::string& path, std::string* reason)
{
    return writeFileReportingFailure(path, buildSysEx(bank), reason);
}

} // namespace sondrel
