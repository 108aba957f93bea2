/*
 * Erases one entity found by its handle, keeps only the first marker point of model space, and
 * splits text at any of a set of characters. The drawing helpers open each object for reading and
 * upgrade to writing only on the object they erase.
 */
#include "src/maintenance/EntityUtilities.h"

#include "platform/oda/OdDbBlockTableRecord.h"
#include "platform/oda/OdDbDatabase.h"
#include "platform/oda/OdDbEntity.h"
#include "platform/oda/OdDbPoint.h"
#include "platform/win/FindFile.h"

#include <bitset>

namespace vx {

EraseOutcome EraseEntityByHandle(OdDbDatabase& database, const QString& handleText)
{
    const OdDbObjectId id = database.getOdDbObjectId(OdDbHandle(handleText));
    // A handle that names nothing, or an object already erased, ends here as NoObject.
    if (id.isNull() || id.isErased())
        return EraseOutcome::NoObject;
    try {
        OdDbObjectPtr object = id.openObject();
        // Erasing a space's record or a table record leaves a drawing no reader opens.
        if (!object.cast<OdDbEntity>() || !object->ownerId().tryOpenObjectAs<OdDbBlockTableRecord>())
            return EraseOutcome::NotAnEntity;
        object->upgradeOpen();
        object->erase();
    } catch (const OdError&) {
        return EraseOutcome::NoObject;
    }
    return EraseOutcome::Erased;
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
        // The entity order of model space decides the survivor: the first marker point met is kept
        // and every later one is erased.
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

    std::bitset<0x10000> isSeparator;   // one bit per UTF-16 code unit
    for (const QChar c : std::as_const(separators))
        isSeparator.set(c.unicode());

    QStringList pieces;
    qsizetype pieceStart = 0;
    // Letting i reach text.size() makes the end act as a separator, so the last piece is kept; for
    // "a,,b" with "," the pieces are "a" and "b", the empty one between the commas failing i >
    // pieceStart.
    for (qsizetype i = 0; i <= text.size(); ++i) {
        if (i < text.size() && !isSeparator.test(text.at(i).unicode()))
            continue;
        if (i > pieceStart)
            pieces.append(text.mid(pieceStart, i - pieceStart));
        pieceStart = i + 1;
    }
    return pieces;
}

}  // namespace vx
