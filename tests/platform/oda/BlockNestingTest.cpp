// Blocks that hold themselves, nest 20,000 deep or place the next block twice at each
// of 30 levels: the walks into blocks visit each definition once, stop at a cycle and
// keep off the stack, and the audit breaks a cycle.
#include "platform/oda/OdDbAuditInfo.h"
#include "platform/oda/OdDbBlockNesting.h"
#include "tests/support/NestedBlockDrawings.h"

#include <QTemporaryDir>
#include <set>
#include <gtest/gtest.h>

namespace {

using nested_blocks::Shape;

// One drawing shape and what the walks, the extents and the audit must find in it.
struct NestingCase {
    const char* what;
    Shape shape;
    int cycles;               // references that close a cycle
    OdGePoint3d extentsMax;   // of model space; the minimum is the origin
};

// Both cycle shapes expect exactly one closing reference and the two acyclic shapes none, so every
// count of errors and fixes below is 0 or 1.
const NestingCase kCases[] = {
    {"a block holding itself", Shape::HoldsItself, 1, {1, 1, 0}},
    {"two blocks holding each other", Shape::TwoHoldEachOther, 1, {2, 1, 0}},
    {"20,000 levels", Shape::Deep, 0, {nested_blocks::kDeepLevels, 1, 0}},
    {"twice at each of 30 levels", Shape::TwiceAtEachLevel, 0, {nested_blocks::kDoubledLevels, nested_blocks::kDoubledLevels, 0}},
};

TEST(BlockNesting, EachDefinitionIsVisitedOnceAfterThoseItHolds)
{
    for (const NestingCase& c : kCases) {
        const nested_blocks::Drawing drawing = nested_blocks::make(c.shape);
        // The walk starts from the block the outer reference places, not from model space.
        const OdDbObjectId outer = drawing.outerReference.openObjectAs<OdDbBlockReference>()->blockTableRecord();
        OdDbBlockNesting nesting;
        std::vector<OdDbObjectId> order;
        nesting.visitInnermostFirst(outer, [&](const OdDbBlockTableRecord& block) { order.push_back(block.objectId()); });
        const auto blocks = drawing.database->getBlockTableId().openObjectAs<OdDbBlockTable>()->recordIds();
        // Each block record besides the two spaces must be reached from that one block, so no
        // block in these drawings stands apart from the outer reference.
        EXPECT_EQ(order.size() + 2, blocks.size()) << c.what;   // all but the two spaces
        // Turning the order into a set keeps its size only if no block came twice; in the doubled
        // shape the number of paths to the innermost block doubles at each of the 30 levels, yet
        // each block must appear once.
        EXPECT_EQ(std::set<OdDbObjectId>(order.begin(), order.end()).size(), order.size()) << c.what;
        ASSERT_FALSE(order.empty()) << c.what;
        // Innermost first puts the outer block, which holds all the others, last.
        EXPECT_EQ(order.back(), outer) << c.what;
        // The cycle references are gathered by the walk itself and read here, after it.
        EXPECT_EQ(int(nesting.cycleReferences().size()), c.cycles) << c.what;

        // visited blocks are not visited again by the same walk
        int again = 0;
        // The same OdDbBlockNesting keeps what it visited across calls, so a second walk from the
        // same block calls back nothing.
        nesting.visitInnermostFirst(outer, [&](const OdDbBlockTableRecord&) { ++again; });
        EXPECT_EQ(again, 0) << c.what;
    }
}

TEST(BlockNesting, ExtentsMeasureEachBlockOnceAndStopAtACycle)
{
    for (const NestingCase& c : kCases) {
        const nested_blocks::Drawing drawing = nested_blocks::make(c.shape);
        OdGeExtents3d extents;
        // computeExtents descends through every nested level of model space; the 20,000-level
        // shape must finish and give the listed maximum.
        ASSERT_TRUE(drawing.database->computeExtents(extents)) << c.what;
        EXPECT_EQ(extents.minPoint, (OdGePoint3d{0, 0, 0})) << c.what;
        EXPECT_EQ(extents.maxPoint, c.extentsMax) << c.what;

        OdGeExtents3d ofReference;
        // The outer reference alone spans the same maximum as the whole model space.
        ASSERT_TRUE(drawing.outerReference.openObjectAs<OdDbEntity>()->getGeomExtents(ofReference)) << c.what;
        EXPECT_EQ(ofReference.maxPoint, c.extentsMax) << c.what;
    }
}

TEST(BlockNesting, AuditBreaksACycleAsAFixedError)
{
    for (const NestingCase& c : kCases) {
        const nested_blocks::Drawing drawing = nested_blocks::make(c.shape);
        OdDbAuditInfo check;
        drawing.database->audit(check);
        // Without setFixErrors the audit only counts: the cycle is an error, and numFixes stays 0
        // because nothing is changed.
        EXPECT_EQ(check.numErrors(), c.cycles) << c.what << ": " << check.reportLines().join('\n').toStdString();
        EXPECT_EQ(check.numFixes(), 0) << c.what;

        OdDbAuditInfo fix;
        // With fixing on, the reference closing the cycle is erased and reported, one fix for each
        // error.
        fix.setFixErrors(true);
        drawing.database->audit(fix);
        EXPECT_EQ(fix.numErrors(), c.cycles) << c.what;
        EXPECT_EQ(fix.numFixes(), c.cycles) << c.what;
        if (c.cycles) {
            EXPECT_TRUE(fix.reportLines().join('\n').contains(QStringLiteral("a cycle: reference erased")))
                << c.what << ": " << fix.reportLines().join('\n').toStdString();
        }

        OdDbAuditInfo again;
        // A plain audit after the fix finds nothing, so erasing the reference left no cycle
        // behind.
        drawing.database->audit(again);
        EXPECT_EQ(again.numErrors(), 0) << c.what << ": " << again.reportLines().join('\n').toStdString();
        // the blocks and what they draw stay; only the reference closing the cycle went
        OdGeExtents3d extents;
        ASSERT_TRUE(drawing.database->computeExtents(extents)) << c.what;
        // The maximum is the same as before the fix, so the erased reference added nothing to the
        // extents.
        EXPECT_EQ(extents.maxPoint, c.extentsMax) << c.what;
    }
}

TEST(BlockNesting, DrawingsWriteReadAndCopyWhateverTheNesting)
{
    QTemporaryDir folder;
    for (const NestingCase& c : kCases) {
        const nested_blocks::Drawing drawing = nested_blocks::make(c.shape);
        const QString path = folder.filePath(QStringLiteral("nested.dxf"));
        // Every case overwrites the same file as DXF AC1032 and reads it back through the path.
        odWriteDrawing(*drawing.database, path, QStringLiteral("AC1032"));
        const std::unique_ptr<OdDbDatabase> read = odReadDrawing(path);
        OdGeExtents3d extents;
        ASSERT_TRUE(read->computeExtents(extents)) << c.what;
        EXPECT_EQ(extents.maxPoint, c.extentsMax) << c.what;

        // a copy brings every block the reference needs, one block after another
        const OdDbObjectId outer = drawing.outerReference.openObjectAs<OdDbBlockReference>()->blockTableRecord();
        // wblock of the outer block gives a new database whose model space must hold as many
        // entities as that block, compared below.
        const std::unique_ptr<OdDbDatabase> written = drawing.database->wblock(outer);
        const auto target = OdDbDatabase::createEmpty();
        // Only the outer reference is named, with the duplicate-record rule kDrcIgnore; one id
        // comes back, and the copied extents show its nested blocks came with it.
        const OdDbObjectIdArray copies = drawing.database->wblockCloneObjects({drawing.outerReference},
                                                                             target->getModelSpaceId(), OdDb::kDrcIgnore);
        ASSERT_EQ(copies.size(), 1u) << c.what;
        OdGeExtents3d copied;
        ASSERT_TRUE(target->computeExtents(copied)) << c.what;
        EXPECT_EQ(copied.maxPoint, c.extentsMax) << c.what;
        EXPECT_EQ(written->getModelSpaceId().openObjectAs<OdDbBlockTableRecord>()->entityIds().size(),
                  outer.openObjectAs<OdDbBlockTableRecord>()->entityIds().size())
            << c.what;
    }
}

}  // namespace
