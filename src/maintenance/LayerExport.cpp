/*
 * Copies the entities of one page layer into a new drawing and saves it, after deciding whether
 * the target file may be replaced. The handler calls ExportTargetRefusal first, then
 * CollectLayerEntities to gather model-space ids, then ExportLayerEntities, which builds the new
 * drawing from those ids and saves it in the format chosen from the source's SAVEFILTERINDEX. The
 * block definitions that the collected references use are brought over before the entities are
 * cloned.
 */
#include "src/maintenance/LayerExport.h"

#include "platform/host/FxDatabase.h"
#include "platform/host/FxSystemServices.h"
#include "platform/host/ProjectPages.h"
#include "platform/oda/OdDbBlockReference.h"
#include "platform/oda/OdDbBlockTableRecord.h"
#include "platform/oda/OdDbDatabase.h"

#include <QFileInfo>
#include <array>
#include <unordered_set>

namespace vx {

namespace {

const QString kPageBlockPrefix = QStringLiteral("PAGINA");
const QString kIdentifyBlockPrefix = QStringLiteral("IDENTIFY");

QString blockName(const OdDbBlockReference& reference)
{
    // A reference whose block record does not open gives an empty name, which matches no prefix.
    const auto block = reference.blockTableRecord().tryOpenObjectAs<OdDbBlockTableRecord>();
    return block ? block->getName() : QString();
}

// The new drawing: every block definition the collected references name
// (each written out and inserted once), then the entities themselves.
std::unique_ptr<OdDbDatabase> copyToNewDrawing(const OdDbDatabase& source, const OdDbObjectIdArray& entities)
{
    std::unique_ptr<OdDbDatabase> target = OdDbDatabase::createEmpty();
    std::unordered_set<OdDbObjectId> handled;
    for (const OdDbObjectId& id : entities) {
        const auto reference = id.tryOpenObjectAs<OdDbBlockReference>();
        if (!reference)
            continue;
        const OdDbObjectId blockId = reference->blockTableRecord();
        // A block named by several references is written and inserted only once.
        if (!handled.insert(blockId).second)
            continue;
        const auto block = blockId.openObjectAs<OdDbBlockTableRecord>();
        const QString name = block->getName();
        // Page and identification blocks come along with the entities' copies.
        if (block->isAnonymous() || name.startsWith(kPageBlockPrefix) || name.startsWith(kIdentifyBlockPrefix))
            continue;
        // The block is written to a drawing of its own and inserted into the target under the same
        // name.
        const std::unique_ptr<OdDbDatabase> blockDrawing = source.wblock(blockId);
        target->insert(name, *blockDrawing);
    }
    // The entities are cloned last, into the target's model space, with records of the same name
    // replaced.
    source.wblockCloneObjects(entities, target->getModelSpaceId(), OdDb::kDrcReplace);
    return target;
}

bool isOpenDocumentFile(const QString& canonicalPath)
{
    CFxSystemServices* system = GetFxSystemServices();
    CFxDocumentManager* manager = system ? system->documentManager() : nullptr;
    for (uint16_t index = 0; manager && index < manager->documentCount(); ++index) {
        const QString fileName = manager->documentAt(index)->fileName();
        // Both sides are canonical paths, so different spellings of one existing file compare
        // equal; documents with no file name are skipped.
        if (!fileName.isEmpty() && QFileInfo(fileName).canonicalFilePath() == canonicalPath)
            return true;
    }
    return false;
}

}  // namespace

QString ExportTargetRefusal(const QString& path)
{
    const QFileInfo target(path);
    // A file that does not exist yet may always be written.
    if (!target.exists())
        return QString();
    if (isOpenDocumentFile(target.canonicalFilePath()))
        return QStringLiteral("%1 is the file of an open drawing; the export does not write over it").arg(path);
    // An empty file holds nothing to lose.
    if (target.isFile() && target.size() > 0 && !CFxDatabase::IsDxfFile(path))
        return QStringLiteral("%1 is not a DXF drawing; the export does not write over it").arg(path);
    return QString();
}

QString FormatForSaveFilterIndex(const QVariant& saveFilterIndex)
{
    // The save-as filter list of the host, newest format first (2013 ... R12).
    static const std::array<QString, 8> formats = {
        QStringLiteral("AC1027"), QStringLiteral("AC1024"), QStringLiteral("AC1021"), QStringLiteral("AC1018"),
        QStringLiteral("AC1015"), QStringLiteral("AC1014"), QStringLiteral("AC1012"), QStringLiteral("AC1009"),
    };
    bool ok = false;
    const int index = saveFilterIndex.toInt(&ok);
    // For example, index 4 gives formats[3], "AC1018"; 0, 9 or a value that is not a number gives
    // the default.
    if (!ok || index < 1 || index > int(formats.size()))
        return QStringLiteral("AC1032");
    return formats[size_t(index - 1)];
}

OdDbObjectIdArray CollectLayerEntities(const OdDbDatabase& database, const LayerExportJob& job)
{
    // The job's layer is reduced to its page's base layer; with withPage, that page's companion
    // layers are added.
    const QString base = host::PageBaseLayer(job.layer);
    QStringList layers{base};
    if (job.withPage)
        layers += host::CompanionLayers(base);

    OdDbObjectIdArray collected;
    const auto modelSpace = database.getModelSpaceId().openObjectAs<OdDbBlockTableRecord>();
    for (const OdDbObjectId& id : modelSpace->entityIds()) {
        const auto entity = id.openObjectAs<OdDbEntity>();
        // Layer names match as QStringList::contains does by default, with regard to case.
        if (!layers.contains(entity->layer()))
            continue;
        if (!job.withPage) {
            const auto reference = entity.cast<OdDbBlockReference>();
            if (reference && blockName(*reference).startsWith(kPageBlockPrefix))
                continue;
        }
        collected.push_back(id);
    }
    return collected;
}

void ExportLayerEntities(const OdDbDatabase& database, const OdDbObjectIdArray& entities,
                         const LayerExportJob& job)
{
    std::unique_ptr<OdDbDatabase> drawing;
    try {
        drawing = copyToNewDrawing(database, entities);
    } catch (const OdError& error) {
        // The copy's failure is rethrown with a prefix; the save below is never reached, so no
        // file is written.
        throw OdError(error.code(), QStringLiteral("copiaBlocos: ") + error.description());
    }
    const QString version = FormatForSaveFilterIndex(database.getSysVar(QStringLiteral("SAVEFILTERINDEX")));
    CFxFileData::Create(job.path, job.saveType, version)->save(*drawing);
}

}  // namespace vx
