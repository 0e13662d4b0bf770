// Copy, Cut and Paste of whole records through the system clipboard, within one
// document, between documents and between running copies of the program. The
// program list uses the format "CF_SondrelProgram", the combiprogram list
// "CF_SondrelCombi"; a block is the bank stream of the copied records
// (views/ClipboardBlock.h). Failures are shown to the user through UserPrompts.
//
// Whether Paste can be enabled depends on the first format the clipboard lists.
// Asking a foreign owner takes a round trip, so the answer is kept here and
// renewed whenever the clipboard's content changes (also by another process).
#pragma once

#include <optional>
#include <span>

#include <QByteArray>

#include <QObject>
#include <QString>

class QWidget;

// The registered names of the two blocks; the same in every running copy.
inline constexpr const char* kProgramClipboardFormat = "CF_SondrelProgram";
inline constexpr const char* kCombiClipboardFormat = "CF_SondrelCombi";

namespace sondrel {
class Bank;
class Combiprogram;
class Program;
} // namespace sondrel

class Clipboard : public QObject {
    Q_OBJECT
public:
    enum class PasteResult {
        Refused,      // nothing read or inserted; the bank is unchanged
        Inserted,     // every record of the block is in the bank
        InsertFailed, // reading succeeded but inserting did not: rows may point at moved records
    };

    // The one object of the running application (made on first use).
    static Clipboard& instance();

    // Places the records, in this order, on the clipboard as its only content.
    // False when there are none or a step failed; a failed step is shown to the user.
    bool copy(QWidget* parent, const QString& format,
              std::span<const sondrel::Program* const> programs);
    bool copy(QWidget* parent, const QString& format,
              std::span<const sondrel::Combiprogram* const> combis);

    // Inserts the block's programs (combiprograms) at position, in one pass. The
    // first format the clipboard lists must be format. Any failure is shown.
    PasteResult pastePrograms(QWidget* parent, const QString& format, sondrel::Bank& bank,
                              int position);
    PasteResult pasteCombis(QWidget* parent, const QString& format, sondrel::Bank& bank,
                            int position);

    // Whether the first format the clipboard lists is format (the kept answer).
    [[nodiscard]] bool holds(const QString& format) const;

    // Asks the clipboard again; runs on its own whenever the content changes.
    void refresh();

signals:
    // The first listed format changed: Paste's enabled state may differ.
    void firstFormatChanged();

private:
    explicit Clipboard(QObject* parent);

    bool place(QWidget* parent, const QString& format, const QByteArray& block);
    // The clipboard's data under format, or nothing (after telling the user) when
    // the first format the clipboard lists is another.
    std::optional<QByteArray> take(QWidget* parent, const QString& format);

    QString m_firstFormat;
};
