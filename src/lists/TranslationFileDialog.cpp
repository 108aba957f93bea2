/*
 * Wraps the platform's open and save dialogs for the translation table, turning the add-in's
 * pipe-separated filter into the ";;"-joined form the dialog takes and returning the chosen path
 * with backslashes.
 */
#include "src/lists/TranslationFileDialog.h"

#include "platform/host/resbuf.h"
#include "platform/win/Dialogs.h"
#include "src/module/Log.h"

#include <QStringList>
#include <exception>

namespace vx {

QString DialogFilter(const QString& filter)
{
    // Skipping empty parts drops the empty piece that a trailing "||" leaves, so the description
    // and pattern pairs stay aligned.
    const QStringList pieces = filter.split(QLatin1Char('|'), Qt::SkipEmptyParts);
    QString built;
    for (int i = 0; i + 1 < pieces.size(); i += 2) {
        const QString& description = pieces[i];
        if (description.contains(QLatin1Char('(')) && description.contains(QLatin1Char(')')))
            built += description + QStringLiteral(";;");
        else
            built += description + QStringLiteral("( ") + pieces[i + 1] + QStringLiteral(" );;");
    }
    return built;
}

int ShowTableFileDialog(QString& path, bool open, const QString& filter)
{
    try {
        WriteLog(QStringLiteral("%1 file dialog, filter=%2, path=")
                     .arg(open ? QStringLiteral("OPEN") : QStringLiteral("SAVE"), filter));
        const QString built = DialogFilter(filter);
        path = open ? win::OpenFileName(QString(), QString(), built) : win::SaveFileName(QString(), QString(), built);
        WriteLog(QStringLiteral("File dialog result: ") + path);
        if (path.isEmpty())
            return RTCAN;
        path.replace(QLatin1Char('/'), QLatin1Char('\\'));
        return RTNORM;
    } catch (const std::exception&) {
        WriteLog(QStringLiteral("File dialog error"));
        path.clear();
        return RTERROR;
    }
}

}  // namespace vx
