// Copy, Cut and Paste of whole records through the system clipboard, within one
// document, between documents and between running copies of the program. Each
// record kind has its format ("CF_SondrelProgram", "CF_SondrelCombi"); a block is
// the bank stream of the copied records (views/ClipboardBlock.h). Failures are
// shown to the user through UserPrompts.
//
// Whether Paste can be enabled depends on the first format the clipboard lists.
// Asking a foreign owner takes a round trip, so the answer is kept here and
// renewed whenever the clipboard's content changes (also by another process).
#pragma once

#include <span>

#include <QByteArray>
#include <QObject>
#include <QString>

class CSondrelDoc;
class QWidget;
struct RecordKind;

namespace sondrel {
class Bank;
}

class Clipboard : public QObject {
    Q_OBJECT
public:
    // The one object of the running application (made on first use).
    static Clipboard& instance();

    // Places the records of that kind at these positions of bank, in this order, on
    // the clipboard as its only content. False when there are none or a step failed;
    // a failed step is shown to the user.
    bool copy(QWidget* parent, const RecordKind& kind, const sondrel::Bank& bank,
              std::span<const int> positions);

    // Has the document insert the block's records of that kind at position, once the
    // whole block has been read. The first format the clipboard lists must be the
    // kind's. Any failure is shown; false when nothing was inserted.
    bool paste(QWidget* parent, CSondrelDoc& document, const RecordKind& kind, int position);

    // Whether the first format the clipboard lists is the kind's (the kept answer).
    [[nodiscard]] bool holds(const RecordKind& kind) const;

    // Asks the clipboard again; runs on its own whenever the content changes.
    void refresh();

signals:
    // The first listed format changed: Paste's enabled state may differ.
    void firstFormatChanged();

private:
    explicit Clipboard(QObject* parent);

    bool place(QWidget* parent, const QString& format, const QByteArray& block);

    QString m_firstFormat;
};
