#pragma once
// The host's main window as a module reaches it. A module brackets work that
// shows its own dialogs with BeginModuleWork / EndModuleWork (the host's panels
// take no input meanwhile), and tells the panels whether the project database
// connection that the user just set up works, so they reload or stay idle.
#include <QString>
#include <QStringList>

class CFxMainWindow {
public:
    void BeginModuleWork();
    void EndModuleWork();          // unmatched calls are ignored
    bool InModuleWork() const { return m_depth > 0; }

    void DatabaseConnectionSet();      // the new connection settings work
    void DatabaseConnectionFailed();   // they do not, or the user gave up
    // A module's word on the command that runs, for the host's status line and
    // for hosts that report on commands they run: "database unreachable" (the
    // project database could not be reached), "check cancelled" (the user
    // stopped the rule check). Kept as an event of its own text.
    void CommandNotice(const QString& notice);

    // What the window was told, oldest first ("begin", "end", "database set",
    // "database failed", and the command notices); the host's diagnostics and tests read it.
    QStringList TakeEvents();

private:
    int m_depth = 0;
    QStringList m_events;
};

// Null while the host has no system services.
CFxMainWindow* GetFxMainWindow();

// Begins module work on the main window, if there is one, and ends it on every path.
class FxModuleWork {
public:
    FxModuleWork()
    {
        if (CFxMainWindow* window = GetFxMainWindow())
            window->BeginModuleWork();
    }
    ~FxModuleWork()
    {
        if (CFxMainWindow* window = GetFxMainWindow())
            window->EndModuleWork();
    }
    FxModuleWork(const FxModuleWork&) = delete;
    FxModuleWork& operator=(const FxModuleWork&) = delete;
};
