#pragma once
// The drawing database: objects by handle, the symbol tables, the named-objects
// dictionary, header (system) variables, and the operations between drawings.
#include "platform/oda/OdDbHandleIndex.h"
#include "platform/oda/OdDbObject.h"
#include "platform/oda/OdGe.h"
#include <QString>
#include <QVariant>
#include <deque>
#include <memory>
#include <unordered_map>
#include <vector>

class OdDbAuditInfo;
class OdDbObjectArena;

class OdDbDatabase {
public:
    // A new drawing with the tables, blocks and objects every drawing has.
    static std::unique_ptr<OdDbDatabase> createEmpty();
    OdDbDatabase();
    OdDbDatabase(const OdDbDatabase&) = delete;
    OdDbDatabase& operator=(const OdDbDatabase&) = delete;
    virtual ~OdDbDatabase();

    // System variables by name (any case); an invalid QVariant when unknown.
    // CLAYER (text; set to an existing layer name), SAVEFILTERINDEX, THUMBSIZE, CMDECHO
    // (integers), EXTMIN/EXTMAX (QVariantList of x, y, z), and every header variable
    // of the file ($ optional): text, integer, real, or QVariantList for points.
    QVariant getSysVar(const QString& name) const;
    bool setSysVar(const QString& name, const QVariant& value);

    // The id of the object with that handle; null when there is none.
    OdDbObjectId getOdDbObjectId(const OdDbHandle& handle) const;

    OdDbObjectId getBlockTableId() const { return m_blockTable; }
    OdDbObjectId getLayerTableId() const { return m_layerTable; }
    OdDbObjectId getTextStyleTableId() const { return m_textStyleTable; }
    OdDbObjectId getRegAppTableId() const { return m_regAppTable; }
    OdDbObjectId getLinetypeTableId() const { return m_linetypeTable; }
    // A table by its DXF name ("DIMSTYLE", "VPORT", ...); null id when absent.
    OdDbObjectId getTableId(const QString& tableName) const;
    OdDbObjectId getNamedObjectsDictionaryId() const { return m_namedObjects; }
    OdDbObjectId getModelSpaceId() const;
    OdDbObjectId getPaperSpaceId() const;
    OdDbObjectId getClayer() const;   // the current layer's record
    void setClayer(OdDbObjectId layer);

    // Extents of model space computed from its entities; false when it has none.
    bool computeExtents(OdGeExtents3d& extents) const;
    // Stores the computed extents in EXTMIN/EXTMAX.
    void updateExt();

    // Checks the database; with info.fixErrors() it repairs what it finds.
    void audit(OdDbAuditInfo& info);

    // A new database holding copies of a block's entities in its model space, with the
    // layers, styles, line types, applications and nested blocks they use.
    std::unique_ptr<OdDbDatabase> wblock(OdDbObjectId blockId) const;
    // Makes a block named blockName in this database from the model space of source
    // (replacing a block of that name); source is left unchanged. Returns its id.
    OdDbObjectId insert(const QString& blockName, const OdDbDatabase& source);
    // Copies objects (entities of this database) into the block ownerId of another
    // database, bringing the records they use; records of the same name are replaced
    // (kDrcReplace) or kept (kDrcIgnore). Returns the ids of the copies in order.
    OdDbObjectIdArray wblockCloneObjects(const OdDbObjectIdArray& ids, OdDbObjectId ownerId,
                                         OdDb::DuplicateRecordCloning drc) const;

    // The file version ("AC1015" ...) read from the file; "AC1032" for a new drawing.
    QString originalFileVersion() const { return m_version; }
    QString fileName() const { return m_fileName; }

    // Internals for objects, the reader and the writer.
    OdDbObjectId addObject(OdDbObject* object, OdDbObjectId owner, OdDbHandle handle = {});
    OdDbStub* stubFor(OdDbHandle handle);   // makes the slot when missing
    void reserveHandles(size_t count) { m_byHandle.reserve(count); }
    OdDbHandle handseed() const { return m_handseed; }
    void setHandseed(OdDbHandle next) { if (next.value() > m_handseed.value()) m_handseed = next; }
    OdDbHandle nextHandle();
    void referencesChanged() { m_referenceIndexValid = false; }
    struct HeaderVariable {
        QString name;   // with "$"
        OdDbRawTags values;
    };
    std::vector<HeaderVariable>& header() { return m_header; }
    const std::vector<HeaderVariable>& header() const { return m_header; }

private:
    friend struct OdDbInternals;   // the reader, the writer and the operations between drawings
    using Stubs = std::deque<OdDbStub, OdDbArenaAllocator<OdDbStub>>;
    std::unique_ptr<OdDbObjectArena> m_arena;   // before the stubs: the objects in it go first
    Stubs m_stubs;   // in the arena too: a large drawing has hundreds of thousands
    OdDbHandleIndex m_byHandle;
    OdDbHandle m_handseed{1};
    // While a file is read, the objects made for it rather than read from it (a table or
    // block the file lacks, an object whose handle another already has) take a handle
    // only once the file's own handles are all known: one given earlier could be the
    // handle of an object further on in the file, which would then lose it.
    bool m_numberingDeferred = false;
    std::vector<OdDbStub*> m_unnumbered;   // made while numbering was deferred
    OdDbObjectId m_blockTable, m_layerTable, m_textStyleTable, m_regAppTable, m_linetypeTable;
    OdDbObjectId m_namedObjects;
    std::vector<OdDbObjectId> m_tables;   // TABLES order
    OdDbObjectIdArray m_objects;          // OBJECTS order
    std::vector<HeaderVariable> m_header;
    OdDbRawTags m_classes;
    OdDbRawTags m_otherSections;   // THUMBNAILIMAGE, ACDSDATA ...
    QString m_version = QStringLiteral("AC1032");
    QString m_fileName;
    int m_saveFilterIndex = 0;
    int m_thumbSize = 1;
    int m_cmdEcho = 1;
    mutable bool m_referenceIndexValid = false;
    mutable std::unordered_map<OdDbObjectId, OdDbObjectIdArray> m_referenceIndex;
};

// Reads a drawing file by its content (DXF of any version); throws OdError whose
// description names the file (and the line, for malformed DXF).
std::unique_ptr<OdDbDatabase> odReadDrawing(const QString& path);
// The bytes of a drawing file as odReadDrawing reads them: one buffer, a large one in
// huge pages where the system offers them. Throws OdError when the file cannot be read.
QByteArray odReadDrawingBytes(const QString& path);
// Reads DXF text held in memory; name is used in error messages.
std::unique_ptr<OdDbDatabase> odReadDxfData(const QByteArray& data, const QString& name);
// Writes ASCII DXF of the given version ("AC1009" ... "AC1032") through a
// temporary file renamed over the target; throws OdError on failure.
void odWriteDrawing(OdDbDatabase& database, const QString& path, const QString& version);
// The DXF text odWriteDrawing writes (missing required records are added first).
QByteArray odWriteDxfData(OdDbDatabase& database, const QString& version);
