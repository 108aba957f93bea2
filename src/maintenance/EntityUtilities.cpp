#include "src/maintenance/EntityUtilities.h"

#include "platform/oda/OdDbBlockTableRecord.h"
#include "platform/oda/OdDbDatabase.h"
#include "platform/oda/OdDbPoint.h"
#include "platform/win/FindFile.h"
#include "src/module/Convention.h"
#include "src/module/Handlers.h"

namespace vx {

bool EraseByHandle(OdDbDatabase& database, const QString& handleText)
{
    const OdDbObjectId id = database.getOdDbObjectId(OdDbHandle(handleText));
    if (id.isNull() || id.isErased())
        return false;
    try {
        id.openObject(OdDb::kForWrite)->erase();
    } catch (const OdError&) {
        return false;
    }
    return true;
}

int EraseExtraMarkerPoints(OdDbDatabase& database)
{
    OdDbBlockTableRecordPtr modelSpace = database.getModelSpaceId().openObjectAs<OdDbBlockTableRecord>();
    bool firstSeen = false;
    int erased = 0;
    for (const OdDbObjectId& id : modelSpace->entityIds()) {
        OdDbPointPtr point = id.openObject().cast<OdDbPoint>();
        if (!point || !win::WildcardMatch(kFreezeMarkerLayer, point->layer()))
            continue;
        if (!firstSeen) {
            firstSeen = true;
            continue;
        }
        point->upgradeOpen();
        point->erase();
        ++erased;
    }
    return erased;
}

QStringList SplitAtAnyOf(QString text, QString separators)
{
    // Interpreter code writes the form feed of the drawing data as plain "\014".
    static const QString escapedFormFeed = QStringLiteral("\\014");
    text.replace(escapedFormFeed, QString(QChar(u'\f')));
    separators.replace(escapedFormFeed, QString(QChar(u'\f')));

    QStringList pieces;
    QString piece;
    for (const QChar c : text) {
        if (separators.contains(c)) {
            if (!piece.isEmpty())
                pieces.append(piece);
            piece.clear();
        } else {
            piece.append(c);
        }
    }
    if (!piece.isEmpty())
        pieces.append(piece);
    return pieces;
}

}  // namespace vx

namespace vxfn {

// These four answer with the statuses the add-in's code has always received
// from them (1 and 0), not with RTNORM.

int vxEntdel()
{
    QString handleText;
    const bool hasHandle = GetStringArg(handleText);
    if (hasHandle) {
        if (OdDbDatabase* database = CurrentDatabase())
            vx::EraseByHandle(*database, handleText);
    }
    if (CFxFunctionServices* services = ActiveFunctionServices())
        services->returnNothing();
    return 1;
}

int apagaPontos()
{
    CFxFunctionServices* services = ActiveFunctionServices();
    if (services)
        services->releaseChain(services->getArguments());
    if (OdDbDatabase* database = CurrentDatabase()) {
        try {
            vx::EraseExtraMarkerPoints(*database);
        } catch (const OdError& error) {
            PrintText(error.description() + u'\n');
        } catch (const std::exception& error) {
            PrintText(QString::fromLocal8Bit(error.what()) + u'\n');
        }
    }
    if (services)
        services->returnNothing();
    return 0;
}

int separa()
{
    QString text;
    QString separators;
    if (!GetTwoStringArgs(text, separators)) {
        if (CFxFunctionServices* services = ActiveFunctionServices())
            services->returnNil();
        return 1;
    }
    ReturnStringList(vx::SplitAtAnyOf(text, separators));
    return 1;
}

int vxGetModularizacao()
{
    if (CFxFunctionServices* services = ActiveFunctionServices()) {
        services->releaseChain(services->getArguments());
        services->returnT();
    }
    return 1;
}

}  // namespace vxfn
