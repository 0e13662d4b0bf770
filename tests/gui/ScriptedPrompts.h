// User prompts for GUI tests: every question gets the next scripted answer and is
// recorded, so nothing ever waits for a person. Installed for its lifetime.
#pragma once

#include <QDialog>
#include <QList>
#include <QStringList>

#include <functional>

#include "shell/UserPrompts.h"

class ScriptedPrompts : public UserPrompts {
public:
    struct FileRequest {
        QString caption;
        QString filters;
        int selectedFilter;
        QString path;
    };

    ScriptedPrompts() { install(this); }
    ~ScriptedPrompts() override { install(nullptr); }
    ScriptedPrompts(const ScriptedPrompts&) = delete;
    ScriptedPrompts& operator=(const ScriptedPrompts&) = delete;

    FileChoice getOpenFileName(QWidget*, const QString& caption, const QString& filters,
                               int selectedFilter, const QString& path) override
    {
        openRequests.append({caption, filters, selectedFilter, path});
        return openChoices.isEmpty() ? FileChoice{} : openChoices.takeFirst();
    }

    FileChoice getSaveFileName(QWidget*, const QString& caption, const QString& filters,
                               int selectedFilter, const QString& path) override
    {
        saveRequests.append({caption, filters, selectedFilter, path});
        return saveChoices.isEmpty() ? FileChoice{} : saveChoices.takeFirst();
    }

    Answer question(QWidget*, const QString& text) override
    {
        questions.append(text);
        return answers.isEmpty() ? Answer::Cancel : answers.takeFirst();
    }

    void information(QWidget*, const QString& text) override { messages.append(text); }
    void warning(QWidget*, const QString& text) override { messages.append(text); }

    // Runs the next scripted handler on the dialog (it may show it, click in it and
    // close it); without one the dialog counts as cancelled.
    int runModal(QDialog& dialog) override
    {
        dialogTitles.append(dialog.windowTitle());
        if (modalHandlers.isEmpty()) {
            return QDialog::Rejected;
        }
        return modalHandlers.takeFirst()(dialog);
    }

    QList<FileChoice> openChoices;
    QList<FileChoice> saveChoices;
    QList<Answer> answers;
    QList<std::function<int(QDialog&)>> modalHandlers;

    QList<FileRequest> openRequests;
    QList<FileRequest> saveRequests;
    QStringList questions;
    QStringList messages;
    QStringList dialogTitles;
};
