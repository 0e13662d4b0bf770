#include "files/BankFile.h"

#include "files/BankStream.h"
#include "files/Import.h"

namespace sondrel {

LoadedBank readBankBytes(std::span<const std::uint8_t> bytes, int imageType)
{
    LoadedBank document;
    if (startsWithBankHeader(bytes)) {
        readBankStream(document.bank, bytes);
        document.kind = FileKind::Native;
        return document;
    }
    const LoadedBank imported = importBank(bytes, imageType);
    document.bank.assign(imported.bank);
    document.kind = imported.kind;
    return document;
}

LoadedBank readBankFile(const std::string& path, int imageType, Waiting waiting)
{
    return readBankBytes(readInputFile(path, waiting), imageType);
}

} // namespace sondrel
