// (vxCopiarEspecial): copies the selected objects as plain geometry and lets
// the user place the copy with the host's copy command.
#include "src/lists/SpecialCopy.h"

#include "platform/host/CopyCommand.h"
#include "platform/host/Selection.h"
#include "platform/oda/OdDbAttribute.h"
#include "platform/oda/OdDbAttributeDefinition.h"
#include "platform/oda/OdDbBlockReference.h"
#include "platform/oda/OdDbBlockTableRecord.h"
#include "platform/oda/OdDbDatabase.h"
#include "platform/oda/OdError.h"
#include "src/model/PlainText.h"
#include "src/module/Convention.h"
#include "src/module/Handlers.h"
#include "src/pages/GoToObject.h"
#include "src/settings/Messages.h"

#include <exception>
#include <vector>

namespace vx {

namespace {

struct ShownAttribute {
    QString tag;
    QString value;
    bool invisible = false;
};

std::vector<ShownAttribute> attributesOf(const OdDbBlockReference& reference)
{
    std::vector<ShownAttribute> attributes;
    for (const OdDbObjectId& id : reference.attributeIds()) {
        const auto attribute = id.openObjectAs<OdDbAttribute>();
        attributes.push_back({attribute->tag(), attribute->textString().trimmed(), attribute->isInvisible()});
    }
    return attributes;
}

void takeExploded(const OdDbBlockReference& reference, std::vector<OdDbEntityPtr>& taken)
{
    const std::vector<ShownAttribute> attributes = attributesOf(reference);
    std::vector<OdDbEntityPtr> parts;
    if (!reference.explode(parts))
        return;
    for (const OdDbEntityPtr& part : parts) {
        const auto definition = part.cast<OdDbAttributeDefinition>();
        if (!definition) {
            taken.push_back(part);
            continue;
        }
        for (const ShownAttribute& attribute : attributes) {
            if (attribute.tag != definition->tag())
                continue;
            if (!attribute.invisible && !attribute.value.isEmpty())
                taken.push_back(PlainTextLike(*definition, attribute.value));
            break;
        }
    }
}

void stripXData(OdDbEntity& entity)
{
    for (const QString& application : entity.xDataApps())
        entity.setXData({{1001, application}});
}

}  // namespace

OdDbObjectIdArray AppendPlainCopies(OdDbDatabase& database, const OdDbObjectIdArray& selection)
{
    std::vector<OdDbEntityPtr> taken;
    for (const OdDbObjectId& id : selection) {
        const auto entity = id.tryOpenObjectAs<OdDbEntity>();
        if (!entity)
            continue;
        if (const auto reference = entity.cast<OdDbBlockReference>())
            takeExploded(*reference, taken);
        else
            taken.push_back(entity->clone());
    }
    OdDbObjectIdArray appended;
    auto modelSpace = database.getModelSpaceId().openObjectAs<OdDbBlockTableRecord>(OdDb::kForWrite);
    for (const OdDbEntityPtr& entity : taken)
        appended.push_back(modelSpace->appendOdDbEntity(entity));
    for (const OdDbEntityPtr& entity : taken)
        stripXData(*entity);
    return appended;
}

OdGePoint3d LowerLeftCorner(const OdDbObjectId& id)
{
    OdGeExtents3d extents;
    const auto entity = id.tryOpenObjectAs<OdDbEntity>();
    if (!entity || !PageObjectExtents(*entity, extents))
        return {};
    return {extents.minPoint.x, extents.minPoint.y, 0};
}

}  // namespace vx

namespace vxfn {

namespace {

constexpr int kNothingSelectedMessage = 35;

// Runs the host's "_.COPY@" on the current selection from the base point.
void runCopyCommand(CFxFunctionServices& services, const OdGePoint3d& base)
{
    resbuf* name = acutNewRb(RTSTR);
    name->resval.rstring = acutNewString(u"_.COPY@");
    resbuf* point = acutNewRb(RT3DPOINT);
    point->resval.rpoint[0] = base.x;
    point->resval.rpoint[1] = base.y;
    point->resval.rpoint[2] = 0;
    name->next = point;
    services.runCommandChain(name);
    acutRelRb(name);
}

void eraseAll(const OdDbObjectIdArray& ids)
{
    for (const OdDbObjectId& id : ids) {
        if (id.isValid() && !id.isErased())
            id.openObject(OdDb::kForWrite)->erase();
    }
}

}  // namespace

int vxCopiarEspecial()
{
    const HandlerArguments arguments;
    CFxFunctionServices* services = arguments.services();
    OdDbDatabase* database = CurrentDatabase();
    if (!services)
        return RTERROR;
    // This host has no main window or drawing view to give the keyboard focus to.
    if (database) {
        OdDbObjectIdArray temporaries;
        try {
            OdDbObjectIdArray selection = host::PickFirstSelection(*database);
            std::erase_if(selection, [](const OdDbObjectId& id) { return !id.isValid() || id.isErased(); });
            if (selection.empty()) {
                PrintText(QStringLiteral("\n") + UtilMessage(kNothingSelectedMessage));
                selection = host::PromptSelection(*database, QStringLiteral("\nSelect objects: "));
            }
            if (!selection.empty()) {
                temporaries = vx::AppendPlainCopies(*database, selection);
                const OdGePoint3d base = vx::LowerLeftCorner(selection.front());
                host::SetPickFirstSelection(*database, temporaries);
                runCopyCommand(*services, base);
            }
        } catch (const OdError& error) {
            PrintText(QStringLiteral("\n") + error.description() + QStringLiteral("\n"));
        } catch (const std::exception& error) {
            PrintText(QStringLiteral("\n") + QString::fromLocal8Bit(error.what()) + QStringLiteral("\n"));
        }
        // Only the placed copy stays, whatever happened on the way.
        try {
            eraseAll(temporaries);
            if (!temporaries.empty())
                host::SetPickFirstSelection(*database, {});
        } catch (const OdError& error) {
            PrintText(QStringLiteral("\n") + error.description() + QStringLiteral("\n"));
        }
    }
    services->returnNothing();
    return RTNORM;
}

}  // namespace vxfn
