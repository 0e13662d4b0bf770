#include "files/BankFile.h"

#include <optional>

#include "files/BankStream.h"
#include "files/Import.h"

namespace sondrel {

LoadedBank readBankBytes(std::span<const std::uint8_t> bytes, int imageType)
{
    if (startsWithBankHeader(bytes)) {
        LoadedBank document;
        readBankStream(document.bank, bytes);
        document.kind = FileKind::Native;
        return document;
    }
    // The document takes the imported bank over as assigning it over a new bank
    // would: counts, name and records, while the flag stays that of a new bank.
    LoadedBank document = importBank(bytes, imageType);
    document.bank.isWave2V = false;
    return document;
}

LoadedBank readBankFile(const std::string& path, int imageType, Waiting waiting)
{
    std::optional<FileReader> file;
    try {
        file.emplace(path, kMaxInputFileSize, waiting);
    } catch (const Failure& f) {
        throw inputFailure(f);
    }
    // A native file is read record by record as it comes, never whole; a pipe or a
    // device is read to its end first, so that its size limit holds as before.
    if (!file->isRegular() || !startsWithBankHeader(file->peek(kBankHeaderSize))) {
        return readBankBytes(readInputRest(*file), imageType);
    }
    LoadedBank document;
    try {
        readBankStream(document.bank, *file);
    } catch (const Failure&) {
        if (file->failure()) {
            throw inputFailure(*file->failure());
        }
        throw;
    }
    document.kind = FileKind::Native;
    return document;
}

} // namespace sondrel
