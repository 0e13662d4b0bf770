#include "files/Wave2VFxb.h"

#include <algorithm>

#include "files/FileIO.h"
#include "model/Bank.h"
#include "model/Wave2VLayout.h"

namespace sondrel {

static_assert(kWave2VSteinbergFileLength == kWave2VBankSize);

std::vector<std::uint8_t> buildWave2VFxb(const Bank& bank, std::int32_t fxVersion,
                                         std::size_t fileLength)
{
    std::vector<std::uint8_t> bytes(std::max(fileLength, kWave2VBankSize));
    bank.storeWave2V(bytes.data(), 0, kWave2VBankPrograms - 1, 0, fxVersion);
    return bytes;
}

int writeWave2VFxb(const Bank& bank, const std::string& path, std::int32_t fxVersion,
                   std::size_t fileLength, std::string* reason)
{
    return writeFileReportingFailure(path, buildWave2VFxb(bank, fxVersion, fileLength), reason);
}

} // namespace sondrel
