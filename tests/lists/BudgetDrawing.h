#pragma once
// Builds the objects the budget lists read straight into a drawing: block
// references with extended data and entries of the virtual schematic.
#include "platform/oda/OdDbBlockReference.h"
#include "platform/oda/OdDbBlockTableRecord.h"
#include "platform/oda/OdDbDatabase.h"
#include "platform/oda/OdDbDictionary.h"
#include "platform/oda/OdDbXrecord.h"
#include "src/model/DrawingAccess.h"

#include <QString>
#include <utility>
#include <vector>

namespace lists_test {

// (application, items after the application name)
using XData = std::vector<std::pair<QString, OdDbTypedValues>>;

inline OdDbTypedValues text(const QString& value) { return {{1000, value}}; }

// "RUR_VX" identity: catalogue key, U+000C, standard key.
inline std::pair<QString, OdDbTypedValues> identity(const QString& key)
{
    return {QStringLiteral("RUR_VX"), text(key + QChar(u'\f') + QStringLiteral("IEC"))};
}
// "VX_LEMAG_ORC" budget data: element 3 is the 16-bit index.
inline std::pair<QString, OdDbTypedValues> budget(const QString& key, int index)
{
    return {QStringLiteral("VX_LEMAG_ORC"), {{1000, QStringLiteral("ORC")}, {1000, key}, {1070, index}}};
}
// "VX_ORC" placed accessory: key, index and quantity as texts.
inline std::pair<QString, OdDbTypedValues> placedAccessory(const QString& key, const QString& index, const QString& quantity)
{
    return {QStringLiteral("VX_ORC"), {{1000, key}, {1000, index}, {1000, quantity}}};
}

class BudgetDrawing {
public:
    explicit BudgetDrawing(OdDbDatabase& database) : m_database(database) {}

    // A reference to the named block (defined on first use) in model space.
    QString place(const QString& block, const XData& data)
    {
        auto reference = OdDbBlockReference::createObject();
        reference->setBlockTableRecord(definition(block));
        auto modelSpace = m_database.getModelSpaceId().openObjectAs<OdDbBlockTableRecord>(OdDb::kForWrite);
        const OdDbObjectId id = modelSpace->appendOdDbEntity(reference);
        attach(id, data);
        return id.handle().ascii();
    }

    // An entry of "ESQ_VIRTUAL_VX"; returns its handle text.
    QString virtualEntry(const QString& name, const XData& data)
    {
        auto namedObjects = m_database.getNamedObjectsDictionaryId().openObjectAs<OdDbDictionary>(OdDb::kForWrite);
        OdDbObjectId schematic = namedObjects->getAt(QStringLiteral("ESQ_VIRTUAL_VX"));
        if (schematic.isNull())
            schematic = namedObjects->setAt(QStringLiteral("ESQ_VIRTUAL_VX"), OdDbDictionary::createObject());
        auto dictionary = schematic.openObjectAs<OdDbDictionary>(OdDb::kForWrite);
        const OdDbObjectId id = dictionary->setAt(name, OdDbXrecord::createObject());
        attach(id, data);
        return id.handle().ascii();
    }

private:
    OdDbObjectId definition(const QString& name)
    {
        auto blocks = m_database.getBlockTableId().openObjectAs<OdDbBlockTable>(OdDb::kForWrite);
        if (blocks->has(name))
            return blocks->getAt(name);
        auto record = OdDbBlockTableRecord::createObject();
        record->setName(name);
        return blocks->add(record);
    }

    void attach(const OdDbObjectId& id, const XData& data)
    {
        auto object = id.openObject(OdDb::kForWrite);
        for (const auto& [application, items] : data) {
            vx::EnsureRegApp(application, m_database);
            OdDbTypedValues all{{1001, application}};
            all.insert(all.end(), items.begin(), items.end());
            object->setXData(all);
        }
    }

    OdDbDatabase& m_database;
};

}  // namespace lists_test
