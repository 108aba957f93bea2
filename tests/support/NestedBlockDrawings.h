#pragma once
// Drawings whose blocks nest in ways that end walks badly when each reference is
// followed as it comes: a block that holds a reference to itself, two blocks holding
// each other, a chain of blocks 20,000 deep, and blocks that place the next one twice
// at each of 30 levels (2^30 paths). Model space holds one reference of the outermost
// block.
#include "platform/oda/OdDbBlockReference.h"
#include "platform/oda/OdDbBlockTableRecord.h"
#include "platform/oda/OdDbDatabase.h"
#include "platform/oda/OdDbLine.h"
#include "platform/oda/OdDbSymbolTable.h"

#include <QString>
#include <memory>
#include <vector>

namespace nested_blocks {

enum class Shape { HoldsItself, TwoHoldEachOther, Deep, TwiceAtEachLevel };

inline constexpr int kDeepLevels = 20000;
inline constexpr int kDoubledLevels = 30;

struct Drawing {
    std::unique_ptr<OdDbDatabase> database;
    OdDbObjectId outerReference;   // the one reference of model space
};

inline OdDbObjectId addBlock(OdDbDatabase& database, const QString& name)
{
    auto blocks = database.getBlockTableId().openObjectAs<OdDbBlockTable>(OdDb::kForWrite);
    OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::createObject();
    block->setName(name);
    return blocks->add(block);
}

inline OdDbObjectId addLine(OdDbObjectId owner, const OdGePoint3d& from, const OdGePoint3d& to)
{
    OdDbLinePtr line = OdDbLine::createObject();
    line->setStartPoint(from);
    line->setEndPoint(to);
    return owner.openObjectAs<OdDbBlockTableRecord>(OdDb::kForWrite)->appendOdDbEntity(line);
}

inline OdDbObjectId addReference(OdDbObjectId owner, OdDbObjectId block, const OdGePoint3d& at)
{
    OdDbBlockReferencePtr reference = OdDbBlockReference::createObject();
    reference->setBlockTableRecord(block);
    reference->setPosition(at);
    return owner.openObjectAs<OdDbBlockTableRecord>(OdDb::kForWrite)->appendOdDbEntity(reference);
}

// Every block draws a line from its base point to (1,1); a reference one level in is
// placed at (1,0), so the chain of 20,000 reaches x = 20,000 and the doubled blocks
// (placed at (1,0) and (0,1)) reach (30,30) plus the line.
inline Drawing make(Shape shape)
{
    Drawing drawing{OdDbDatabase::createEmpty(), {}};
    OdDbDatabase& database = *drawing.database;
    std::vector<OdDbObjectId> blocks;
    const int count = shape == Shape::HoldsItself ? 1
                      : shape == Shape::TwoHoldEachOther ? 2
                      : shape == Shape::Deep ? kDeepLevels
                                              : kDoubledLevels;
    for (int level = 0; level < count; ++level) {
        blocks.push_back(addBlock(database, QStringLiteral("NEST%1").arg(level)));
        addLine(blocks.back(), {0, 0, 0}, {1, 1, 0});
    }
    switch (shape) {
    case Shape::HoldsItself:
        addReference(blocks[0], blocks[0], {1, 0, 0});
        break;
    case Shape::TwoHoldEachOther:
        addReference(blocks[0], blocks[1], {1, 0, 0});
        addReference(blocks[1], blocks[0], {1, 0, 0});
        break;
    case Shape::Deep:
        for (int level = 0; level + 1 < count; ++level)
            addReference(blocks[size_t(level)], blocks[size_t(level) + 1], {1, 0, 0});
        break;
    case Shape::TwiceAtEachLevel:
        for (int level = 0; level + 1 < count; ++level) {
            addReference(blocks[size_t(level)], blocks[size_t(level) + 1], {1, 0, 0});
            addReference(blocks[size_t(level)], blocks[size_t(level) + 1], {0, 1, 0});
        }
        break;
    }
    drawing.outerReference = addReference(database.getModelSpaceId(), blocks[0], {0, 0, 0});
    return drawing;
}

}  // namespace nested_blocks
