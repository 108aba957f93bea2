/*
 * Converts the module's pipe-separated filter into the dialog's own filter syntax and runs the
 * native open or save dialog through the win layer, logging each request and its result.
 * ShowFileDialog builds the filter with DialogFilter before the dialog shows, then maps the
 * outcome to RTNORM, RTCAN or RTERROR.
 */
#include "src/module/FileDialog.h"

#include <QStringList>

#include "platform/host/resbuf.h"
#include "platform/win/Dialogs.h"
#include "platform/win/Folders.h"
#include "src/module/Log.h"

namespace {

// Drawings here are DXF files under either extension, so a pattern for drawings
// lists both.
QString withDxfDrawings(QString patterns)
{
    // Example: in "Drawings (*.dwg)" the pattern is found at 10, so " *.dxf" goes in at 15, giving
    // "Drawings (*.dwg *.dxf)". Only the first "*.dwg" is widened, and a text that already names
    // "*.dxf" is left alone.
    const qsizetype at = patterns.indexOf(QLatin1String("*.dwg"), 0, Qt::CaseInsensitive);
    if (at >= 0 && !patterns.contains(QLatin1String("*.dxf"), Qt::CaseInsensitive))
        patterns.insert(at + 5, QLatin1String(" *.dxf"));
    return patterns;
}

}  // namespace

QString DialogFilter(const QString& filter)
{
    const QStringList pieces = filter.split(QLatin1Char('|'), Qt::SkipEmptyParts);
    QString built;
    // Steps two pieces at a time, so "A|*.a|B" yields only the A pair. Because empty pieces were
    // skipped, "A||*.a" still pairs A with *.a.
    for (int i = 0; i + 1 < pieces.size(); i += 2) {
        const QString& description = pieces[i];
        if (description.contains(QLatin1Char('(')) && description.contains(QLatin1Char(')')))
            built += withDxfDrawings(description) + QLatin1String(";;");
        else
            built += description + QLatin1String("( ") + withDxfDrawings(pieces[i + 1]) + QLatin1String(" );;");
    }
    return built;
}

int ShowFileDialog(QString& path, bool open, const QString& filter, const QString& initialFolder,
                   const QString& caption)
{
    try {
        WriteLog((open ? QStringLiteral("OPEN file dialog") : QStringLiteral("SAVE file dialog"))
                 + QStringLiteral(", filter=") + filter + QStringLiteral(", path=") + initialFolder);
        const QString dialogFilter = DialogFilter(filter);
        const QString folder = win::ToNativePath(initialFolder);
        path = open ? win::OpenFileName(caption, folder, dialogFilter) : win::SaveFileName(caption, folder, dialogFilter);
        WriteLog(QStringLiteral("File dialog result: ") + path);
        if (path.isEmpty())
            return RTCAN;
        // Only a non-empty path is rewritten to backslashes, so a cancelled dialog leaves path
        // empty.
        path.replace(QLatin1Char('/'), QLatin1Char('\\'));
        return RTNORM;
    } catch (...) {
        WriteLog(QStringLiteral("File dialog error"));
        path.clear();
        return RTERROR;
    }
}
