#pragma once
// The command line of vxhost:
//   vxhost [--module PATH] [-e EXPR]... [-l FILE.lsp]... [--answer TEXT]... [--headless] [DRAWING]...
#include <QString>
#include <QStringList>
#include <vector>

struct Step {
    enum Kind { Expression, ScriptFile } kind;
    QString text;  // the expression, or the path of the script
};

struct Options {
    QString modulePath;          // empty: the module beside the executable
    std::vector<Step> steps;     // -e and -l in command-line order
    QStringList answers;
    QStringList drawings;
    bool headless = false;       // dialogs headless whatever the display
    bool help = false;
};

// Throws std::invalid_argument with a message for a bad command line.
Options parseOptions(const QStringList& arguments);
QString usageText();
