#include "views/Clipboard.h"

#include <exception>
#include <optional>
#include <vector>

#include <QClipboard>
#include <QGuiApplication>
#include <QPointer>

#include "model/Bank.h"
#include "shell/UserPrompts.h"
#include "views/ClipboardBlock.h"
#include "views/ClipboardPort.h"

namespace {

const char* const kCreateFailed = "Error creating clipboard data";
const char* const kOpenFailed = "Cannot open the Clipboard";
const char* const kEmptyFailed = "Cannot empty the Clipboard";
const char* const kSetFailed = "Unable to set Clipboard data";
const char* const kPasteFailed = "Clipboard paste error";

void tell(QWidget* parent, const char* message)
{
    UserPrompts::instance().warning(parent, QString::fromLatin1(message));
}

// Builds the block; a failure (memory) is shown and gives an empty block.
template <class Record, class MakeBlock>
QByteArray buildBlock(QWidget* parent, std::span<const Record* const> records, MakeBlock makeBlock)
{
    try {
        return makeBlock(records);
    } catch (const std::exception&) {
        tell(parent, kCreateFailed);
        return {};
    }
}

// Reads the whole block before the bank is touched, then inserts in one pass.
template <class Record, class ReadBlock, class Insert>
Clipboard::PasteResult insertBlock(QWidget* parent, const QByteArray& block, ReadBlock readBlock,
                                   Insert insert)
{
    std::vector<Record> records;
    try {
        records = readBlock(block);
    } catch (const std::exception&) {
        tell(parent, kPasteFailed);
        return Clipboard::PasteResult::Refused;
    }
    try {
        insert(std::span<const Record>(records));
    } catch (const std::exception&) {
        tell(parent, kPasteFailed);
        return Clipboard::PasteResult::InsertFailed;
    }
    return Clipboard::PasteResult::Inserted;
}

} // namespace

Clipboard::Clipboard(QObject* parent) : QObject(parent)
{
    if (QClipboard* clipboard = QGuiApplication::clipboard()) {
        connect(clipboard, &QClipboard::dataChanged, this, &Clipboard::refresh);
    }
    refresh();
}

Clipboard& Clipboard::instance()
{
    // Owned by the application object, so it goes away before the clipboard does.
    static QPointer<Clipboard> s_clipboard;
    if (s_clipboard.isNull()) {
        s_clipboard = new Clipboard(qApp);
    }
    return *s_clipboard;
}

bool Clipboard::copy(QWidget* parent, const QString& format,
                     std::span<const sondrel::Program* const> programs)
{
    if (programs.empty()) {
        return false;
    }
    const QByteArray block = buildBlock(parent, programs, makeProgramBlock);
    return !block.isEmpty() && place(parent, format, block);
}

bool Clipboard::copy(QWidget* parent, const QString& format,
                     std::span<const sondrel::Combiprogram* const> combis)
{
    if (combis.empty()) {
        return false;
    }
    const QByteArray block = buildBlock(parent, combis, makeCombiBlock);
    return !block.isEmpty() && place(parent, format, block);
}

bool Clipboard::place(QWidget* parent, const QString& format, const QByteArray& block)
{
    ClipboardPort& port = ClipboardPort::instance();
    if (!port.open()) {
        tell(parent, kOpenFailed);
        return false;
    }
    if (!port.empty()) {
        tell(parent, kEmptyFailed);
        return false;
    }
    if (!port.setData(format, block)) {
        tell(parent, kSetFailed);
        return false;
    }
    return true;
}

std::optional<QByteArray> Clipboard::take(QWidget* parent, const QString& format)
{
    ClipboardPort& port = ClipboardPort::instance();
    if (!port.open() || firstListedFormat(port.formats()) != format) {
        tell(parent, kPasteFailed);
        return std::nullopt;
    }
    return port.data(format);
}

Clipboard::PasteResult Clipboard::pastePrograms(QWidget* parent, const QString& format,
                                                sondrel::Bank& bank, int position)
{
    const std::optional<QByteArray> block = take(parent, format);
    if (!block) {
        return PasteResult::Refused;
    }
    return insertBlock<sondrel::Program>(parent, *block, readProgramBlock,
                                         [&](std::span<const sondrel::Program> programs) {
                                             bank.insertPrograms(programs, position);
                                         });
}

Clipboard::PasteResult Clipboard::pasteCombis(QWidget* parent, const QString& format,
                                              sondrel::Bank& bank, int position)
{
    const std::optional<QByteArray> block = take(parent, format);
    if (!block) {
        return PasteResult::Refused;
    }
    return insertBlock<sondrel::Combiprogram>(parent, *block, readCombiBlock,
                                              [&](std::span<const sondrel::Combiprogram> combis) {
                                                  bank.insertCombis(combis, position);
                                              });
}

bool Clipboard::holds(const QString& format) const
{
    return !format.isEmpty() && m_firstFormat == format;
}

void Clipboard::refresh()
{
    ClipboardPort& port = ClipboardPort::instance();
    const QString first = port.open() ? firstListedFormat(port.formats()) : QString();
    if (first != m_firstFormat) {
        m_firstFormat = first;
        emit firstFormatChanged();
    }
}
