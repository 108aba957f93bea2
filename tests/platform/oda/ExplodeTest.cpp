// Explode as a member of every entity kind: which kinds explode, what a lightweight
// polyline becomes (lines and arcs with its properties, elevation and normal), and how
// the pieces save and read back, here and in ezdxf.
#include "OdaTestSupport.h"
#include "platform/oda/OdDbAttribute.h"
#include "platform/oda/OdDbAttributeDefinition.h"
#include "platform/oda/OdDbBlockTableRecord.h"
#include "platform/oda/OdDbCircle.h"
#include "platform/oda/OdDbDatabase.h"
#include "platform/oda/OdDbEllipse.h"
#include "platform/oda/OdDbLine.h"
#include "platform/oda/OdDbPoint.h"
#include "platform/oda/OdDbPolyline.h"
#include "platform/oda/OdDbRawEntity.h"
#include "platform/oda/OdDbText.h"
#include <QTemporaryDir>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>

namespace {

struct Vertex {
    double x, y, bulge;
};

OdDbPolylinePtr polyline(std::initializer_list<Vertex> vertices, bool closed = false)
{
    auto made = OdDbPolyline::createObject();
    for (const Vertex& v : vertices)
        made->addVertexAt(made->numVerts(), v.x, v.y, v.bulge);
    made->setClosed(closed);
    return made;
}

// The first value of a group code among a raw entity's tags; NaN when missing.
double realTag(const OdDbEntity& entity, int code)
{
    const auto* raw = dynamic_cast<const OdDbRawEntity*>(&entity);
    if (!raw)
        return NAN;
    for (const OdDbTypedValue& tag : raw->tags())
        if (tag.code() == code)
            return tag.kind() == OdDxfValueKind::kPoint ? tag.point().x : tag.real();
    return NAN;
}

OdGePoint3d pointTag(const OdDbEntity& entity, int code)
{
    for (const OdDbTypedValue& tag : static_cast<const OdDbRawEntity&>(entity).tags())
        if (tag.code() == code)
            return tag.point();
    return {NAN, NAN, NAN};
}

// A drawing with one entity of the given DXF body in its ENTITIES section.
std::unique_ptr<OdDbDatabase> drawingWith(const QByteArray& entity)
{
    return odReadDxfData("  0\nSECTION\n  2\nENTITIES\n" + entity + "  0\nENDSEC\n  0\nEOF\n", QStringLiteral("explode.dxf"));
}

OdDbEntityPtr firstEntity(const OdDbDatabase& db, bool inPaperSpace = false)
{
    const OdDbObjectId space = inPaperSpace ? db.getPaperSpaceId() : db.getModelSpaceId();
    return space.openObjectAs<OdDbBlockTableRecord>()->entityIds().at(0).openObjectAs<OdDbEntity>();
}

void expectNear(const OdGePoint3d& actual, const OdGePoint3d& expected, const char* what)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-9) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-9) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-9) << what;
}

// The same group codes in the same order, numbers equal but for rounding.
void expectSameTags(const OdDbTypedValues& actual, const OdDbTypedValues& expected, const char* what)
{
    ASSERT_EQ(actual.size(), expected.size()) << what;
    for (size_t i = 0; i < actual.size(); ++i) {
        ASSERT_EQ(actual[i].code(), expected[i].code()) << what << " #" << i;
        switch (expected[i].kind()) {
        case OdDxfValueKind::kPoint: expectNear(actual[i].point(), expected[i].point(), what); break;
        case OdDxfValueKind::kReal: EXPECT_NEAR(actual[i].real(), expected[i].real(), 1e-12) << what << " #" << i; break;
        default: EXPECT_EQ(actual[i], expected[i]) << what << " #" << i; break;
        }
    }
}

} // namespace

TEST(Explode, KindsThatStandForNothingSimplerGiveFalseAndAddNothing)
{
    std::vector<std::unique_ptr<OdDbDatabase>> drawings;   // the read entities live in them
    const auto readEntity = [&](const QByteArray& text) {
        drawings.push_back(drawingWith(text));
        return firstEntity(*drawings.back());
    };
    const struct {
        const char* kind;
        std::function<OdDbEntityPtr()> make;
    } cases[] = {
        {"line", [] { return OdDbEntityPtr(OdDbLine::createObject()); }},
        {"circle", [] { return OdDbEntityPtr(OdDbCircle::createObject()); }},
        {"point", [] { return OdDbEntityPtr(OdDbPoint::createObject()); }},
        {"ellipse", [] { return OdDbEntityPtr(OdDbEllipse::createObject()); }},
        {"text", [] { return OdDbEntityPtr(OdDbText::createObject()); }},
        {"attribute", [] { return OdDbEntityPtr(OdDbAttribute::createObject()); }},
        {"attribute definition", [] { return OdDbEntityPtr(OdDbAttributeDefinition::createObject()); }},
        {"arc kept as tags", [&] { return readEntity("  0\nARC\n 10\n1\n 20\n2\n 40\n3\n 50\n0\n 51\n90\n"); }},
        {"old-style polyline kept as tags",
         [&] { return readEntity("  0\nPOLYLINE\n 66\n1\n  0\nVERTEX\n 10\n0\n 20\n0\n  0\nVERTEX\n 10\n1\n 20\n0\n  0\nSEQEND\n"); }},
        // lightweight polylines without a segment of any length
        {"polyline without vertices", [] { return OdDbEntityPtr(polyline({})); }},
        {"polyline of one vertex", [] { return OdDbEntityPtr(polyline({{1, 1, 0}}, true)); }},
        {"polyline of one point twice", [] { return OdDbEntityPtr(polyline({{1, 1, 0.5}, {1, 1, 0}}, true)); }},
    };
    for (const auto& c : cases) {
        const OdDbEntityPtr entity = c.make();
        ASSERT_TRUE(entity) << c.kind;
        std::vector<OdDbEntityPtr> parts{OdDbLine::createObject()};   // what was there stays alone
        EXPECT_FALSE(entity->explode(parts)) << c.kind;
        EXPECT_EQ(parts.size(), 1u) << c.kind;
    }
}

TEST(Explode, PolylineBecomesLinesAndArcsSegmentBySegment)
{
    // Expected pieces: a line from a to b, or an arc of centre a, radius r, from angle
    // start to end (degrees, counter-clockwise).
    struct Piece {
        const char* type;
        OdGePoint3d a, b;
        double r = 0, start = 0, end = 0;
    };
    const double root2 = std::sqrt(2.0);
    const struct {
        const char* name;
        OdDbPolylinePtr polyline;
        std::vector<Piece> pieces;
    } cases[] = {
        {"open, straight", polyline({{0, 0, 0}, {2, 0, 0}, {2, 3, 0}}),
         {{"LINE", {0, 0, 0}, {2, 0, 0}}, {"LINE", {2, 0, 0}, {2, 3, 0}}}},
        // a positive bulge turns counter-clockwise: the half circle below the chord
        {"bulge +1", polyline({{0, 0, 1}, {2, 0, 0}}), {{"ARC", {1, 0, 0}, {}, 1, 180, 0}}},
        // a negative one clockwise: the half circle above, drawn from the end back
        {"bulge -1", polyline({{0, 0, -1}, {2, 0, 0}}), {{"ARC", {1, 0, 0}, {}, 1, 0, 180}}},
        // tan(angle / 4) = 0.5: the centre lies off the chord's middle, radius 1.25
        {"bulge +0.5", polyline({{0, 0, 0.5}, {2, 0, 0}}),
         {{"ARC", {1, 0.75, 0}, {}, 1.25, 216.86989764584402, 323.13010235415598}}},
        {"bulge -0.5", polyline({{0, 0, -0.5}, {2, 0, 0}}),
         {{"ARC", {1, -0.75, 0}, {}, 1.25, 36.86989764584402, 143.13010235415598}}},
        // more than a half circle: the centre on the other side
        {"bulge +2", polyline({{0, 0, 2}, {2, 0, 0}}), {{"ARC", {1, -0.75, 0}, {}, 1.25, 143.13010235415598, 36.86989764584402}}},
        {"closed: the last vertex's segment back to the first",
         polyline({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, true),
         {{"LINE", {0, 0, 0}, {1, 0, 0}}, {"LINE", {1, 0, 0}, {1, 1, 0}}, {"LINE", {1, 1, 0}, {0, 1, 0}}, {"LINE", {0, 1, 0}, {0, 0, 0}}}},
        {"closed with a bulged closing segment", polyline({{0, 0, 0}, {2, 0, 0}, {2, 2, 1}}, true),
         {{"LINE", {0, 0, 0}, {2, 0, 0}}, {"LINE", {2, 0, 0}, {2, 2, 0}}, {"ARC", {1, 1, 0}, {}, root2, 45, 225}}},
        // the bulge of an open polyline's last vertex belongs to no segment
        {"open, bulge on the last vertex", polyline({{0, 0, 0}, {2, 0, 1}}), {{"LINE", {0, 0, 0}, {2, 0, 0}}}},
        {"a segment of no length is left out", polyline({{0, 0, 1}, {0, 0, 0}, {3, 0, 0}}), {{"LINE", {0, 0, 0}, {3, 0, 0}}}},
    };
    for (const auto& c : cases) {
        std::vector<OdDbEntityPtr> parts;
        ASSERT_TRUE(c.polyline->explode(parts)) << c.name;
        ASSERT_EQ(parts.size(), c.pieces.size()) << c.name;
        for (size_t i = 0; i < parts.size(); ++i) {
            const Piece& expected = c.pieces[i];
            const OdDbEntity& part = *parts[i];
            ASSERT_EQ(part.dxfName(), QLatin1String(expected.type)) << c.name << " #" << i;
            EXPECT_FALSE(part.isDBRO()) << c.name;
            EXPECT_TRUE(part.isWriteEnabled()) << c.name;
            if (const auto line = parts[i].cast<OdDbLine>()) {
                expectNear(line->startPoint(), expected.a, c.name);
                expectNear(line->endPoint(), expected.b, c.name);
                continue;
            }
            expectNear(pointTag(part, 10), expected.a, c.name);
            EXPECT_NEAR(realTag(part, 40), expected.r, 1e-12) << c.name;
            EXPECT_NEAR(realTag(part, 50), expected.start, 1e-9) << c.name;
            EXPECT_NEAR(realTag(part, 51), expected.end, 1e-9) << c.name;
        }
    }
}

TEST(Explode, PiecesCarryThePolylinesPropertiesElevationAndNormal)
{
    // mirrored object coordinates (normal -Z, x turned round), elevation 5, thickness 0.5,
    // in paper space, every common property set
    const auto db = drawingWith("  0\nLWPOLYLINE\n  5\n2A\n100\nAcDbEntity\n 67\n1\n  8\nWALLS\n  6\nDASHED\n 62\n3\n420\n"
                                "16711680\n440\n33554559\n370\n50\n 48\n2.5\n 60\n1\n100\nAcDbPolyline\n 90\n3\n 70\n0\n 38\n5\n"
                                " 39\n0.5\n 10\n1\n 20\n2\n 42\n1\n 10\n3\n 20\n2\n 10\n3\n 20\n6\n210\n0\n220\n0\n230\n-1\n");
    const auto source = firstEntity(*db, true).cast<OdDbPolyline>();
    ASSERT_TRUE(source);
    std::vector<OdDbEntityPtr> parts;
    ASSERT_TRUE(source->explode(parts));
    ASSERT_EQ(parts.size(), 2u);
    for (const OdDbEntityPtr& part : parts) {
        const QString kind = part->dxfName();
        EXPECT_EQ(part->layer(), QStringLiteral("WALLS")) << kind.toStdString();
        EXPECT_EQ(part->colorIndex(), 3) << kind.toStdString();
        EXPECT_EQ(part->trueColor(), 0xFF0000) << kind.toStdString();
        EXPECT_EQ(part->linetype(), QStringLiteral("DASHED")) << kind.toStdString();
        EXPECT_EQ(part->linetypeScale(), 2.5) << kind.toStdString();
        EXPECT_EQ(part->lineWeight(), 50) << kind.toStdString();
        EXPECT_EQ(part->transparency(), 33554559) << kind.toStdString();
        EXPECT_FALSE(part->isVisible()) << kind.toStdString();
    }
    // the arc keeps the object coordinates: centre at the elevation, the normal, the thickness
    ASSERT_EQ(parts[0]->dxfName(), QStringLiteral("ARC"));
    expectNear(pointTag(*parts[0], 10), {2, 2, 5}, "arc centre");
    expectNear({realTag(*parts[0], 210), realTag(*parts[0], 220), realTag(*parts[0], 230)}, {0, 0, -1}, "arc normal");
    EXPECT_EQ(realTag(*parts[0], 39), 0.5);
    EXPECT_EQ(realTag(*parts[0], 40), 1);
    // a line's points are in world coordinates: under -Z, x and z turn round
    const auto line = parts[1].cast<OdDbLine>();
    ASSERT_TRUE(line);
    expectNear(line->startPoint(), {-3, 2, -5}, "line start");
    expectNear(line->endPoint(), {-3, 6, -5}, "line end");
    EXPECT_EQ(line->normal(), (OdGeVector3d{0, 0, -1}));
    EXPECT_EQ(line->thickness(), 0.5);

    // saved among the paper-space entities, they stay there
    auto paperSpace = db->getPaperSpaceId().openObjectAs<OdDbBlockTableRecord>(OdDb::kForWrite);
    for (const OdDbEntityPtr& part : parts)
        paperSpace->appendOdDbEntity(part);
    paperSpace.release();
    const auto reread = odReadDxfData(odWriteDxfData(*db, QStringLiteral("AC1032")), QStringLiteral("again.dxf"));
    EXPECT_EQ(reread->getPaperSpaceId().openObjectAs<OdDbBlockTableRecord>()->entityIds().size(), 3u);
}

TEST(Explode, ArcIsKeptAsTheReaderKeepsARCAndSavesInEveryVersion)
{
    // a polyline's arc and the same arc as read: the same tags, so the same rendering
    // and the same bytes on saving
    const auto read = drawingWith("  0\nARC\n  5\n2B\n100\nAcDbEntity\n  8\n0\n100\nAcDbCircle\n 39\n0.25\n 10\n1.0\n 20\n0.0\n 30\n2.0\n"
                                  " 40\n1.0\n210\n0.0\n220\n1.0\n230\n0.0\n100\nAcDbArc\n 50\n180.0\n 51\n0.0\n");
    const auto asRead = firstEntity(*read).cast<OdDbRawEntity>();
    ASSERT_TRUE(asRead);
    const auto db = drawingWith("  0\nLWPOLYLINE\n100\nAcDbEntity\n  8\n0\n100\nAcDbPolyline\n 90\n2\n 70\n0\n 38\n2\n 39\n0.25\n"
                                " 10\n0\n 20\n0\n 42\n1\n 10\n2\n 20\n0\n210\n0\n220\n1\n230\n0\n");
    std::vector<OdDbEntityPtr> parts;
    ASSERT_TRUE(firstEntity(*db)->explode(parts));
    ASSERT_EQ(parts.size(), 1u);
    const auto arc = parts[0].cast<OdDbRawEntity>();
    ASSERT_TRUE(arc);
    EXPECT_EQ(arc->dxfName(), QStringLiteral("ARC"));
    expectSameTags(arc->tags(), asRead->tags(), "exploded");

    auto modelSpace = db->getModelSpaceId().openObjectAs<OdDbBlockTableRecord>(OdDb::kForWrite);
    modelSpace->appendOdDbEntity(arc);
    modelSpace.release();
    for (const char* version : {"AC1009", "AC1015", "AC1032"}) {
        const auto reread = odReadDxfData(odWriteDxfData(*db, QString::fromLatin1(version)), QStringLiteral("again.dxf"));
        const OdDbObjectIdArray ids = reread->getModelSpaceId().openObjectAs<OdDbBlockTableRecord>()->entityIds();
        ASSERT_EQ(ids.size(), 2u) << version;
        const auto again = ids[1].openObjectAs<OdDbRawEntity>();
        EXPECT_EQ(again->dxfName(), QStringLiteral("ARC")) << version;
        // R12 has no subclass markers; every value is kept
        OdDbTypedValues expected;
        for (const OdDbTypedValue& tag : arc->tags())
            if (tag.code() != 100 || QLatin1String(version) != QLatin1String("AC1009"))
                expected.push_back(tag);
        EXPECT_EQ(again->tags(), expected) << version;
    }
}

TEST(Explode, SavedPiecesMatchEzdxfsOwnPiecesOfThePolyline)
{
    if (!hasEzdxf())
        GTEST_SKIP() << "ezdxf not available";
    QTemporaryDir dir;
    const QString original = dir.filePath(QStringLiteral("polyline.dxf")), exploded = dir.filePath(QStringLiteral("pieces.dxf"));
    // every kind of segment, a closing arc, elevation, thickness, a tilted normal
    const QByteArray polylineText = "  0\nLWPOLYLINE\n100\nAcDbEntity\n  8\nWALLS\n 62\n5\n  6\nCONTINUOUS\n370\n35\n"
                                    "100\nAcDbPolyline\n 90\n5\n 70\n1\n 38\n1.5\n 39\n0.25\n"
                                    " 10\n0\n 20\n0\n 10\n4\n 20\n0\n 42\n0.4142135623730951\n 10\n4\n 20\n4\n 42\n-1\n"
                                    " 10\n2\n 20\n5\n 42\n2.5\n 10\n-1\n 20\n3\n 42\n0.3\n210\n0.3\n220\n-0.4\n230\n0.866\n";
    for (const char* version : {"AC1015", "AC1032"}) {
        const auto db = drawingWith(polylineText);
        odWriteDrawing(*db, original, QString::fromLatin1(version));
        std::vector<OdDbEntityPtr> parts;
        ASSERT_TRUE(firstEntity(*db)->explode(parts));
        auto modelSpace = db->getModelSpaceId().openObjectAs<OdDbBlockTableRecord>(OdDb::kForWrite);
        for (const auto& id : modelSpace->entityIds())
            id.openObject(OdDb::kForWrite)->erase();
        for (const OdDbEntityPtr& part : parts)
            modelSpace->appendOdDbEntity(part);
        modelSpace.release();
        odWriteDrawing(*db, exploded, QString::fromLatin1(version));
        bool ok = false;
        const QString output = runPython({fixturePath(QStringLiteral("ezdxf_explode.py")), original, exploded}, &ok);
        EXPECT_TRUE(ok) << version << ": " << output.toStdString();
        EXPECT_TRUE(output.contains(QStringLiteral("pieces 5"))) << version << ": " << output.toStdString();
    }
}
