// Zoom extents reaches the drawing's *ACTIVE viewport record, so other programs open a
// saved drawing on the new view.
#include "platform/host/View.h"
#include "platform/oda/OdDbBlockTableRecord.h"
#include "platform/oda/OdDbDatabase.h"
#include "platform/oda/OdDbLine.h"
#include "platform/oda/OdDbSymbolTable.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "tests/support/EzdxfAudit.h"

namespace {

// Holds what zoom extents writes into the *ACTIVE viewport record; any tag that is missing stays
// 0.
struct ActiveViewport {
    double centerX = 0, centerY = 0, height = 0, aspect = 0;
};

// Reads the record's extra tags: group 12 is the center, 40 the height and 41 the aspect ratio.
ActiveViewport activeViewport(const OdDbDatabase& db)
{
    ActiveViewport view;
    const OdDbObjectId id = db.getTableId(QStringLiteral("VPORT")).openObjectAs<OdDbSymbolTable>()->getAt(QStringLiteral("*ACTIVE"));
    for (const OdDbTypedValue& value : id.openObject()->extraTags().typedValues()) {
        switch (value.code()) {
        case 12: view.centerX = value.point().x; view.centerY = value.point().y; break;
        case 40: view.height = value.real(); break;
        case 41: view.aspect = value.real(); break;
        }
    }
    return view;
}

// A drawing holding a single line, so its extents are exactly the line's bounding box.
std::unique_ptr<OdDbDatabase> drawingWithLine(OdGePoint3d from, OdGePoint3d to)
{
    auto db = OdDbDatabase::createEmpty();
    auto line = OdDbLine::createObject();
    line->setStartPoint(from);
    line->setEndPoint(to);
    db->getModelSpaceId().openObjectAs<OdDbBlockTableRecord>(OdDb::kForWrite)->appendOdDbEntity(line);
    return db;
}

}  // namespace

TEST(View, ZoomExtentsSetsTheActiveViewportToFitTheExtentsAtItsAspectRatio)
{
    struct Case {
        OdGePoint3d from, to;
        double height;   // at the new drawing's aspect ratio of 1.5
    };
    // The height fits the box at aspect 1.5. A box 60 wide and 10 high needs 60 / 1.5 = 40. A box
    // 10 wide and 40 high keeps 40. A box 30 by 20 needs 30 / 1.5 = 20, which equals its own
    // height.
    const Case cases[] = {
        {{0, 0, 0}, {60, 10, 0}, 40},      // wide: the width decides
        {{-5, 100, 0}, {5, 140, 0}, 40},   // tall: the height does
        {{10, 10, 0}, {40, 30, 0}, 20},    // exactly the aspect ratio
    };
    QTemporaryDir folder;
    struct Expected {
        double centerX, centerY, height, viewSize;
    };
    QStringList paths;
    std::vector<Expected> expected;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.height);
        auto db = drawingWithLine(c.from, c.to);
        ASSERT_TRUE(host::ZoomExtents(*db));
        const double centerX = (c.from.x + c.to.x) / 2, centerY = (c.from.y + c.to.y) / 2;
        const ActiveViewport view = activeViewport(*db);
        EXPECT_DOUBLE_EQ(view.aspect, 1.5);
        EXPECT_DOUBLE_EQ(view.centerX, centerX);
        EXPECT_DOUBLE_EQ(view.centerY, centerY);
        EXPECT_DOUBLE_EQ(view.height, c.height);
        EXPECT_EQ(db->getSysVar(QStringLiteral("VIEWCTR")).toList().value(0).toDouble(), centerX);
        // VIEWSIZE is expected to equal the line's y extent rather than the fitted height, for
        // example 10 while the height is 40.
        EXPECT_EQ(db->getSysVar(QStringLiteral("VIEWSIZE")).toDouble(), c.to.y - c.from.y);
        host::ForgetView(*db);

        // the saved file opens on that view
        for (const char* version : {"AC1009", "AC1015", "AC1032"}) {
            SCOPED_TRACE(version);
            paths << folder.filePath(QStringLiteral("zoomed%1.dxf").arg(paths.size()));
            odWriteDrawing(*db, paths.last(), QLatin1String(version));
            const ActiveViewport back = activeViewport(*odReadDrawing(paths.last()));
            EXPECT_DOUBLE_EQ(back.centerX, centerX);
            EXPECT_DOUBLE_EQ(back.height, c.height);
            expected.push_back({centerX, centerY, c.height, c.to.y - c.from.y});
        }
    }
    // The in-process checks above have already run when this skips.
    if (!HasEzdxf())
        GTEST_SKIP() << "ezdxf not available";
    QProcess python;
    // The script is expected to print one JSON line per path, in the order given.
    python.start(QStringLiteral("/usr/bin/python3"),
                 QStringList{QStringLiteral(VX_SOURCE_DIR "/tests/platform/oda/ezdxf_fidelity.py"), QStringLiteral("summary")} + paths);
    // Waits up to 600000 ms for the script.
    ASSERT_TRUE(python.waitForFinished(600000));
    const QList<QByteArray> lines = python.readAllStandardOutput().split('\n');
    ASSERT_GE(lines.size(), paths.size()) << python.readAllStandardError().toStdString();
    for (int i = 0; i < paths.size(); ++i) {
        SCOPED_TRACE(i);
        const QJsonObject seen = QJsonDocument::fromJson(lines[i]).object();
        const QJsonObject seenView = seen[QStringLiteral("view")].toObject();
        // An empty audit array means the script found no problems in that file.
        EXPECT_EQ(seen[QStringLiteral("audit")].toArray(), QJsonArray());
        EXPECT_DOUBLE_EQ(seenView[QStringLiteral("center")].toArray().at(0).toDouble(), expected[i].centerX);
        EXPECT_DOUBLE_EQ(seenView[QStringLiteral("center")].toArray().at(1).toDouble(), expected[i].centerY);
        EXPECT_DOUBLE_EQ(seenView[QStringLiteral("height")].toDouble(), expected[i].height);
        EXPECT_DOUBLE_EQ(seen[QStringLiteral("viewsize")].toDouble(), expected[i].viewSize);
    }
}

TEST(View, ADrawingWithoutAnActiveViewportGainsOne)
{
    auto db = drawingWithLine({0, 0, 0}, {3, 2, 0});
    const OdDbObjectId vports = db->getTableId(QStringLiteral("VPORT"));
    // After the record is erased, zoom extents must create a new one. For the line from (0,0) to
    // (3,2), the center is (1.5, 1), and the width 3 at aspect 1.5 gives a height of 2, equal to
    // the box's own height.
    vports.openObjectAs<OdDbSymbolTable>()->getAt(QStringLiteral("*Active")).openObject(OdDb::kForWrite)->erase();
    ASSERT_TRUE(vports.openObjectAs<OdDbSymbolTable>()->getAt(QStringLiteral("*Active")).isNull());
    ASSERT_TRUE(host::ZoomExtents(*db));
    const ActiveViewport view = activeViewport(*db);
    EXPECT_DOUBLE_EQ(view.centerX, 1.5);
    EXPECT_DOUBLE_EQ(view.centerY, 1);
    EXPECT_DOUBLE_EQ(view.height, 2);
    host::ForgetView(*db);
}
