// The application object: the settings store, the recent-file list, the two
// document templates (program list 129, combiprogram list 133), the main frame
// and the command line. It handles New, Open, Import without a document, Print
// Setup, About and the recent files.
#pragma once

#include <memory>

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include "shell/CmdTarget.h"

class CDocTemplate;
class CDocument;
class CMainFrame;

class CSondrelApp : public QObject, public CCmdTarget {
    Q_OBJECT
public:
    CSondrelApp();
    ~CSondrelApp() override;
    CSondrelApp(const CSondrelApp&) = delete;
    CSondrelApp& operator=(const CSondrelApp&) = delete;

    // Sets everything up and carries out the command line (arguments without the
    // program name): none opens a new document, a path opens that file. False,
    // with *failure set, when the main frame or the command line fails.
    bool InitInstance(const QStringList& arguments, QString* failure);
    // Closes every document without asking and releases the templates.
    int ExitInstance();

    CMainFrame* GetMainFrame() const { return m_pMainWnd.get(); }
    // The registered template: program-list windows (menu 129).
    CDocTemplate* GetDocTemplate() const { return m_pDocTemplate.get(); }
    QList<CDocument*> GetDocuments() const;

    // Opens the native file (or activates it when it is open already); a failure
    // is shown to the user and gives null.
    CDocument* OpenDocumentFile(const QString& path);
    // Asks about every modified document; false when the user cancelled.
    bool SaveAllModified();
    void CloseAllDocuments();

    // The recent-file list in the settings store QSettings("Tolm", "Sondrel"):
    // most recent first, at most five paths.
    QStringList GetRecentFiles() const;
    void AddToRecentFileList(const QString& path);

    void OnFileNew();
    void OnFileOpen();
    // Import while no document window is active: a new document first, then its
    // import once the new window is in place.
    void OnFileImport();
    void OnFilePrintSetup();
    void OnAppAbout();

    // The template of combiprogram-list windows (menu 133), not registered.
    std::unique_ptr<CDocTemplate> m_pCombiTemplate;

signals:
    void recentFilesChanged();

private:
    void RemoveFromRecentFileList(const QString& path);
    void writeRecentFiles(const QStringList& files);
    void OpenRecentFile(int index);

    std::unique_ptr<CDocTemplate> m_pDocTemplate;
    std::unique_ptr<CMainFrame> m_pMainWnd;
};
