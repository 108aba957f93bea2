// The four small entity and text functions, called through the interpreter as
// the add-in's code calls them.
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "platform/host/HostKernel.h"
#include "platform/oda/OdDbBlockTableRecord.h"
#include "platform/oda/OdDbDatabase.h"
#include "platform/oda/OdDbEntity.h"
#include "src/module/Handlers.h"

namespace {

const QString kPoints = QStringLiteral(VX_SOURCE_DIR "/tests/maintenance/entity_utilities_points.dxf");

class EntityUtilitiesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        host::CreateHost();
        host::CloseAllDocuments();
        m_document = host::OpenDocument(kPoints);
        host::DefineFunction(u"vxEntdel", vxfn::vxEntdel);
        host::DefineFunction(u"apagaPontos", vxfn::apagaPontos);
        host::DefineFunction(u"separa", vxfn::separa);
        host::DefineFunction(u"vxGetModularizacao", vxfn::vxGetModularizacao);
        m_liveNodes = resbufLiveCount();
    }
    void TearDown() override
    {
        EXPECT_EQ(resbufLiveCount(), m_liveNodes) << "a chain was not released";
        host::CloseAllDocuments();
    }

    // Names (XData "TESTE") of the model-space entities that are left, in order.
    QStringList modelSpaceNames()
    {
        QStringList names;
        OdDbDatabase* database = m_document->database();
        OdDbBlockTableRecordPtr space = database->getModelSpaceId().openObjectAs<OdDbBlockTableRecord>();
        for (const OdDbObjectId& id : space->entityIds()) {
            const OdDbTypedValues items = id.openObject()->xData("TESTE");
            names << (items.size() > 1 ? items[1].string() : QStringLiteral("?"));
        }
        return names;
    }
    QString handleOf(const QString& name)
    {
        OdDbBlockTableRecordPtr space =
            m_document->database()->getModelSpaceId().openObjectAs<OdDbBlockTableRecord>();
        for (const OdDbObjectId& id : space->entityIds()) {
            const OdDbTypedValues items = id.openObject()->xData("TESTE");
            if (items.size() > 1 && items[1].string() == name)
                return id.handle().ascii();
        }
        return {};
    }

    CFxDocument* m_document = nullptr;
    long m_liveNodes = 0;
};

const QStringList kAllEntities{"P1", "P-OTHER", "LINE", "P2", "CIRCLE", "P3"};

TEST_F(EntityUtilitiesTest, SeparaSplitsAtEveryCharacterOfTheSeparator)
{
    const struct {
        const char* call;
        const char* value;
    } cases[] = {
        {R"((separa "A\\014B" "\\014"))", R"(("A" "B"))"},            // escaped form feed on both sides
        {R"((separa "A,B" "|"))", R"(("A,B"))"},                       // separator absent: the whole text
        {R"((separa ";A,;B,,C;" ",;"))", R"(("A" "B" "C"))"},          // either character; no empty piece
        {R"((separa ",,," ","))", "nil"},                              // nothing but separators
        {R"((strlen (car (separa "A\\014\\014B" ","))))", "4"},   // the text's escapes become form feeds too
        {R"((separa "A,B"))", "nil"},                                  // missing separator
        {R"((separa "A,B" 1))", "nil"},                                // separator not a text
        {"(separa)", "nil"},
    };
    for (const auto& c : cases) {
        const host::Evaluation e = host::Evaluate(c.call);
        EXPECT_TRUE(e.ok()) << c.call << e.output.toStdString();
        EXPECT_EQ(e.value.toStdString(), c.value) << c.call;
    }
}

TEST_F(EntityUtilitiesTest, ApagaPontosKeepsTheFirstMarkerPointOnly)
{
    EXPECT_TRUE(host::Evaluate("(apagaPontos)").ok());
    EXPECT_EQ(modelSpaceNames(), (QStringList{"P1", "P-OTHER", "LINE", "CIRCLE"}));

    // With one marker point left there is nothing more to erase.
    EXPECT_TRUE(host::Evaluate("(apagaPontos)").ok());
    EXPECT_EQ(modelSpaceNames(), (QStringList{"P1", "P-OTHER", "LINE", "CIRCLE"}));
}

TEST_F(EntityUtilitiesTest, VxEntdelErasesTheObjectOfTheHandleOnly)
{
    const QString circle = handleOf("CIRCLE");
    const struct {
        QString call;
        QStringList left;
    } cases[] = {
        {"(vxEntdel \"FFFFF\")", kAllEntities},                 // names no object
        {"(vxEntdel \"zz\")", kAllEntities},                    // not a handle
        {"(vxEntdel)", kAllEntities},
        {"(vxEntdel 12)", kAllEntities},
        {"(vxEntdel \"" + circle.toLower() + "\")", {"P1", "P-OTHER", "LINE", "P2", "P3"}},
        {"(vxEntdel \"" + circle + "\")", {"P1", "P-OTHER", "LINE", "P2", "P3"}},   // already erased
    };
    for (const auto& c : cases) {
        const host::Evaluation e = host::Evaluate(c.call);
        EXPECT_TRUE(e.ok()) << c.call.toStdString() << e.output.toStdString();
        EXPECT_EQ(e.value, "") << c.call.toStdString();
        EXPECT_EQ(modelSpaceNames(), c.left) << c.call.toStdString();
    }
}

TEST_F(EntityUtilitiesTest, VxGetModularizacaoAnswersTWhateverTheArgument)
{
    for (const char* call : {"(vxGetModularizacao 1)", "(vxGetModularizacao \"x\")", "(vxGetModularizacao nil)",
                             "(vxGetModularizacao)"})
        EXPECT_EQ(host::Evaluate(call).value, "T") << call;
}

}  // namespace
