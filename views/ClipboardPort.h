// The system clipboard as Copy and Paste use it, one step at a time so that each
// step can fail on its own. The default works on QClipboard, where a format name
// such as "CF_SondrelProgram" is the X11 selection target itself, so other running
// copies and plain X clients ask for the block by that name. Tests install their
// own to make a step fail.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

class ClipboardPort {
public:
    virtual ~ClipboardPort() = default;

    // Whether the clipboard can be reached at all.
    [[nodiscard]] virtual bool open();
    // Drops the clipboard's content; false when it could not.
    [[nodiscard]] virtual bool empty();
    // Offers block as the clipboard's only content, under format; false when the
    // clipboard does not hold it afterwards.
    [[nodiscard]] virtual bool setData(const QString& format, const QByteArray& block);
    // The formats in the order the clipboard lists them (with a foreign owner, one
    // round trip to it).
    [[nodiscard]] virtual QStringList formats();
    // The clipboard's data in format; empty when it has none.
    [[nodiscard]] virtual QByteArray data(const QString& format);

    // The port in use: the installed one, or the QClipboard one.
    static ClipboardPort& instance();
    // Installs a port (not owned); nullptr goes back to QClipboard.
    static void install(ClipboardPort* port);
};
