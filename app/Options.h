#pragma once
// The command line of vxhost:
//   vxhost [--module PATH] [--headless] [-e EXPR]... [-l FILE.lsp]... [--answer TEXT]... [DRAWING]...
//   vxhost check [--format text|json] [--output FILE] [--severity error|warning]
//                [--exit-code-violations] [-l FILE.lsp]... DRAWING...
//   vxhost render [--page KEY] [--output FILE.svg] DRAWING
//   vxhost --copy-database FROM TO [--replace]
#include <QString>
#include <QStringList>
#include <stdexcept>
#include <vector>

struct Step {
    enum Kind { Expression, ScriptFile } kind;
    QString text;  // the expression, or the path of the script
};

struct CheckOptions {
    enum class Format { Text, Json, Html } format = Format::Text;
    QString outputPath;               // empty: standard output
    bool errorsOnly = false;          // --severity error
    bool exitCodeViolations = false;
};

struct RenderCommandOptions {
    QString page;         // a layer of the page to draw; empty: the whole model space
    QString outputPath;   // empty: standard output
};

struct CopyDatabaseOptions {
    QString from;   // settings files naming the source and the target database
    QString to;
    bool replace = false;
};

struct Options {
    enum class Command { Run, Check, Render, CopyDatabase } command = Command::Run;
    bool help = false;           // show the command's usage instead
    bool version = false;
    QString modulePath;          // empty: the module beside the executable
    bool headless = false;
    std::vector<Step> steps;     // -e and -l in command-line order (check: -l only)
    QStringList answers;
    QStringList drawings;
    CheckOptions check;
    RenderCommandOptions render;
    CopyDatabaseOptions copy;
};

// A command line that cannot be used; what() says why.
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// arguments: as the process got them, the program's name first.
Options parseOptions(const QStringList& arguments);
// The usage of the command that the options are for (check, render, the copy or the rest).
QString usageText(Options::Command command);

// Exit statuses.
inline constexpr int kExitOk = 0;
inline constexpr int kExitFailure = 1;     // a module, drawing or script could not be loaded; an error;
                                           // a database copy refused or failed
inline constexpr int kExitUsage = 2;
inline constexpr int kExitViolations = 5;  // check --exit-code-violations: findings remain
