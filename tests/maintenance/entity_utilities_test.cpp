// The four small entity and text functions, called through the interpreter as
// the add-in's code calls them.
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "platform/host/HostKernel.h"
#include "platform/oda/OdDbBlockTableRecord.h"
#include "platform/oda/OdDbDatabase.h"
#include "platform/oda/OdDbEntity.h"
#include "platform/oda/OdDbSymbolTable.h"
#include "src/module/Handlers.h"

namespace {

const QString kPoints = QStringLiteral(VX_SOURCE_DIR "/tests/maintenance/entity_utilities_points.dxf");

// Each test reopens the points drawing and registers the four functions again, so every case
// starts from the same six named model-space entities; TearDown checks that no resbuf chain built
// during the test was left unreleased.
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
        // Taken after the document is open and the functions are defined, so the count compared in
        // TearDown covers only what the test's evaluations allocate and release.
        m_liveNodes = resbufLiveCount();
    }
    void TearDown() override
    {
        // Checked before the documents close, so a chain a handler kept alive is still counted
        // here.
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
            // An entity without a second TESTE item is listed as "?" rather than skipped, so an
            // unexpected extra entity still changes the list and fails the comparison.
            names << (items.size() > 1 ? items[1].string() : QStringLiteral("?"));
        }
        return names;
    }
    // Gives the handle text of the model-space entity whose TESTE name matches, or an empty string
    // when no entity has that name.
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

// The list that modelSpaceNames yields for the untouched drawing; every case that must erase
// nothing compares against it.
const QStringList kAllEntities{"P1", "P-OTHER", "LINE", "P2", "CIRCLE", "P3"};

// The separator is a set of characters, not a string: each of its characters splits, runs of them
// leave no empty piece, and a result with no pieces is nil. For example ";A,;B,,C;" with ",;"
// splits at all six separators and keeps only "A", "B" and "C".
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
        {R"((separa "" ","))", "nil"},                                 // empty text
        {R"((separa "A,B" ""))", R"(("A,B"))"},                        // empty separator: the whole text
        {R"((separa "A;B" ";;;;"))", R"(("A" "B"))"},                  // a character repeated in the separator
        {R"((separa ";" ";"))", "nil"},
        {R"((separa "A" ";,.-A"))", "nil"},                             // the text's only character separates
        {R"((separa "A\014B;C" ";\014"))", R"(("A" "B" "C"))"},       // escape among other separators
        {R"((separa "ç-ü–é" "–-"))", R"(("ç" "ü" "é"))"},             // beyond ASCII, on both sides
        {R"((separa "AB" "\01"))", R"(("AB"))"},                       // an incomplete escape is plain text
    };
    for (const auto& c : cases) {
        // Each value is compared as the interpreter prints it, so a list shows as ("A" "B") and an
        // empty result as nil.
        const host::Evaluation e = host::Evaluate(c.call);
        EXPECT_TRUE(e.ok()) << c.call << e.output.toStdString();
        EXPECT_EQ(e.value.toStdString(), c.value) << c.call;
    }
}

// P2 and P3 are erased while P1, P-OTHER, LINE and CIRCLE stay, keeping their order; the second
// call shows that a drawing already reduced to one marker point is left as it is.
TEST_F(EntityUtilitiesTest, ApagaPontosKeepsTheFirstMarkerPointOnly)
{
    EXPECT_TRUE(host::Evaluate("(apagaPontos)").ok());
    EXPECT_EQ(modelSpaceNames(), (QStringList{"P1", "P-OTHER", "LINE", "CIRCLE"}));

    // With one marker point left there is nothing more to erase.
    EXPECT_TRUE(host::Evaluate("(apagaPontos)").ok());
    EXPECT_EQ(modelSpaceNames(), (QStringList{"P1", "P-OTHER", "LINE", "CIRCLE"}));
}

// The cases run in order on one document: the lower-case handle erases the circle, which shows
// handles match without regard to case, and the next case then names an erased object and must
// change nothing and raise no error.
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

// Each case hands vxEntdel the handle of a table, a record or a dictionary: it must print
// "<handle> is not an entity", return an empty value, leave the object unerased and leave model
// space whole.
TEST_F(EntityUtilitiesTest, VxEntdelRefusesWhatIsNotAnEntity)
{
    OdDbDatabase* database = m_document->database();
    const auto recordOf = [](OdDbObjectId tableId, const char* name) {
        return tableId.openObjectAs<OdDbSymbolTable>()->getAt(QString::fromLatin1(name));
    };
    const struct {
        const char* what;
        OdDbObjectId id;
    } cases[] = {
        {"model space record", database->getModelSpaceId()},
        {"paper space record", database->getPaperSpaceId()},
        {"block table", database->getBlockTableId()},
        {"layer", recordOf(database->getLayerTableId(), "VX_FREEZE")},
        {"layer table", database->getLayerTableId()},
        {"text style", recordOf(database->getTextStyleTableId(), "Standard")},
        {"named-objects dictionary", database->getNamedObjectsDictionaryId()},
    };
    for (const auto& c : cases) {
        // Guards against a drawing lacking the layer VX_FREEZE or the style Standard, which would
        // otherwise make the case test a null handle.
        ASSERT_FALSE(c.id.isNull()) << c.what;
        const QString handle = c.id.handle().ascii();
        const host::Evaluation e = host::Evaluate("(vxEntdel \"" + handle + "\")");
        EXPECT_TRUE(e.ok()) << c.what << e.output.toStdString();
        EXPECT_EQ(e.value, "") << c.what;
        EXPECT_TRUE(e.output.contains(handle + " is not an entity")) << c.what << ": " << e.output.toStdString();
        EXPECT_FALSE(c.id.isErased()) << c.what;
        EXPECT_EQ(modelSpaceNames(), kAllEntities) << c.what;
    }
}

// The answer is T for a number, a text, nil or no argument at all.
TEST_F(EntityUtilitiesTest, VxGetModularizacaoAnswersTWhateverTheArgument)
{
    for (const char* call : {"(vxGetModularizacao 1)", "(vxGetModularizacao \"x\")", "(vxGetModularizacao nil)",
                             "(vxGetModularizacao)"})
        EXPECT_EQ(host::Evaluate(call).value, "T") << call;
}

}  // namespace
