// A walk over ids yields each id once, in order, whatever lies a few steps ahead: the
// end of the list, an id whose object is not in memory, a null id.
#include "platform/oda/OdDbBlockTableRecord.h"
#include "platform/oda/OdDbDatabase.h"
#include "platform/oda/OdDbLine.h"
#include "platform/oda/OdDbObjectWalk.h"
#include <gtest/gtest.h>

namespace {

TEST(ObjectWalk, YieldsEveryIdInOrder)
{
    auto db = OdDbDatabase::createEmpty();
    OdDbBlockTableRecordPtr modelSpace = db->getModelSpaceId().openObjectAs<OdDbBlockTableRecord>(OdDb::kForWrite);
    // the walk looks 3, 6 and 12 ids ahead: lengths on each side of those
    for (size_t length : {0, 1, 3, 4, 7, 12, 13, 40}) {
        SCOPED_TRACE(length);
        OdDbObjectIdArray ids;
        for (size_t i = 0; i < length; ++i) {
            if (i % 5 == 2)
                ids.push_back(OdDbObjectId(db->stubFor(OdDbHandle(0x10000 + i))));   // referenced, never read
            else if (i % 5 == 4)
                ids.push_back(OdDbObjectId());
            else
                ids.push_back(modelSpace->appendOdDbEntity(OdDbLine::createObject()));
        }
        OdDbObjectIdArray walked;
        for (const OdDbObjectId& id : OdDbObjectWalk(ids))
            walked.push_back(id);
        EXPECT_EQ(walked, ids);
    }
}

}  // namespace
