// UTIL_LOCALIZA_SEQUENCIAL, KYOpenFile and EntidadesAbertas: the numbered
// attribute nearest a point, opening a project page chosen in a file dialog, and
// the model-space entities still held open elsewhere.
#include <QtMath>
#include <limits>
#include <optional>

#include "platform/host/FxDatabase.h"
#include "platform/host/FxSystemServices.h"
#include "platform/oda/OdDbAdsName.h"
#include "platform/oda/OdDbAttribute.h"
#include "platform/oda/OdDbBlockReference.h"
#include "platform/oda/OdDbBlockTableRecord.h"
#include "platform/oda/OdDbDatabase.h"
#include "platform/oda/OdDbSymbolTable.h"
#include "platform/oda/OdWildcard.h"
#include "platform/win/Dialogs.h"
#include "platform/win/Folders.h"
#include "src/module/ArgumentItems.h"
#include "src/module/Convention.h"
#include "src/module/FileDialog.h"
#include "src/module/Handlers.h"
#include "src/module/HostText.h"
#include "src/module/Log.h"
#include "src/settings/Messages.h"

namespace {

// The integer a text starts with, as the C library reads it: blanks, a sign,
// digits; 0 when there are none.
int leadingInteger(const QString& text)
{
    int i = 0;
    while (i < text.size() && text[i].isSpace())
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == QLatin1Char('-') || text[i] == QLatin1Char('+')))
        negative = text[i++] == QLatin1Char('-');
    qint64 value = 0;
    for (; i < text.size() && text[i] >= QLatin1Char('0') && text[i] <= QLatin1Char('9'); ++i)
        value = qMin<qint64>(value * 10 + (text[i].unicode() - '0'), qint64(std::numeric_limits<int>::max()) + 1);
    value = negative ? -value : value;
    return int(qBound<qint64>(std::numeric_limits<int>::min(), value, std::numeric_limits<int>::max()));
}

// The sequence number a tag carries in the characters the pattern's wildcard covers.
int sequenceNumber(const QString& tag, const QString& pattern)
{
    const int digits = tag.size() - pattern.size() + 1;
    return digits > 0 ? leadingInteger(tag.right(digits)) : 0;
}

// The numbered attribute of the reference nearest (x, y) on the side asked for:
// side < 0 looks right of the point, side > 0 left of it, 0 nowhere. -1 when none.
int nearestSequence(const OdDbBlockReference& reference, double x, double y, double side, const QString& pattern)
{
    std::optional<double> bestDistance;
    int best = -1;
    for (const OdDbObjectId& id : reference.attributeIds()) {
        const OdDbAttributePtr attribute = id.openObjectAs<OdDbAttribute>();
        const QString tag = attribute->tag();
        if (!odutWcMatchNoCase(tag, pattern))
            continue;
        const int number = sequenceNumber(tag, pattern);
        const OdGePoint3d position = attribute->position();
        const bool candidate = (side < 0 && position.x > x) || (side > 0 && position.x < x);
        if (!candidate)
            continue;
        const double distance = qSqrt((position.x - x) * (position.x - x) + (position.y - y) * (position.y - y));
        if (!bestDistance || distance < *bestDistance || (distance == *bestDistance && number < best)) {
            bestDistance = distance;
            best = number;
        }
    }
    return best;
}

}  // namespace

namespace vxfn {

// (UTIL_LOCALIZA_SEQUENCIAL ename point [side]): the sequence number of the
// attribute matching *VX_ATT_FORMATO* nearest the point on the given side.
int UTIL_LOCALIZA_SEQUENCIAL()
{
    HandlerArguments arguments;
    const std::vector<const resbuf*> items = ArgumentItems(arguments.head());
    int result = -1;
    OdDbObjectId id;
    double x = 0, y = 0;
    if (items.size() >= 2 && items[0]->restype == RTENAME && odGetObjectId(id, items[0]->resval.rlname)
        && PointOfItem(items[1], x, y)) {
        double side = 1.0;
        if (items.size() >= 3 && !NumberOfItem(items[2], side))
            side = 1.0;   // a side that is not a number reads as the default
        const QString pattern = GetVariableText(QStringLiteral("*VX_ATT_FORMATO*"), QStringLiteral("LOCAL_*"));
        try {
            if (const OdDbBlockReferencePtr reference = id.tryOpenObjectAs<OdDbBlockReference>())
                result = nearestSequence(*reference, x, y, side, pattern);
        } catch (const OdError& error) {
            WriteLog(QStringLiteral("UTIL_LOCALIZA_SEQUENCIAL: ") + error.description());
            result = -1;
        }
    }
    if (CFxFunctionServices* services = arguments.services())
        services->returnInteger(result);
    return result;
}

// Opens a drawing chosen in the open dialog, but only a project page: one that
// has the layer "VX_FREEZE".
int KYOpenFile()
{
    HandlerArguments arguments;   // takes none; a chain given anyway is released
    QString path;
    if (ShowFileDialog(path, true, QStringLiteral("Drawings|*.dwg"), QString(), QString()) == RTNORM) {
        const QString native = win::ToNativePath(path);
        try {
            bool projectPage = false;
            {
                const std::unique_ptr<OdDbDatabase> drawing = CFxDatabase::LoadFile(native);
                const OdDbLayerTablePtr layers = drawing->getLayerTableId().openObjectAs<OdDbLayerTable>();
                projectPage = layers->has(QStringLiteral("VX_FREEZE"));
            }
            if (!projectPage)
                win::MessageBox(UtilMessage(163), QString(), win::MB_OK);
            else if (CFxSystemServices* system = GetFxSystemServices())
                system->documentManager()->openDocument(native);
        } catch (const OdError& error) {
            // An unreadable file is named on the command line, not opened.
            PrintText(QStringLiteral("\n") + error.description() + QStringLiteral("\n"));
            WriteLog(QStringLiteral("KYOpenFile: ") + error.description());
        } catch (const std::exception& error) {
            PrintText(QStringLiteral("\n") + QString::fromUtf8(error.what()) + QStringLiteral("\n"));
            WriteLog(QStringLiteral("KYOpenFile: ") + QString::fromUtf8(error.what()));
        }
    }
    if (CFxFunctionServices* services = arguments.services())
        services->returnNothing();
    return 1;
}

// Lists the model-space entities that someone besides this walk holds open:
// handle and number of holders (this walk's own included).
int EntidadesAbertas()
{
    HandlerArguments arguments;   // takes none; a chain given anyway is released
    PrintText(QStringLiteral("\n\n"));
    try {
        OdDbDatabase* database = CurrentDatabase();
        if (!database)
            throw OdError(eNullObjectId, QStringLiteral("no drawing"));
        const OdDbBlockTableRecordPtr modelSpace = database->getModelSpaceId().openObjectAs<OdDbBlockTableRecord>();
        for (const OdDbObjectId& id : modelSpace->entityIds()) {
            const OdDbObjectPtr entity = id.openObject();
            // This drawing database keeps no reference of its own, so this walk's
            // pointer is the one holder that does not count.
            if (entity->numRefs() > 1)
                PrintText(entity->handle().ascii() + QStringLiteral(" -> ") + QString::number(entity->numRefs())
                          + QStringLiteral("\n"));
        }
        PrintText(QStringLiteral("End\n"));
    } catch (...) {
        PrintText(QStringLiteral("\nError\n"));
    }
    if (CFxFunctionServices* services = arguments.services())
        services->returnNothing();
    return 1;
}

}  // namespace vxfn
