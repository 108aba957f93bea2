/*
 * Keeps each drawing's view in a table keyed by database address and, on every change, writes it
 * into the drawing: the VIEWCTR and VIEWSIZE header variables and the *Active viewport record.
 * Reading falls back to model-space extents without storing them, while ZoomExtents computes the
 * same extents and stores them. ForgetView drops the entry, so that a later database at the same
 * address does not find the old view.
 */
#include "platform/host/View.h"

#include "platform/oda/OdDbDatabase.h"
#include "platform/oda/OdDbSymbolTable.h"
#include "platform/oda/OdDrawingStructure.h"

#include <QHash>
#include <QVariantList>
#include <algorithm>

namespace host {

namespace {

QHash<const OdDbDatabase*, ViewWindow>& views()
{
    static QHash<const OdDbDatabase*, ViewWindow> all;
    return all;
}

// VIEWCTR and VIEWSIZE are header variables of every drawing file; one read
// from a file that lacks them gets them here, so getvar answers.
void storeHeaderVariable(OdDbDatabase& database, const QString& name, const QVariant& value,
                         std::initializer_list<int> groupCodes)
{
    // A failing setSysVar is taken to mean the header lacks the variable. A placeholder holding
    // "0" under each group code is appended, then the value is set again.
    if (database.setSysVar(name, value))
        return;
    OdDbDatabase::HeaderVariable variable{QLatin1Char('$') + name, {}};
    for (int code : groupCodes)
        variable.values.append(code, "0");
    database.header().push_back(std::move(variable));
    database.setSysVar(name, value);
}

// The viewport record other programs open the drawing on (*ACTIVE) shows the view:
// its centre, and a height that holds the view's width at the viewport's aspect ratio.
void storeActiveViewport(OdDbDatabase& database, const ViewWindow& view)
{
    OdDbObjectId active = odEnsureTable(database, QStringLiteral("VPORT"))->getAt(QStringLiteral("*Active"));
    if (!active.isValid()) {
        // When the record is missing, the drawing's standard structure is created and the lookup
        // repeated.
        odEnsureDrawingStructure(database);
        active = odEnsureTable(database, QStringLiteral("VPORT"))->getAt(QStringLiteral("*Active"));
    }
    OdDbObjectPtr record = active.openObject(OdDb::kForWrite);
    OdDbRawTags& tags = record->extraTags();
    double aspect = 0;
    tags.forEach([&](int code, std::string_view value) {
        // Only the first group-41 value, the aspect ratio, is used; text that does not parse gives
        // 0 and leaves the height as given.
        if (code == 41 && aspect == 0)
            aspect = QByteArray::fromRawData(value.data(), qsizetype(value.size())).trimmed().toDouble();
    });
    // The height grows until the width fits: width 200, height 50 and aspect 2 give max(50, 100) =
    // 100.
    const double height = aspect > 0 ? std::max(view.height, view.width / aspect) : view.height;
    const auto set = [&](int code, double value) { tags.setFirst(code, QByteArray::number(value, 'g', 16).toStdString()); };
    set(12, view.centerX);
    set(22, view.centerY);
    // A zero height keeps the record's existing height.
    if (height > 0)
        set(40, height);
}

bool extentsView(const OdDbDatabase& database, ViewWindow& view)
{
    OdGeExtents3d extents;
    if (!database.computeExtents(extents))
        return false;
    view.centerX = (extents.minPoint.x + extents.maxPoint.x) / 2;
    view.centerY = (extents.minPoint.y + extents.maxPoint.y) / 2;
    view.width = extents.maxPoint.x - extents.minPoint.x;
    view.height = extents.maxPoint.y - extents.minPoint.y;
    return true;
}

}  // namespace

ViewWindow ActiveView(const OdDbDatabase& database)
{
    const auto found = views().constFind(&database);
    if (found != views().constEnd())
        return found.value();
    ViewWindow view;
    // A drawing without extents gets an all-zero view.
    extentsView(database, view);
    return view;
}

void SetActiveView(OdDbDatabase& database, const ViewWindow& view)
{
    views().insert(&database, view);
    storeHeaderVariable(database, QStringLiteral("VIEWCTR"), QVariantList{view.centerX, view.centerY, 0.0}, {10, 20});
    storeHeaderVariable(database, QStringLiteral("VIEWSIZE"), view.height, {40});
    storeActiveViewport(database, view);
}

bool ZoomExtents(OdDbDatabase& database)
{
    ViewWindow view;
    if (!extentsView(database, view))
        return false;
    SetActiveView(database, view);
    return true;
}

void ForgetView(const OdDbDatabase& database)
{
    views().remove(&database);
}

}  // namespace host
