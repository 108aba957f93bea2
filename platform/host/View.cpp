#include "platform/host/View.h"

#include "platform/oda/OdDbDatabase.h"

#include <QHash>
#include <QVariantList>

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
    if (database.setSysVar(name, value))
        return;
    OdDbDatabase::HeaderVariable variable{QLatin1Char('$') + name, {}};
    for (int code : groupCodes)
        variable.values.append(code, "0");
    database.header().push_back(std::move(variable));
    database.setSysVar(name, value);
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
    extentsView(database, view);
    return view;
}

void SetActiveView(OdDbDatabase& database, const ViewWindow& view)
{
    views().insert(&database, view);
    storeHeaderVariable(database, QStringLiteral("VIEWCTR"), QVariantList{view.centerX, view.centerY, 0.0}, {10, 20});
    storeHeaderVariable(database, QStringLiteral("VIEWSIZE"), view.height, {40});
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
