/*
 * Moves records of one kind between a bank and the system clipboard. copy turns the chosen
 * positions into a block with makeBlock, and place writes that block as the only content through
 * ClipboardPort; paste reads a block with readBlock and has the document insert it. Every failing
 * step ends with a warning through UserPrompts and a false result. The single instance also keeps
 * the clipboard's first listed format, renewed on each dataChanged signal, so holds can answer
 * without asking the clipboard.
 */
#include "views/Clipboard.h"

#include <exception>

#include <QClipboard>
#include <QGuiApplication>
#include <QPointer>

#include "model/Bank.h"
#include "shell/UserPrompts.h"
#include "views/ClipboardBlock.h"
#include "views/ClipboardPort.h"
#include "views/RecordKind.h"
#include "views/SondrelDoc.h"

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

} // namespace

Clipboard::Clipboard(QObject* parent) : QObject(parent)
{
    if (QClipboard* clipboard = QGuiApplication::clipboard()) {
        connect(clipboard, &QClipboard::dataChanged, this, &Clipboard::refresh);
    }
    // The first answer is taken at once, so holds is right before the clipboard changes for the
    // first time.
    refresh();
}

Clipboard& Clipboard::instance()
{
    // Owned by the application object, so it goes away before the clipboard does.
    static QPointer<Clipboard> s_clipboard;
    // QPointer turns null once the application object deletes the instance, so a later call makes
    // a new one instead of using a dangling pointer.
    if (s_clipboard.isNull()) {
        s_clipboard = new Clipboard(qApp);
    }
    return *s_clipboard;
}

bool Clipboard::copy(QWidget* parent, const RecordKind& kind, const sondrel::Bank& bank,
                     std::span<const int> positions)
{
    // No positions gives false with no message, unlike the failures below.
    if (positions.empty()) {
        return false;
    }
    QByteArray block;
    try {
        // The block is built before the clipboard is opened, so a failure while building leaves
        // the clipboard's content as it was.
        block = makeBlock(kind, bank, positions);
    } catch (const std::exception&) {
        tell(parent, kCreateFailed);
        return false;
    }
    return place(parent, QLatin1String(kind.clipboardFormat), block);
}

bool Clipboard::place(QWidget* parent, const QString& format, const QByteArray& block)
{
    ClipboardPort& port = ClipboardPort::instance();
    if (!port.open()) {
        tell(parent, kOpenFailed);
        return false;
    }
    // The clipboard is emptied before writing, so the block is its only format and therefore the
    // first one listed, which paste and holds require.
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

// The whole block is read before the document is touched; a failure while
// inserting is shown as well, after the document has reported what moved.
bool Clipboard::paste(QWidget* parent, CSondrelDoc& document, const RecordKind& kind, int position)
{
    const QString format = QLatin1String(kind.clipboardFormat);
    ClipboardPort& port = ClipboardPort::instance();
    // Only the first listed format counts; a clipboard that offers this format further down its
    // list is refused.
    if (!port.open() || firstListedFormat(port.formats()) != format) {
        tell(parent, kPasteFailed);
        return false;
    }
    try {
        // readBlock fills a separate bank, so a malformed block throws before InsertRecords runs.
        const sondrel::Bank records = readBlock(port.data(format));
        document.InsertRecords(kind, position, records);
    } catch (const std::exception&) {
        tell(parent, kPasteFailed);
        return false;
    }
    return true;
}

bool Clipboard::holds(const RecordKind& kind) const
{
    return !m_firstFormat.isEmpty() && m_firstFormat == QLatin1String(kind.clipboardFormat);
}

void Clipboard::refresh()
{
    ClipboardPort& port = ClipboardPort::instance();
    const QString first = port.open() ? firstListedFormat(port.formats()) : QString();
    // The signal goes out only when the first format really changes, not on every change of the
    // clipboard.
    if (first != m_firstFormat) {
        m_firstFormat = first;
        emit firstFormatChanged();
    }
}
