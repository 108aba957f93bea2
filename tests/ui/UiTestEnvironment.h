#pragma once
// A QApplication for the widget tests (offscreen under CTest) and a settings
// folder of their own, so no test reads or writes a real installation.
#include <QApplication>
#include <QTemporaryDir>
#include <functional>

class UiTestEnvironment {
public:
    static void Ensure();
    static QString SettingsFolder();
    // An empty settings file: every setting reads as absent and can be written.
    static void ResetSettings();
};

// Handles pending events until done() holds or a generous deadline passes.
bool PumpUntil(const std::function<bool()>& done);
