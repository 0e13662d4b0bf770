/*
 * Stores programs 0 to 99 into a zeroed kImageSize buffer and writes that buffer through the
 * shared file writer.
 */
#include "files/RawImage.h"

#include "files/FileIO.h"

namespace sondrel {

std::vector<std::uint8_t> buildRawImage(const Bank& bank)
{
    std::vector<std::uint8_t> image(kImageSize, 0);
    bank.storeImage(image.data(), 0, 99);
    return image;
}

int writeRawImage(const Bank& bank, const std::string& path, std::string* reason)
{
    return writeFileReportingFailure(path, buildRawImage(bank), reason);
}

} // namespace sondrel
