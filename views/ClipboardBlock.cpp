#include "views/ClipboardBlock.h"

#include <algorithm>
#include <array>

#include <QLatin1String>

#include "files/BankStream.h"
#include "model/Bank.h"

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

sondrel::Bank readBlock(const QByteArray& block)
{
    sondrel::Bank bank(0, 0);
    sondrel::readBankStream(bank, bytesOf(block));
    return bank;
}

} // namespace

QByteArray makeProgramBlock(std::span<const sondrel::Program* const> programs)
{
    sondrel::Bank bank(static_cast<int>(programs.size()), 0);
    for (std::size_t k = 0; k < programs.size(); ++k) {
        bank.program(static_cast<int>(k)) = *programs[k];
    }
    return toByteArray(sondrel::writeBankStream(bank));
}

QByteArray makeCombiBlock(std::span<const sondrel::Combiprogram* const> combis)
{
    sondrel::Bank bank(0, static_cast<int>(combis.size()));
    for (std::size_t k = 0; k < combis.size(); ++k) {
        bank.combi(static_cast<int>(k)) = *combis[k];
    }
    return toByteArray(sondrel::writeBankStream(bank));
}

std::vector<sondrel::Program> readProgramBlock(const QByteArray& block)
{
    const sondrel::Bank bank = readBlock(block);
    std::vector<sondrel::Program> programs;
    programs.reserve(static_cast<std::size_t>(bank.programCount()));
    for (int i = 0; i < bank.programCount(); ++i) {
        programs.push_back(bank.program(i));
    }
    return programs;
}

std::vector<sondrel::Combiprogram> readCombiBlock(const QByteArray& block)
{
    const sondrel::Bank bank = readBlock(block);
    std::vector<sondrel::Combiprogram> combis;
    combis.reserve(static_cast<std::size_t>(bank.combiCount()));
    for (int i = 0; i < bank.combiCount(); ++i) {
        combis.push_back(bank.combi(i));
    }
    return combis;
}

QString firstListedFormat(const QStringList& formats)
{
    for (const QString& format : formats) {
        if (std::find(kNotContentFormats.begin(), kNotContentFormats.end(), format) ==
            kNotContentFormats.end()) {
            return format;
        }
    }
    return {};
}
