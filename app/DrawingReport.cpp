/*
 * Derives counts from a drawing report and turns reports into text or one JSON document.
 * JsonReport wraps one object per drawing from drawingObject, which holds one object per finding
 * from findingObject. TextReport gives the path line followed by the printed text. KeepErrorsOnly
 * trims warnings from both the records and the printed lines, so the counts and both forms agree
 * after it.
 */
#include "app/DrawingReport.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>

namespace {

// A finding that names a value instead of a place has null location, page, x and y.
QJsonObject findingObject(const host::CheckFinding& finding)
{
    const QJsonValue none(QJsonValue::Null);
    const std::optional<host::FindingPlace>& place = finding.place;
    return {
        {QStringLiteral("code"), finding.code},
        {QStringLiteral("key"), finding.key},
        {QStringLiteral("severity"), finding.error ? QStringLiteral("error") : QStringLiteral("warning")},
        {QStringLiteral("text"), finding.text},
        {QStringLiteral("handles"), QJsonArray::fromStringList(finding.handles)},
        {QStringLiteral("location"), place ? QJsonValue(place->location) : none},
        {QStringLiteral("page"), place ? QJsonValue(place->page) : none},
        {QStringLiteral("x"), place ? QJsonValue(place->x) : none},
        {QStringLiteral("y"), place ? QJsonValue(place->y) : none},
    };
}

QJsonObject drawingObject(const DrawingReport& report)
{
    QJsonArray findings;
    for (const host::CheckFinding& finding : report.findings)
        findings.append(findingObject(finding));
    // database is written as "ok" or "unreachable", and the failure key appears only for a drawing
    // that was not checked through.
    QJsonObject drawing{
        {QStringLiteral("path"), report.path},
        {QStringLiteral("result"), report.result},
        {QStringLiteral("cancelled"), report.cancelled},
        {QStringLiteral("database"), report.databaseReachable ? QStringLiteral("ok") : QStringLiteral("unreachable")},
        {QStringLiteral("errors"), report.errors()},
        {QStringLiteral("warnings"), report.warnings()},
        {QStringLiteral("findings"), findings},
    };
    if (!report.failure.isEmpty())
        drawing.insert(QStringLiteral("failure"), report.failure);
    return drawing;
}

}  // namespace

int DrawingReport::errors() const
{
    return static_cast<int>(std::count_if(findings.begin(), findings.end(), [](const host::CheckFinding& f) { return f.error; }));
}

// Every finding that is not an error counts as a warning, e.g. 5 findings with 2 errors give 3.
int DrawingReport::warnings() const { return static_cast<int>(findings.size()) - errors(); }

void KeepErrorsOnly(DrawingReport& report)
{
    // Each finding printed "\n" + its line, in the order the records were filed.
    qsizetype from = 0;
    for (const host::CheckFinding& finding : report.findings) {
        if (finding.error)
            continue;
        // Searching from the last removal point matches repeated texts in order, and a text that
        // is not found leaves that point unchanged. In "\nW\nE\nW", the first W finding removes
        // the first "\nW" and the second W finding removes the later one, the extra character
        // removed being the newline.
        const qsizetype at = report.text.indexOf(u'\n' + finding.text, from);
        if (at < 0)
            continue;
        report.text.remove(at, finding.text.size() + 1);
        from = at;
    }
    std::erase_if(report.findings, [](const host::CheckFinding& f) { return !f.error; });
}

QString TextReport(const DrawingReport& report)
{
    QString text = report.path + u'\n' + report.text;
    // A trailing newline keeps each path on a line of its own when reports are concatenated, e.g.
    // path a.dwg with text "x" gives "a.dwg\nx\n".
    if (!text.endsWith(u'\n'))
        text += u'\n';
    return text;
}

QByteArray JsonReport(const std::vector<DrawingReport>& reports, const QString& version)
{
    QJsonArray drawings;
    for (const DrawingReport& report : reports)
        drawings.append(drawingObject(report));
    const QJsonObject root{
        {QStringLiteral("tool"), QStringLiteral("vxhost")},
        {QStringLiteral("version"), version},
        {QStringLiteral("drawings"), drawings},
    };
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}
