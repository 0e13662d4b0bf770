// A whole Sondrel in the test process, and a way to let its posted work run.
#pragma once

#include <QCoreApplication>
#include <QEvent>
#include <QString>
#include <QtGlobal>

#include <memory>

#include "app/SondrelApp.h"

// Runs what is posted, and what that posts in turn, including deferred deletions.
inline void settle()
{
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
}

// A started application; a failed start is reported and leaves it without a main frame.
inline std::unique_ptr<CSondrelApp> start()
{
    auto app = std::make_unique<CSondrelApp>();
    QString failure;
    if (!app->InitInstance({}, &failure)) {
        qWarning("start-up failed: %s", qPrintable(failure));
    }
    return app;
}
