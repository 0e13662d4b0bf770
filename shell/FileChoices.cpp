#include "shell/FileChoices.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include "files/FailureText.h"
#include "shell/UserPrompts.h"

QString qtFilters(const char* entries)
{
    const QStringList parts = QString::fromLatin1(entries).split(QLatin1Char('|'));
    QStringList names;
    // Entries come in pairs of a name and its patterns; the name shows the patterns.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        if (!parts[i].isEmpty()) {
            names.append(parts[i]);
        }
    }
    return names.join(QStringLiteral(";;"));
}

QString completedSavePath(QWidget* parent, const QString& path, const QString& suffix)
{
    if (!QFileInfo(path).suffix().isEmpty()) {
        return path;
    }
    const QString completed = path + QLatin1Char('.') + suffix;
    if (QFileInfo::exists(completed) &&
        UserPrompts::instance().question(
            parent, QObject::tr("%1 already exists.\nDo you want to replace it?")
                        .arg(QDir::toNativeSeparators(completed))) != UserPrompts::Answer::Yes) {
        return {};
    }
    return completed;
}

QString fileFailureMessage(FileAction action, const QString& path, const std::exception& error)
{
    switch (action) {
    case FileAction::Open:
        return QObject::tr("Cannot open %1: %2")
            .arg(QDir::toNativeSeparators(path),
                 QString::fromLocal8Bit(sondrel::failureText(error).c_str()));
    case FileAction::Save:
        return QObject::tr("Cannot save %1: %2")
            .arg(QFileInfo(path).fileName(),
                 QString::fromLocal8Bit(sondrel::failureText(error).c_str()));
    case FileAction::Write:
        break;
    }
    QString text = QString::fromLocal8Bit(error.what());
    if (!text.isEmpty()) {
        text[0] = text[0].toUpper();
    }
    return text;
}
