/*
 * Implements the default clipboard port by forwarding each step to the application's QClipboard.
 * instance returns the port set through install, or otherwise a function-local static default. The
 * installed pointer is not owned, and install(nullptr) returns to the default. Reading calls yield
 * an empty list or array when the clipboard has no mime data.
 */
#include "views/ClipboardPort.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace {

ClipboardPort* g_installed = nullptr;

} // namespace

bool ClipboardPort::open()
{
    return QGuiApplication::clipboard() != nullptr;
}

bool ClipboardPort::empty()
{
    QGuiApplication::clipboard()->clear();
    return true;
}

bool ClipboardPort::setData(const QString& format, const QByteArray& block)
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    // QClipboard takes ownership of this QMimeData once it is passed to setMimeData.
    auto* mimeData = new QMimeData;
    mimeData->setData(format, block);
    clipboard->setMimeData(mimeData);
    // A platform that cannot take the data drops it; while this process owns the
    // clipboard, reading it back needs no round trip.
    const QMimeData* held = clipboard->mimeData();
    // Comparing the bytes read back confirms that the clipboard holds exactly this block under
    // this format.
    return held != nullptr && held->data(format) == block;
}

QStringList ClipboardPort::formats()
{
    const QMimeData* mimeData = QGuiApplication::clipboard()->mimeData();
    return mimeData ? mimeData->formats() : QStringList();
}

QByteArray ClipboardPort::data(const QString& format)
{
    const QMimeData* mimeData = QGuiApplication::clipboard()->mimeData();
    return mimeData ? mimeData->data(format) : QByteArray();
}

ClipboardPort& ClipboardPort::instance()
{
    static ClipboardPort qtClipboard;
    // The default is constructed on the first call even when another port is installed.
    return g_installed ? *g_installed : qtClipboard;
}

void ClipboardPort::install(ClipboardPort* port)
{
    g_installed = port;
}
