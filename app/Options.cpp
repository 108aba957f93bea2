#include "app/Options.h"

#include <stdexcept>

Options parseOptions(const QStringList& arguments)
{
    Options options;
    for (int i = 1; i < arguments.size(); ++i) {
        const QString& argument = arguments.at(i);
        auto value = [&]() -> QString {
            if (i + 1 >= arguments.size())
                throw std::invalid_argument(QStringLiteral("%1 needs a value").arg(argument).toStdString());
            return arguments.at(++i);
        };
        if (argument == QLatin1String("--help") || argument == QLatin1String("-h"))
            options.help = true;
        else if (argument == QLatin1String("--module"))
            options.modulePath = value();
        else if (argument == QLatin1String("-e"))
            options.steps.push_back({Step::Expression, value()});
        else if (argument == QLatin1String("-l"))
            options.steps.push_back({Step::ScriptFile, value()});
        else if (argument == QLatin1String("--answer"))
            options.answers.append(value());
        else if (argument == QLatin1String("--headless"))
            options.headless = true;
        else if (argument.startsWith(QLatin1Char('-')) && argument.size() > 1)
            throw std::invalid_argument(QStringLiteral("unknown option %1").arg(argument).toStdString());
        else
            options.drawings.append(argument);
    }
    return options;
}

QString usageText()
{
    return QStringLiteral(
        "Usage: vxhost [--module PATH] [-e EXPR]... [-l FILE.lsp]... [--answer TEXT]... [--headless] [DRAWING]...\n"
        "\n"
        "Loads the module (default: RADirOrir_24.7_17.tx beside vxhost), opens each\n"
        "DRAWING as a document (the last one active; a new drawing when none is given)\n"
        "and evaluates the -e expressions and -l scripts in the order given, in the\n"
        "active document. The command line is printed on standard output.\n"
        "With nothing to evaluate, a terminal gets a \"Command: \" prompt that echoes\n"
        "each value; other standard input is evaluated as a script.\n"
        "\n"
        "  --module PATH   the module library to load\n"
        "  -e EXPR         evaluate an AutoLISP expression\n"
        "  -l FILE.lsp     evaluate an AutoLISP script file (UTF-8)\n"
        "  --answer TEXT   queue an answer for the next dialog or message box\n"
        "                  (ok, cancel, yes, no, ... or a value for the dialog);\n"
        "                  taken with a display too\n"
        "  --headless      dialogs print what they show and take the answers,\n"
        "                  whatever DISPLAY says\n"
        "  --help          show this text\n"
        "\n"
        "Exit status: 0, or 1 when the module could not be loaded, a drawing or\n"
        "script could not be read, an expression ended in an error, a dialog had\n"
        "no answer or one it does not take, or an answer was left unused.\n");
}
