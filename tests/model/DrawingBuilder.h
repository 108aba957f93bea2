/*
 * Every method writes through the one database reference taken at construction. defineBlock
 * returns the block record id that insert then places. insert, polyline and dictionaryEntry each
 * return the new object's id and finish by passing their XData lists to setXData, which registers
 * each application before attaching its items. texts builds such a list in the shape setXData
 * expects. dictionaryEntry goes through namedDictionary, so entries under the same dictionary name
 * share one dictionary.
 */
#pragma once
// Builds small drawings for tests through the drawing database: block
// definitions with attribute definitions and a rectangle, references with
// attributes and XData, wires, and named dictionaries with entries.
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include "platform/oda/OdDbAttribute.h"
#include "platform/oda/OdDbAttributeDefinition.h"
#include "platform/oda/OdDbBlockReference.h"
#include "platform/oda/OdDbBlockTableRecord.h"
#include "platform/oda/OdDbDatabase.h"
#include "platform/oda/OdDbDictionary.h"
#include "platform/oda/OdDbPolyline.h"
#include "platform/oda/OdDbSymbolTable.h"
#include "platform/oda/OdDbXrecord.h"
#include "src/model/DrawingAccess.h"

using AttributeValues = QList<QPair<QString, QString>>;   // (tag, text)

class DrawingBuilder {
public:
    explicit DrawingBuilder(OdDbDatabase& database) : m_database(database) {}

    // A block whose geometry is the rectangle (0,0)-(width,height).
    OdDbObjectId defineBlock(const QString& name, const QStringList& attributeTags = {}, double width = 10,
                             double height = 10)
    {
        // The record joins the block table before its entities are appended, and the id returned
        // is the record's, not the outline's.
        OdDbBlockTablePtr blocks = m_database.getBlockTableId().openObjectAs<OdDbBlockTable>(OdDb::kForWrite);
        OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::createObject();
        block->setName(name);
        const OdDbObjectId id = blocks->add(block);
        // Example: width 4, height 2 gives vertices (0,0), (4,0), (4,2), (0,2), closed back to the
        // start; the extents tests measure this rectangle.
        OdDbPolylinePtr outline = OdDbPolyline::createObject();
        outline->addVertexAt(0, 0, 0);
        outline->addVertexAt(1, width, 0);
        outline->addVertexAt(2, width, height);
        outline->addVertexAt(3, 0, height);
        outline->setClosed(true);
        block->appendOdDbEntity(outline);
        // Each tag gets a definition whose prompt is the tag plus a question mark, so NUMERO gives
        // NUMERO?; with no tags the block holds only the outline.
        for (const QString& tag : attributeTags) {
            OdDbAttributeDefinitionPtr definition = OdDbAttributeDefinition::createObject();
            definition->setTag(tag);
            definition->setPrompt(tag + QStringLiteral("?"));
            block->appendOdDbEntity(definition);
        }
        return id;
    }

    // A reference placed in owner (model space when null), with its attributes
    // and, per application, XData items after the application name.
    OdDbObjectId insert(OdDbObjectId block, double x, double y, const AttributeValues& attributes = {},
                        const QList<OdDbTypedValues>& xdata = {}, const QString& layer = QStringLiteral("0"),
                        OdDbObjectId owner = {}, double scale = 1)
    {
        // A null owner means model space; tests pass a block record id to nest the reference in
        // another block, or the paper space id.
        OdDbBlockTableRecordPtr space = (owner.isNull() ? m_database.getModelSpaceId() : owner)
                                            .openObjectAs<OdDbBlockTableRecord>(OdDb::kForWrite);
        OdDbBlockReferencePtr reference = OdDbBlockReference::createObject();
        reference->setBlockTableRecord(block);
        reference->setPosition({x, y, 0});
        reference->setScaleFactors({scale, scale, scale});
        reference->setLayer(layer);
        const OdDbObjectId id = space->appendOdDbEntity(reference);
        // Every attribute sits at the insertion point, and tags need not match the block's
        // definitions: the tests add REGUA to a block that defines only NUMERO.
        for (const auto& [tag, text] : attributes) {
            OdDbAttributePtr attribute = OdDbAttribute::createObject();
            attribute->setTag(tag);
            attribute->setTextString(text);
            attribute->setPosition({x, y, 0});
            reference->appendAttribute(attribute);
        }
        setXData(*reference, xdata);
        return id;
    }

    // A model-space lightweight polyline carrying XData.
    OdDbObjectId polyline(const QList<OdDbTypedValues>& xdata)
    {
        OdDbBlockTableRecordPtr space = m_database.getModelSpaceId().openObjectAs<OdDbBlockTableRecord>(OdDb::kForWrite);
        OdDbPolylinePtr wire = OdDbPolyline::createObject();
        // A fixed open segment from (0,0) to (5,0); only its XData differs between calls.
        wire->addVertexAt(0, 0, 0);
        wire->addVertexAt(1, 5, 0);
        const OdDbObjectId id = space->appendOdDbEntity(wire);
        setXData(*wire, xdata);
        return id;
    }

    // A dictionary of the named-objects dictionary, made when missing.
    OdDbObjectId namedDictionary(const QString& name)
    {
        OdDbDictionaryPtr namedObjects =
            m_database.getNamedObjectsDictionaryId().openObjectAs<OdDbDictionary>(OdDb::kForWrite);
        // Looking up first means a second call with the same name returns the first call's id
        // instead of replacing that dictionary.
        const OdDbObjectId existing = namedObjects->getAt(name);
        if (!existing.isNull())
            return existing;
        return namedObjects->setAt(name, OdDbDictionary::createObject());
    }

    // An Xrecord entry of a named dictionary, carrying XData.
    OdDbObjectId dictionaryEntry(const QString& dictionary, const QString& name, const QList<OdDbTypedValues>& xdata)
    {
        OdDbDictionaryPtr owner = namedDictionary(dictionary).openObjectAs<OdDbDictionary>(OdDb::kForWrite);
        OdDbXrecordPtr record = OdDbXrecord::createObject();
        const OdDbObjectId id = owner->setAt(name, record);
        setXData(*record, xdata);
        return id;
    }

    // XData items of one application: the application name, then text items.
    static OdDbTypedValues texts(const QString& application, const QStringList& items)
    {
        // Example: texts("APP", {"a", "b"}) gives (1001, APP), (1000, a), (1000, b). Being static,
        // it needs no builder.
        OdDbTypedValues values{{1001, application}};
        for (const QString& item : items)
            values.emplace_back(1000, item);
        return values;
    }

private:
    // Each list must be non-empty and start with the application name, because front() is read to
    // register that application before the items are set; lists from texts keep this shape.
    void setXData(OdDbObject& object, const QList<OdDbTypedValues>& xdata)
    {
        for (const OdDbTypedValues& items : xdata) {
            vx::EnsureRegApp(items.front().string(), m_database);
            object.setXData(items);
        }
    }

    // The builder does not own the database, which must be built before and destroyed after the
    // builder, as the fixture's member order ensures.
    OdDbDatabase& m_database;
};
