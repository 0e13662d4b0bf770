/*
 * Converts the records at chosen positions of a bank into the byte block placed on the clipboard
 * and back, and picks which listed clipboard format counts as the first. makeBlock has the record
 * kind extract those positions into a bank, writes that bank's stream and copies the bytes into a
 * QByteArray. readBlock parses a block back into a bank. The two helpers only reinterpret the same
 * bytes as char or uint8_t. The span from bytesOf points into the QByteArray, so it is valid only
 * while that array lives unchanged.
 */
#include "views/ClipboardBlock.h"

#include <algorithm>
#include <array>
#include <vector>

#include <QLatin1String>

#include "files/BankStream.h"
#include "model/Bank.h"
#include "views/RecordKind.h"

namespace {

// Targets that describe the selection rather than offer data, and Qt's own
// image format that it lists whenever an image type is offered.
constexpr std::array<QLatin1String, 5> kNotContentFormats{
    QLatin1String("TARGETS"), QLatin1String("MULTIPLE"), QLatin1String("TIMESTAMP"),
    QLatin1String("SAVE_TARGETS"), QLatin1String("application/x-qt-image")};

QByteArray toByteArray(const std::vector<std::uint8_t>& stream)
{
    return QByteArray(reinterpret_cast<const char*>(stream.data()),
                      static_cast<qsizetype>(stream.size()));
}

std::span<const std::uint8_t> bytesOf(const QByteArray& block)
{
    return {reinterpret_cast<const std::uint8_t*>(block.constData()),
            static_cast<std::size_t>(block.size())};
}

} // namespace

QByteArray makeBlock(const RecordKind& kind, const sondrel::Bank& bank,
                     std::span<const int> positions)
{
    return toByteArray(sondrel::writeBankStream(kind.extract(bank, positions)));
}

sondrel::Bank readBlock(const QByteArray& block)
{
    sondrel::Bank bank(0, 0);
    // The stream is read into this freshly made bank, and any failure raised by readBankStream
    // passes straight out of readBlock.
    sondrel::readBankStream(bank, bytesOf(block));
    return bank;
}

QString firstListedFormat(const QStringList& formats)
{
    for (const QString& format : formats) {
        // This is a linear search over the five skipped names, and the QLatin1String entries
        // compare directly with each QString. For example, {"TARGETS", "TIMESTAMP", "text/plain"}
        // yields "text/plain".
        if (std::find(kNotContentFormats.begin(), kNotContentFormats.end(), format) ==
            kNotContentFormats.end()) {
            return format;
        }
    }
    // This is reached when the list is empty or holds only skipped names.
    return {};
}
