#pragma once
// A block: model space, a paper space, or a definition that references place.
// Holds its entities in order, the begin/end markers of DXF and the base point.
#include "platform/oda/OdDbSymbolTable.h"
#include "platform/oda/OdGe.h"

class OdDbEntity;
using OdDbEntityPtr = OdSmartPtr<OdDbEntity>;
class OdDbAttributeDefinition;

class OdDbBlockTableRecord final : public OdDbSymbolTableRecord {
    ODDB_DECLARE_MEMBERS(OdDbBlockTableRecord, "BLOCK_RECORD")
    ODDB_DXF_FIELDS(OdDbBlockTableRecord)
public:
    static QString modelSpaceName() { return QStringLiteral("*Model_Space"); }
    static QString paperSpaceName() { return QStringLiteral("*Paper_Space"); }

    bool isModelSpace() const;
    bool isPaperSpace() const;   // *Paper_Space or *Paper_SpaceN
    bool isLayout() const { return isModelSpace() || isPaperSpace(); }
    bool isAnonymous() const;    // flag 1, or a name beginning with "*" other than the spaces
    bool isFromExternalReference() const { return m_blockFlags & 4; }
    bool hasAttributeDefinitions() const;

    OdGePoint3d origin() const { return m_origin; }
    void setOrigin(const OdGePoint3d& origin);
    QString comments() const { return m_description; }
    void setComments(const QString& text);

    // Entity ids in drawing order, erased ones skipped unless asked for.
    OdDbObjectIdArray entityIds(bool includeErased = false) const;
    // Appends a new entity; it joins the database owned by this block. Needs write access.
    OdDbObjectId appendOdDbEntity(const OdDbEntityPtr& entity);
    // The attribute definitions of the block, in order.
    OdDbObjectIdArray attributeDefinitionIds() const;
    // Ids of the block references to this block; with directOnly false, also the
    // references to blocks that contain this block (at any depth).
    OdDbObjectIdArray getBlockReferenceIds(bool directOnly = true) const;

    // The layout object (paper and model space).
    OdDbObjectId getLayoutId() const { return OdDbObjectId(m_layout); }

    bool dxfInTag(const OdDxfTag& tag, OdDxfIn& in) override;
    void dxfOutFields(OdDxfOut& out) const override;
    void audit(OdDbAuditInfo& info) override;

    // Internals for the reader, the writer and copies between databases.
    struct BlockBegin {
        OdDbHandle beginHandle, endHandle;
        QString layer = QStringLiteral("0");
        QString endLayer = QStringLiteral("0");
        OdDbRawTags beginExtra, endExtra;   // uninterpreted tags of BLOCK and ENDBLK
        OdDbTypedValues beginXData;
        bool paperSpaceFlag = false;        // 67 on BLOCK
    };
    BlockBegin& blockBegin() { return m_begin; }
    const BlockBegin& blockBegin() const { return m_begin; }
    int blockFlags() const { return m_blockFlags; }   // 70 of BLOCK
    void setBlockFlags(int flags) { m_blockFlags = flags; }
    QString xrefPath() const { return m_xrefPath; }
    void setXrefPath(const QString& path) { m_xrefPath = path; }

protected:
    const char* recordSubclass() const override { return "AcDbBlockTableRecord"; }

private:
    friend struct OdDbInternals;
    OdDbObjectIdArray m_entities;
    OdGePoint3d m_origin;
    QString m_description;    // 4 on BLOCK
    QString m_xrefPath;       // 1 on BLOCK
    int m_blockFlags = 0;     // 70 on BLOCK
    OdDbStub* m_layout = nullptr;  // 340
    int m_units = 0;          // 70 on BLOCK_RECORD
    int m_explodable = 1;     // 280
    int m_scalable = 0;       // 281
    BlockBegin m_begin;
};
using OdDbBlockTableRecordPtr = OdSmartPtr<OdDbBlockTableRecord>;
