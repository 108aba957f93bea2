/*
 * Implements -PURGE and AUDIT on a document's database, and lets a command run on a drawing with
 * no document. RunCommandOnDrawing does this by wrapping the drawing in a DrawingOnlyDocument that
 * exists only for the call. Both commands return RTERROR when there is no database or when the
 * database operation throws.
 */
#include "platform/host/DrawingCommands.h"

#include "platform/host/CommandLine.h"
#include "platform/host/FxDocument.h"
#include "platform/host/resbuf.h"
#include "platform/oda/OdDbAuditInfo.h"
#include "platform/oda/OdDbDatabase.h"
#include "platform/oda/OdDbPurge.h"

namespace host {

namespace {

// A keyword input without its global-name prefix, in upper case.
QString keyword(const QVariant& input)
{
    // Leading underscores are stripped after upper-casing, so "_all" becomes "ALL" and "__y"
    // becomes "Y".
    QString text = input.toString().trimmed().toUpper();
    while (text.startsWith(QLatin1Char('_')))
        text.remove(0, 1);
    return text;
}

// The document face of a drawing held by a batch job: no interpreter, no window.
class DrawingOnlyDocument final : public CFxDocument {
public:
    DrawingOnlyDocument(OdDbDatabase& database, QString fileName) : m_database(database), m_fileName(std::move(fileName)) {}
    // There is no function services object, so code that needs one gets null.
    CFxFunctionServices* functionServices() override { return nullptr; }
    OdDbDatabase* database() override { return &m_database; }
    QString fileName() const override { return m_fileName; }

private:
    // Only a reference is held; the caller's database must outlive this object.
    OdDbDatabase& m_database;
    QString m_fileName;
};

}  // namespace

int PurgeCommand(CFxDocument& document, const QVariantList& inputs)
{
    OdDbDatabase* database = document.database();
    if (!database)
        return RTERROR;
    // A missing first input gives an empty option, which the check below rejects.
    const QString option = inputs.isEmpty() ? QString() : keyword(inputs.at(0));
    if (option != QLatin1String("ALL") && option != QLatin1String("A")) {
        WriteCommandLineError(QStringLiteral("-PURGE: only the option _ALL is known.\n"));
        return RTERROR;
    }
    // A missing or empty mask means "*". The verify input is not read.
    const QString mask = inputs.size() > 1 && !inputs.at(1).toString().isEmpty() ? inputs.at(1).toString() : QStringLiteral("*");
    try {
        const QStringList erased = odPurge(*database, mask);
        for (const QString& record : erased)
            WriteCommandLine(QStringLiteral("Deleting %1.\n").arg(record));
        WriteCommandLine(QStringLiteral("%1 items purged.\n").arg(erased.size()));
    } catch (const std::exception& error) {
        WriteCommandLineError(QStringLiteral("-PURGE: %1\n").arg(QString::fromUtf8(error.what())));
        return RTERROR;
    }
    return RTNORM;
}

int AuditCommand(CFxDocument& document, const QVariantList& inputs)
{
    OdDbDatabase* database = document.database();
    if (!database)
        return RTERROR;
    const QString answer = inputs.isEmpty() ? QStringLiteral("YES") : keyword(inputs.at(0));
    OdDbAuditInfo info;
    // Any answer other than YES or Y only reports; "_N" and "_NO" both leave fixing off. A missing
    // answer fixes.
    info.setFixErrors(answer == QLatin1String("YES") || answer == QLatin1String("Y"));
    try {
        // When the audit throws, no report lines or counts are printed.
        database->audit(info);
    } catch (const std::exception& error) {
        WriteCommandLineError(QStringLiteral("AUDIT: %1\n").arg(QString::fromUtf8(error.what())));
        return RTERROR;
    }
    for (const QString& line : info.reportLines())
        WriteCommandLine(line + QLatin1Char('\n'));
    WriteCommandLine(QStringLiteral("Total errors found %1 fixed %2\n").arg(info.numErrors()).arg(info.numFixes()));
    return RTNORM;
}

int RunCommandOnDrawing(OdDbDatabase& database, const QString& fileName, const QString& name, const QVariantList& inputs)
{
    // The wrapper lives only on this stack frame, so the command must not keep the document past
    // the call.
    DrawingOnlyDocument document(database, fileName);
    return RunCommand(document, name, inputs);
}

}  // namespace host
