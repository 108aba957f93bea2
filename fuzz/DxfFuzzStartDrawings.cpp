// Writes the fuzzer's starting drawings with our own writer: an empty drawing in three
// versions and one with a block reference holding attributes and XData.
#include "platform/oda/OdDbAttribute.h"
#include "platform/oda/OdDbAttributeDefinition.h"
#include "platform/oda/OdDbBlockReference.h"
#include "platform/oda/OdDbBlockTableRecord.h"
#include "platform/oda/OdDbDatabase.h"
#include "platform/oda/OdDbDictionary.h"
#include "platform/oda/OdDbLine.h"
#include "platform/oda/OdDbPolyline.h"
#include "platform/oda/OdDbRegAppTableRecord.h"
#include "platform/oda/OdDbSymbolTable.h"
#include "platform/oda/OdDbXrecord.h"
#include <QDir>
#include <cstdio>

namespace {

// Builds one drawing with the features the fuzzer should start from: a registered application, a
// block holding an attribute definition and a line, a reference to that block at (5,7,0) with
// three attributes and XData, a polyline, and an xrecord in the named objects dictionary.
std::unique_ptr<OdDbDatabase> componentDrawing()
{
    auto db = OdDbDatabase::createEmpty();
    {
        // The application is registered here because the reference's XData names it below under
        // group 1001; the braces release the table's write handle before the next table is opened.
        auto apps = db->getRegAppTableId().openObjectAs<OdDbSymbolTable>(OdDb::kForWrite);
        auto app = OdDbRegAppTableRecord::createObject();
        app->setName(QStringLiteral("RUR_VX"));
        apps->add(app);
    }
    OdDbObjectId blockId;
    {
        auto blocks = db->getBlockTableId().openObjectAs<OdDbSymbolTable>(OdDb::kForWrite);
        auto block = OdDbBlockTableRecord::createObject();
        block->setName(QStringLiteral("K-REL"));
        // The new record's id is kept so the block reference below can point at it.
        blockId = blocks->add(block);
        auto definition = OdDbAttributeDefinition::createObject();
        definition->setTag(QStringLiteral("RELACAO"));
        definition->setTextString(QStringLiteral("K1"));
        block->appendOdDbEntity(definition);
        auto line = OdDbLine::createObject();
        line->setEndPoint({10, 0, 0});
        block->appendOdDbEntity(line);
    }
    auto modelSpace = db->getModelSpaceId().openObjectAs<OdDbBlockTableRecord>(OdDb::kForWrite);
    auto reference = OdDbBlockReference::createObject();
    reference->setBlockTableRecord(blockId);
    reference->setPosition({5, 7, 0});
    modelSpace->appendOdDbEntity(reference);
    // All three attributes get the same text, which holds a non-ASCII letter and a backslash.
    for (const char* tag : {"RELACAO", "DESCRICAO", "FABRICANTE"}) {
        auto attribute = OdDbAttribute::createObject();
        attribute->setTag(QString::fromLatin1(tag));
        attribute->setTextString(QStringLiteral("Relé \\ 1"));
        reference->appendAttribute(attribute);
    }
    // The XData starts with its application name (1001) and a string (1000), then a 1002 brace
    // pair enclosing an integer (1070), a real (1040) and a point (1010).
    reference->setXData({{1001, u"RUR_VX"}, {1000, u"K1"}, {1002, u"{"}, {1070, 3}, {1040, 2.5},
                         {1010, OdGePoint3d{1, 2, 3}}, {1002, u"}"}});
    auto polyline = OdDbPolyline::createObject();
    polyline->addVertexAt(0, 0, 0);
    polyline->addVertexAt(1, 4, 2, 0.5);
    modelSpace->appendOdDbEntity(polyline);
    auto objects = db->getNamedObjectsDictionaryId().openObjectAs<OdDbDictionary>(OdDb::kForWrite);
    auto record = OdDbXrecord::createObject();
    // The entries are a string (group 1), an integer (group 70) and a point (group 10).
    record->setFromRbChain({{1, u"valor"}, {70, 4}, {10, OdGePoint3d{1, 1, 0}}});
    objects->setAt(QStringLiteral("ESQ_VIRTUAL_VX"), record);
    return db;
}

}  // namespace

int main(int argc, char** argv)
{
    // Exactly one argument, the output folder, is accepted; anything else prints the usage and
    // exits with 2.
    if (argc != 2) {
        std::fprintf(stderr, "usage: dxf_fuzz_start_drawings FOLDER\n");
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    // Creates the folder and any missing parents; a folder that already exists is left as it is.
    QDir().mkpath(folder.path());
    auto empty = OdDbDatabase::createEmpty();
    auto component = componentDrawing();
    // Writes both drawings in the R12, 2000 and 2018 formats, six files in all, such as
    // empty_AC1009.dxf and component_AC1032.dxf.
    for (const char* version : {"AC1009", "AC1015", "AC1032"}) {
        odWriteDrawing(*empty, folder.filePath(QStringLiteral("empty_%1.dxf").arg(QLatin1String(version))), QLatin1String(version));
        odWriteDrawing(*component, folder.filePath(QStringLiteral("component_%1.dxf").arg(QLatin1String(version))), QLatin1String(version));
    }
    return 0;
}
