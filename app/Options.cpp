/*
 * Turns the command line into Options for the general run, check, render or the database copy, and
 * holds the usage texts. parseOptions takes a subcommand from the first argument after the program
 * name and passes render to parseRenderOptions, which has its own parser. For the other modes it
 * registers only the options that fit, so an option of another mode fails the parse. After
 * parsing, the database copy is recognised by its flag and the check options are validated. Every
 * problem is thrown as a UsageError carrying its message.
 */
#include "app/Options.h"

#include <QCommandLineParser>
#include <QHash>

namespace {

const QString kCheck = QStringLiteral("check");
const QString kRender = QStringLiteral("render");

// Descriptions are left empty throughout because usageText holds all help.
QCommandLineOption valued(const QStringList& names, const QString& description, const QString& valueName)
{
    return QCommandLineOption(names, description, valueName);
}

// The one value of an option given at most once; a name given without a value is an error.
QString singleValue(const QCommandLineParser& parser, const QString& name, const char* missing)
{
    const QStringList values = parser.values(name);
    if (values.size() > 1)
        throw UsageError(QStringLiteral("--%1 is given more than once").arg(name).toStdString());
    // An option given as --name= has an empty value, and values.value(0) is also empty when the
    // option is absent; the isSet test tells the two apart.
    if (parser.isSet(name) && values.value(0).isEmpty())
        throw UsageError(missing);
    return values.value(0);
}

// options arrives with command already set and is returned with the render fields filled; --help
// returns before any other test, so it needs no drawing.
Options parseRenderOptions(const QStringList& arguments, Options options)
{
    QCommandLineParser parser;
    parser.addOption({{QStringLiteral("h"), QStringLiteral("help")}, QString()});
    parser.addOption(valued({QStringLiteral("page")}, QString(), QStringLiteral("KEY")));
    parser.addOption(valued({QStringLiteral("output")}, QString(), QStringLiteral("FILE")));
    if (!parser.parse(arguments))
        throw UsageError(parser.errorText().toStdString());
    options.help = parser.isSet(QStringLiteral("help"));
    if (options.help)
        return options;
    options.render.page = singleValue(parser, QStringLiteral("page"), "--page needs the layer of a page");
    options.render.outputPath = singleValue(parser, QStringLiteral("output"), "--output needs a file name");
    // Exactly one drawing is accepted, and any other number, including none, is a usage error.
    options.drawings = parser.positionalArguments();
    if (options.drawings.size() != 1)
        throw UsageError("render takes one drawing");
    return options;
}

}  // namespace

Options parseOptions(const QStringList& arguments)
{
    Options options;
    QStringList rest = arguments;
    // Argument 0 is the program name, so the subcommand can only be the next argument; it is
    // removed so the parser sees only options and drawings.
    if (rest.size() > 1 && (rest.at(1) == kCheck || rest.at(1) == kRender)) {
        options.command = rest.at(1) == kCheck ? Options::Command::Check : Options::Command::Render;
        rest.removeAt(1);
    }
    if (options.command == Options::Command::Render)
        return parseRenderOptions(rest, options);
    const bool check = options.command == Options::Command::Check;

    QCommandLineParser parser;
    parser.addOption({{QStringLiteral("h"), QStringLiteral("help")}, QString()});
    parser.addOption({QStringLiteral("version"), QString()});
    parser.addOption(valued({QStringLiteral("module")}, QString(), QStringLiteral("PATH")));
    parser.addOption({QStringLiteral("headless"), QString()});
    parser.addOption(valued({QStringLiteral("l")}, QString(), QStringLiteral("FILE")));
    parser.addOption(valued({QStringLiteral("answer")}, QString(), QStringLiteral("TEXT")));
    // Options of the other mode are not registered, so -e after check, or --format without check,
    // fails with the parser's error text.
    if (check) {
        parser.addOption(valued({QStringLiteral("format")}, QString(), QStringLiteral("FORMAT")));
        parser.addOption(valued({QStringLiteral("output")}, QString(), QStringLiteral("FILE")));
        parser.addOption(valued({QStringLiteral("severity")}, QString(), QStringLiteral("LEVEL")));
        parser.addOption({QStringLiteral("exit-code-violations"), QString()});
    } else {
        parser.addOption(valued({QStringLiteral("e")}, QString(), QStringLiteral("EXPR")));
        parser.addOption({QStringLiteral("copy-database"), QString()});
        parser.addOption({QStringLiteral("replace"), QString()});
    }
    if (!parser.parse(rest))
        throw UsageError(parser.errorText().toStdString());

    options.help = parser.isSet(QStringLiteral("help"));
    options.version = parser.isSet(QStringLiteral("version"));
    options.headless = parser.isSet(QStringLiteral("headless"));
    options.answers = parser.values(QStringLiteral("answer"));
    options.drawings = parser.positionalArguments();
    const QStringList modules = parser.values(QStringLiteral("module"));
    // --module is limited to one value, while --answer may repeat and keeps every value in order.
    if (modules.size() > 1)
        throw UsageError("--module is given more than once");
    options.modulePath = modules.value(0);

    // -e and -l in the order given: the n-th occurrence of a name is its n-th value.
    QHash<QString, int> taken;
    // Names are listed once per occurrence, so -l a.lsp -e x -l b.lsp yields l, e, l; the per-name
    // counters then give the steps a.lsp, x and b.lsp in that order. Under check only l is
    // registered.
    for (const QString& name : parser.optionNames()) {
        if (name != QLatin1String("e") && name != QLatin1String("l"))
            continue;
        const QString value = parser.values(name).at(taken[name]++);
        options.steps.push_back({name == QLatin1String("e") ? Step::Expression : Step::ScriptFile, value});
    }

    // Help and version return before the copy arguments are tested, so they work alone. Otherwise
    // the two positional arguments become FROM and TO and are cleared from drawings, so no drawing
    // is opened.
    if (!check && parser.isSet(QStringLiteral("copy-database"))) {
        options.command = Options::Command::CopyDatabase;
        if (options.help || options.version)
            return options;
        if (!options.steps.empty() || !options.answers.isEmpty())
            throw UsageError("--copy-database takes no -e, -l or --answer");
        if (options.drawings.size() != 2)
            throw UsageError("--copy-database needs two settings files, FROM and TO");
        options.copy = {options.drawings.at(0), options.drawings.at(1), parser.isSet(QStringLiteral("replace"))};
        options.drawings.clear();
        return options;
    }
    // Outside check, --replace is refused unless --copy-database is also given; under check it is
    // not registered at all.
    if (!check && parser.isSet(QStringLiteral("replace")))
        throw UsageError("--replace goes with --copy-database");
    // The general run, and check with help or version, return here without the check validations,
    // so check --help works without a drawing.
    if (!check || options.help || options.version)
        return options;
    // An empty format or text keeps the default, and any word other than json, html or text is
    // refused.
    const QString format = parser.value(QStringLiteral("format"));
    if (format == QLatin1String("json"))
        options.check.format = CheckOptions::Format::Json;
    else if (format == QLatin1String("html"))
        options.check.format = CheckOptions::Format::Html;
    else if (!format.isEmpty() && format != QLatin1String("text"))
        throw UsageError(QStringLiteral("--format takes text, json or html, not \"%1\"").arg(format).toStdString());
    // warning is accepted but keeps every finding, as does no --severity; only error sets
    // errorsOnly.
    const QString severity = parser.value(QStringLiteral("severity"));
    if (!severity.isEmpty() && severity != QLatin1String("error") && severity != QLatin1String("warning"))
        throw UsageError(QStringLiteral("--severity takes error or warning, not \"%1\"").arg(severity).toStdString());
    options.check.errorsOnly = severity == QLatin1String("error");
    // value gives the last --output if it is repeated, and an explicitly empty name is refused
    // here.
    options.check.outputPath = parser.value(QStringLiteral("output"));
    if (parser.isSet(QStringLiteral("output")) && options.check.outputPath.isEmpty())
        throw UsageError("--output needs a file name");
    options.check.exitCodeViolations = parser.isSet(QStringLiteral("exit-code-violations"));
    // check needs at least one drawing, while the general run accepts none.
    if (options.drawings.isEmpty())
        throw UsageError("check needs at least one drawing");
    return options;
}

// Any command not matched below gets the general run's text.
QString usageText(Options::Command command)
{
    if (command == Options::Command::CopyDatabase)
        return QStringLiteral(
            "Usage: vxhost --copy-database FROM TO [--replace]\n"
            "\n"
            "Copies the project database that the settings file FROM names into the one\n"
            "that the settings file TO names (Database MDB or PGSQL, as in OEREG2022SP0.xml):\n"
            "every table, row, primary key and index, in one transaction of the target.\n"
            "A target MDB file that does not exist is created.\n"
            "\n"
            "  --replace   drop the project tables the target already holds (without it,\n"
            "              such a target is refused)\n"
            "  -h, --help  show this text\n"
            "\n"
            "Exit status: 0 after the copy; 1 when it was refused or failed (the reason on\n"
            "standard error); 2 for a bad command line.\n");
    if (command == Options::Command::Check)
        return QStringLiteral(
            "Usage: vxhost check [--format text|json|html] [--output FILE] [--severity error|warning]\n"
            "                    [--exit-code-violations] [-l FILE.lsp]... DRAWING...\n"
            "\n"
            "Runs the rule check (vxBuild) on each DRAWING in turn: opens it, evaluates\n"
            "the -l files in its document (the rule severities and the add-in's call-backs),\n"
            "checks it and closes it.\n"
            "\n"
            "  --format text|json|html text (default): each drawing's path on a line, then\n"
            "                          the lines the check prints; json: one report with\n"
            "                          every finding's code, rule key, severity, text,\n"
            "                          object handles and position; html: one page with\n"
            "                          each drawing page's picture, its findings marked\n"
            "  --output FILE           write the report to FILE instead of standard output\n"
            "  --severity error|warning  error: leave warnings out of the report and counts\n"
            "  --exit-code-violations  exit with status 5 when any reported finding remains\n"
            "  -l FILE.lsp             evaluate an AutoLISP file in each drawing first\n"
            "  --module PATH           the module library to load\n"
            "  --answer TEXT           queue an answer for the next dialog or message box\n"
            "  --headless              never open windows, whatever DISPLAY says\n"
            "  -h, --help              show this text\n"
            "  --version               show the versions of vxhost and the module\n"
            "\n"
            "Exit status: 0 when every drawing was checked; 5 with --exit-code-violations\n"
            "when findings remain; 1 when the module, a drawing or a file could not be\n"
            "loaded or a check could not be completed; 2 for a bad command line.\n");
    if (command == Options::Command::Render)
        return QStringLiteral(
            "Usage: vxhost render [--page KEY] [--output FILE.svg] DRAWING\n"
            "\n"
            "Draws the DRAWING's model space, or one page of it, as an SVG picture on\n"
            "white. What the picture cannot show is named in a comment of it.\n"
            "\n"
            "  --page KEY        the page of layer KEY (\"1\", or any of its layers such as\n"
            "                    \"1$FORMATO\"): the layers the page shows when current,\n"
            "                    layer 0 and the page's schematics\n"
            "  --output FILE     write the picture to FILE instead of standard output\n"
            "  -h, --help        show this text\n"
            "\n"
            "Exit status: 0; 1 when the drawing cannot be read, has no such page, or the\n"
            "picture cannot be written; 2 for a bad command line.\n");
    return QStringLiteral(
        "Usage: vxhost [--module PATH] [--headless] [-e EXPR]... [-l FILE.lsp]... [--answer TEXT]... [DRAWING]...\n"
        "       vxhost check [OPTIONS] DRAWING...   (vxhost check --help)\n"
        "       vxhost render [OPTIONS] DRAWING     (vxhost render --help)\n"
        "       vxhost --copy-database FROM TO [--replace]   (vxhost --copy-database --help)\n"
        "\n"
        "Loads the module (default: RADirOrir_24.7_17.tx beside vxhost), opens each\n"
        "DRAWING as a document (the last one active; a new drawing when none is given)\n"
        "and evaluates the -e expressions and -l scripts in the order given, in the\n"
        "active document. The command line is printed on standard output, errors on\n"
        "standard error. With nothing to evaluate, a terminal gets a \"Command: \" prompt\n"
        "that echoes each value; other standard input is evaluated as a script.\n"
        "\n"
        "  --module PATH   the module library to load\n"
        "  -e EXPR         evaluate an AutoLISP expression\n"
        "  -l FILE.lsp     evaluate an AutoLISP script file (UTF-8)\n"
        "  --answer TEXT   queue an answer for the next dialog or message box\n"
        "                  (ok, cancel, yes, no, ... or a value for the dialog)\n"
        "  --headless      never open windows, whatever DISPLAY says\n"
        "  -h, --help      show this text\n"
        "  --version       show the versions of vxhost and the module\n"
        "  --              what follows is a drawing, even when it begins with \"-\"\n"
        "\n"
        "Options take their value as the next argument or after \"=\" (--module=PATH).\n"
        "Exit status: 0; 1 when the module could not be loaded, a drawing or script\n"
        "could not be read, or an expression ended in an error; 2 for a bad command line.\n");
}
