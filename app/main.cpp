/*
 * Program entry: it sets up signal-time cleanup of temporary files, parses the command line, and
 * lets the application object open at most one file. Then it runs the event loop and tears the
 * application down. Exit status is 2 for too many files, 1 when start-up fails, and the event
 * loop's status otherwise.
 */
#include <cstdio>

#include <QApplication>
#include <QCommandLineParser>

#include "app/SondrelApp.h"
#include "files/FileIO.h"
#include "shell/UserPrompts.h"

int main(int argc, char* argv[])
{
    // This is installed before anything else runs, so temporary files written later are covered.
    sondrel::removeTemporaryFilesOnSignals();
    QApplication application(argc, argv);
    CSondrelApp theApp;

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Librarian for PPG Wave 2.2/2.3 and Waldorf Wave 2.V sound programs."));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addPositionalArgument(QStringLiteral("file"),
                                 QStringLiteral("A Sondrel bank (.sdr) to open."),
                                 QStringLiteral("[file]"));
    // Help, version and unknown options are handled here; Qt prints the message and ends the
    // process.
    parser.process(application);
    const QStringList files = parser.positionalArguments();
    if (files.size() > 1) {
        std::fprintf(stderr, "sondrel: give at most one file to open\n");
        return 2;
    }

    QString failure;
    // An empty list opens a new document, and one path opens that file.
    if (!theApp.InitInstance(files, &failure)) {
        std::fprintf(stderr, "sondrel: %s\n", failure.toLocal8Bit().constData());
        // Started from a file manager or the desktop entry, no one reads stderr.
        UserPrompts::instance().warning(nullptr, failure);
        return 1;
    }
    const int status = QApplication::exec();
    // This runs after the loop returns, so documents are closed without prompting before the
    // status is returned.
    theApp.ExitInstance();
    return status;
}
