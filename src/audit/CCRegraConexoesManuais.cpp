// CCRegraConexoesManuais: manual wire connections (entries of "VX_WIRE_CON")
// that no longer agree with the connections the drawing gives. The add-in's
// interpreter function getConexoesFio answers both sides: with "T" the stored
// manual connections, with nil those computed now.
#include "src/audit/RuleDrawing.h"
#include "src/audit/Rules.h"
#include "src/model/DrawingNames.h"
#include "src/module/Convention.h"

#include <QSet>

namespace {

const QString kConnectionsFunction = QStringLiteral("getConexoesFio");

double numberOf(const resbuf& node)
{
    switch (node.restype) {
    case RTREAL:
        return node.resval.rreal;
    case RTSHORT:
        return node.resval.rint;
    case RTLONG:
        return node.resval.rlong;
    default:
        return 0;
    }
}

// Every four values (a text and three reals) make "text_a;b;c", the reals as
// "%f" writes them; list markers are skipped and nil gives no connection.
QStringList connectionTexts(const resbuf* answer)
{
    std::vector<const resbuf*> values;
    if (answer && answer->restype == RTNIL)
        return {};
    for (const resbuf* node = answer; node; node = node->next) {
        if (node->restype != RTLB && node->restype != RTLE)
            values.push_back(node);
    }
    QStringList connections;
    for (size_t first = 0; first + 3 < values.size(); first += 4) {
        const resbuf& text = *values[first];
        const QString name = text.restype == RTSTR && text.resval.rstring
            ? QString::fromUtf16(text.resval.rstring) : QString();
        connections.append(name + u'_' + QString::asprintf("%f", numberOf(*values[first + 1])) + u';'
                           + QString::asprintf("%f", numberOf(*values[first + 2])) + u';'
                           + QString::asprintf("%f", numberOf(*values[first + 3])));
    }
    return connections;
}

QStringList askConnections(const QString& entryName, const QString& manualFlag)
{
    resbuf* answer = InvokeFunction(kConnectionsFunction, {entryName, manualFlag});
    const QStringList connections = connectionTexts(answer);
    acutRelRb(answer);
    return connections;
}

}  // namespace

void CCRegraConexoesManuais::Check()
{
    OdDbDatabase* database = RuleDatabase();
    if (!database)
        return;
    OdDbDictionaryPtr manualConnections = NamedDictionary(*database, vx::dictionary::kManualWireConnections);
    if (!manualConnections)
        return;
    for (const OdDbDictionary::Entry& entry : manualConnections->entries()) {
        const QStringList stored = askConnections(entry.name, QStringLiteral("T"));
        const QStringList current = askConnections(entry.name, QString());
        const QSet<QString> storedSet(stored.begin(), stored.end());
        bool outOfDate = stored.size() != current.size();
        for (const QString& connection : current)
            outOfDate = outOfDate || !storedSet.contains(connection);
        if (outOfDate)
            ReportValue(definition().message, Severity(), entry.name, TargetOf(entry.id));
    }
}
