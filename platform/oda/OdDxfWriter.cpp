// Writes a database as ASCII DXF of a chosen version, through a temporary file that
// replaces the target only when complete.
#include "platform/oda/OdDbBlockTableRecord.h"
#include "platform/oda/OdDbDatabase.h"
#include "platform/oda/OdDbDictionary.h"
#include "platform/oda/OdDbEntity.h"
#include "platform/oda/OdDbSequenceEnd.h"
#include "platform/oda/OdDrawingStructure.h"
#include "platform/oda/OdDxfClasses.h"
#include "platform/oda/OdDwgFile.h"
#include "platform/oda/OdDxfFiler.h"
#include "odinternal/OdDbInternals.h"
#include <QFileInfo>
#include <QSaveFile>
#include <algorithm>

namespace {

// Emits one database in DXF section order through a single OdDxfOut. m_nextR12Handle carries the
// next free handle from the header to the R12 entity conversions, so writeHeader must run before
// any entity is written.
class DxfWriter {
public:
    DxfWriter(OdDbDatabase& db, int version, QIODevice* sink) : m_db(db), m_out(version, sink, OdDxfCodePage::of(db)) {}

    // Sections go out in this order: HEADER, CLASSES, TABLES, BLOCKS, ENTITIES, OBJECTS, then any
    // stored trailing sections, then EOF. In ENTITIES, model space entities come before paper
    // space ones. odWriteDxfData passes no sink and returns what finish() gives, while
    // odWriteDrawing passes a file and ignores the result.
    QByteArray write()
    {
        writeHeader();
        // Classes are kept as the raw tags they were read with, and are written only for versions
        // after R12 and only when there are any.
        if (!m_out.isR12() && !OdDbInternals::classes(m_db).isEmpty()) {
            section("CLASSES");
            m_out.raw(OdDbInternals::classes(m_db));
            m_out.text(0, "ENDSEC");
        }
        writeTables();
        writeBlocks();
        section("ENTITIES");
        writeEntities(m_db.getModelSpaceId());
        writeEntities(m_db.getPaperSpaceId());
        m_out.text(0, "ENDSEC");
        if (!m_out.isR12())
            writeObjects();
        // Trailing raw sections are copied only when the target version number equals that of the
        // file the drawing came from. Read as AC1015 and written as AC1015, they are kept; written
        // as AC1018, they are dropped.
        if (odDxfVersionNumber(m_db.originalFileVersion()) == m_out.version())
            m_out.raw(OdDbInternals::trailingSections(m_db));   // thumbnail and the like, only for their own version
        m_out.text(0, "EOF");
        return m_out.finish();
    }

private:
    void section(const char* name)
    {
        m_out.text(0, "SECTION");
        m_out.text(2, name);
    }

    // The four variables this writer sets itself come first and are computed here. Their stored
    // copies are skipped in the loop so none appears twice, and every other variable keeps its
    // stored order and raw values.
    void writeHeader()
    {
        section("HEADER");
        m_out.text(9, "$ACADVER");
        m_out.text(1, QStringLiteral("AC%1").arg(m_out.version()));
        m_out.text(9, "$DWGCODEPAGE");
        m_out.text(3, m_out.codePage().name());
        if (m_out.isR12()) {
            m_out.text(9, "$HANDLING");
            m_out.integer(70, 1);
        }
        m_out.text(9, "$HANDSEED");
        // For R12, entities rewritten as other kinds take handles counted up from the seed, so the
        // written seed must lie above all of them: a seed of 0x20 with 5 added handles is written
        // as 0x25.
        m_nextR12Handle = handseed().value();
        m_out.handle(5, OdDbHandle(m_nextR12Handle + (m_out.isR12() ? r12AddedHandles() : 0)));
        for (const auto& variable : m_db.header()) {
            if (variable.name == QLatin1String("$ACADVER") || variable.name == QLatin1String("$HANDSEED")
                || variable.name == QLatin1String("$DWGCODEPAGE") || variable.name == QLatin1String("$HANDLING"))
                continue;
            m_out.text(9, variable.name);
            m_out.raw(variable.values);
        }
        m_out.text(0, "ENDSEC");
    }

    // One above the highest handle any stub holds, unless the stored seed is higher: stubs up to
    // 0x1F with a stored seed of 0x10 give 0x20. With no stubs the result is at least 1.
    OdDbHandle handseed() const
    {
        uint64_t highest = 0;
        for (const auto& stub : OdDbInternals::stubs(m_db))
            highest = std::max(highest, stub.handle.value());
        return OdDbHandle(std::max(highest + 1, m_db.handseed().value()));
    }

    // R12 writes some kinds as others (a lightweight polyline as POLYLINE, VERTEX ...,
    // SEQEND): what they add takes handles above the drawing's own, counted before the header.
    uint64_t r12AddedHandles() const
    {
        uint64_t count = 0;
        // Every block record is walked, model and paper space included, because each entity's
        // added handles count wherever the entity is written.
        auto* blocks = static_cast<OdDbSymbolTable*>(m_db.getBlockTableId().stub()->object);
        for (const auto& blockId : blocks->recordIds())
            for (const auto& id : static_cast<OdDbBlockTableRecord*>(blockId.stub()->object)->entityIds())
                count += static_cast<const OdDbEntity*>(id.stub()->object)->dxfR12HandleCount();
        return count;
    }

    // Type, handle, application groups, owner; then the object's own fields and XData.
    void writeObject(const OdDbObject& object, const QString& type = {})
    {
        m_out.text(0, type.isEmpty() ? object.dxfName() : type);
        // After R12 a DIMSTYLE record carries its handle under group 105; every other object uses
        // 5.
        m_out.handle(object.dxfName() == QLatin1String("DIMSTYLE") && !m_out.isR12() ? 105 : 5, object.handle());
        if (!m_out.isR12()) {
            m_out.raw(object.appDataTags());
            const OdDbObjectId xdictionary = object.extensionDictionary();
            // The extension dictionary reference is written only while that dictionary is valid
            // and not erased.
            if (xdictionary.isValid() && !xdictionary.isErased()) {
                m_out.text(102, "{ACAD_XDICTIONARY");
                m_out.handle(360, xdictionary.handle());
                m_out.text(102, "}");
            }
            const OdDbObjectId owner = object.ownerId();
            // After R12 the owner group is always present, holding a null handle when the object
            // has no owner.
            m_out.handle(330, owner.isValid() ? owner.handle() : OdDbHandle());
        }
        object.dxfOutFields(m_out);
        m_out.typed(object.xData());
    }

    void writeTables()
    {
        section("TABLES");
        for (const auto& tableId : OdDbInternals::tables(m_db)) {
            auto* table = static_cast<OdDbSymbolTable*>(tableId.stub()->object);
            // R12 has no BLOCK_RECORD table, but its blocks are still written in the BLOCKS
            // section.
            if (m_out.isR12() && table->tableName() == QLatin1String("BLOCK_RECORD"))
                continue;
            m_out.text(0, "TABLE");
            m_out.text(2, table->tableName());
            m_out.handle(5, table->handle());
            if (!m_out.isR12())
                m_out.handle(330, OdDbHandle());
            table->dxfOutFields(m_out);
            m_out.typed(table->xData());
            for (const auto& recordId : table->recordIds())
                writeObject(*recordId.stub()->object);
            m_out.text(0, "ENDTAB");
        }
        m_out.text(0, "ENDSEC");
    }

    void writeBlocks()
    {
        section("BLOCKS");
        auto* blocks = static_cast<OdDbSymbolTable*>(m_db.getBlockTableId().stub()->object);
        for (const auto& blockId : blocks->recordIds()) {
            auto* block = static_cast<OdDbBlockTableRecord*>(blockId.stub()->object);
            const auto& begin = block->blockBegin();
            QString name = block->getName();
            // R12 knows the two spaces only by these reserved names. Paper space is matched by
            // name without regard to case, and model space by the record's own test.
            if (m_out.isR12() && block->isModelSpace())
                name = QStringLiteral("$MODEL_SPACE");
            else if (m_out.isR12() && block->getName().compare(OdDbBlockTableRecord::paperSpaceName(), Qt::CaseInsensitive) == 0)
                name = QStringLiteral("$PAPER_SPACE");
            m_out.text(0, "BLOCK");
            // BLOCK and ENDBLK carry their own handles, apart from the record's handle; after R12
            // the record's handle is written as their owner.
            m_out.handle(5, begin.beginHandle);
            if (!m_out.isR12())
                m_out.handle(330, block->handle());
            m_out.subclass("AcDbEntity");
            if (begin.paperSpaceFlag)
                m_out.integer(67, 1);
            m_out.layerName(8, begin.layer);
            m_out.subclass("AcDbBlockBegin");
            m_out.text(2, name);
            m_out.integer(70, block->blockFlags());
            m_out.point(10, block->origin());
            m_out.text(3, name);
            m_out.text(1, block->xrefPath());
            if (!m_out.isR12() && !block->comments().isEmpty())
                m_out.text(4, block->comments());
            m_out.raw(begin.beginExtra);
            m_out.typed(begin.beginXData);
            // the two current spaces keep their entities in the ENTITIES section
            const bool inEntitiesSection = block->isModelSpace()
                || block->getName().compare(OdDbBlockTableRecord::paperSpaceName(), Qt::CaseInsensitive) == 0;
            if (!inEntitiesSection)
                writeEntities(blockId);
            m_out.text(0, "ENDBLK");
            m_out.handle(5, begin.endHandle);
            if (!m_out.isR12())
                m_out.handle(330, block->handle());
            m_out.subclass("AcDbEntity");
            if (begin.paperSpaceFlag)
                m_out.integer(67, 1);
            m_out.layerName(8, begin.endLayer);
            m_out.subclass("AcDbBlockEnd");
            m_out.raw(begin.endExtra);
        }
        m_out.text(0, "ENDSEC");
    }

    void writeEntities(OdDbObjectId blockId)
    {
        // An invalid block id writes nothing, so either space may be absent.
        if (!blockId.isValid())
            return;
        for (const auto& id : static_cast<OdDbBlockTableRecord*>(blockId.stub()->object)->entityIds())
            writeEntity(*static_cast<OdDbEntity*>(id.stub()->object));
    }

    void writeSequenceEnd(const OdDbEntity& parent, const OdDbSequenceEnd& end)
    {
        m_out.text(0, "SEQEND");
        m_out.handle(5, end.handle);
        if (!m_out.isR12())
            m_out.handle(330, parent.handle());
        m_out.subclass("AcDbEntity");
        m_out.layerName(8, end.layer);
    }

    void writeEntity(const OdDbEntity& entity)
    {
        // For R12, a kind unknown to the class list, or not marked as held in R12, is dropped.
        // When dxfOutR12 returns true the entity has written itself in its R12 form; otherwise it
        // falls through to the common writing below.
        if (m_out.isR12()) {
            const OdDxfClass* known = odDxfClass(OdDxfSection::kEntities, entity.dxfName());
            if (!known || !known->inR12)
                return;   // left out of a file that cannot hold it
            if (entity.dxfOutR12(m_out, m_nextR12Handle))
                return;
        }
        writeObject(entity);
        // An entity with a sequence end is followed by its owned entities, skipping erased ones,
        // and then by a SEQEND whose owner is the parent.
        const OdDbSequenceEnd* end = entity.dxfSequenceEnd();
        if (!end)
            return;
        for (const auto& id : entity.ownedEntityIds())
            if (id.isValid() && !id.isErased())
                writeObject(*id.stub()->object);
        writeSequenceEnd(entity, *end);
    }

    // The named objects dictionary is written first as the section's root. The loop skips it so it
    // is not written twice, and also skips invalid and erased ids.
    void writeObjects()
    {
        section("OBJECTS");
        const OdDbObjectId root = m_db.getNamedObjectsDictionaryId();
        if (root.isValid())
            writeObject(*root.stub()->object);
        for (const auto& id : OdDbInternals::objectsSection(m_db))
            if (id != root && id.isValid() && !id.isErased())
                writeObject(*id.stub()->object);
        m_out.text(0, "ENDSEC");
    }

    OdDbDatabase& m_db;
    OdDxfOut m_out;
    uint64_t m_nextR12Handle = 0;
};

// The number of a version name ("AC1015" -> 1015); throws for names of no DXF version.
int versionNumber(const QString& version)
{
    const int number = odDxfVersionNumber(version);
    // Zero is how odDxfVersionNumber reports a name it does not know.
    if (number == 0)
        throw OdError(eInvalidInput, QStringLiteral("DXF version \"%1\" is not one of AC1009 ... AC1032").arg(version));
    return number;
}

} // namespace

QByteArray odWriteDxfData(OdDbDatabase& database, const QString& version)
{
    // The version is checked before odEnsureDrawingStructure runs, so a bad name throws first.
    const int number = versionNumber(version);
    odEnsureDrawingStructure(database);
    return DxfWriter(database, number, nullptr).write();
}

void odWriteDrawing(OdDbDatabase& database, const QString& path, const QString& version)
{
    const int number = versionNumber(version);
    // A DWG target is refused before the database or the file is touched.
    if (odIsDwgFile(path))
        throw OdError(eDwgNotSupported, QStringLiteral("%1: a DWG drawing is read-only: DWG cannot be written on this platform; "
                                                   "save a copy with _SAVEAS to a .dxf path").arg(path));
    odEnsureDrawingStructure(database);
    // Read-only is the owner's write bit: a process that could write anyway (root)
    // must not, and the replacement would not keep the bits.
    const QFileInfo existing(path);
    if (existing.exists() && !(existing.permissions() & QFileDevice::WriteOwner))
        throw OdError(eFileWriteError, QStringLiteral("%1: cannot write: the file is read-only").arg(path));
    // written as it is made; the file is replaced only when all of it is written
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw OdError(eFileWriteError, QStringLiteral("%1: cannot write: %2").arg(path, file.errorString()));
    // If write() throws, the QSaveFile is destroyed uncommitted and its temporary file is
    // discarded, so the target keeps its old content.
    DxfWriter(database, number, &file).write();
    // commit() puts the finished temporary file in place of the target; when it fails, the target
    // is left as it was.
    if (!file.commit())
        throw OdError(eFileWriteError, QStringLiteral("%1: cannot write: %2").arg(path, file.errorString()));
}
