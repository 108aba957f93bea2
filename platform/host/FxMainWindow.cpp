/*
 * Keeps a nesting depth of module work and a log of event texts for everything modules tell the
 * main window; TakeEvents hands the log over and leaves it empty.
 */
#include "platform/host/FxMainWindow.h"

#include "platform/host/FxSystemServices.h"

void CFxMainWindow::BeginModuleWork()
{
    ++m_depth;
    m_events << QStringLiteral("begin");
}

void CFxMainWindow::EndModuleWork()
{
    if (m_depth > 0)
        --m_depth;
    m_events << QStringLiteral("end");
}

void CFxMainWindow::DatabaseConnectionSet() { m_events << QStringLiteral("database set"); }
void CFxMainWindow::DatabaseConnectionFailed() { m_events << QStringLiteral("database failed"); }
void CFxMainWindow::CommandNotice(const QString& notice) { m_events << notice; }

QStringList CFxMainWindow::TakeEvents()
{
    QStringList events;
    events.swap(m_events);
    return events;
}

CFxMainWindow* GetFxMainWindow()
{
    static CFxMainWindow window;
    // Every call uses the same static window, but it is handed out only while system services
    // exist.
    return GetFxSystemServices() != nullptr ? &window : nullptr;
}
