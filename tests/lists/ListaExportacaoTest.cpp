// listaExportacao through the host: model-space entities grouped by layer, page
// blocks left out, each layer's entities latest first.
#include "platform/host/HostKernel.h"
#include "platform/oda/OdDbAdsName.h"
#include "platform/oda/OdDbLine.h"
#include "src/module/Convention.h"
#include "src/module/Handlers.h"
#include "tests/lists/BudgetDrawing.h"

#include <gtest/gtest.h>

namespace {

// (handle_of ename): the handle text of an entity name, for reading the result.
int handleOf()
{
    // Exposes handle_of to the host. It returns the handle text of an entity name, so the result
    // can be compared with the handles recorded when the entities were made.
    const HandlerArguments arguments;
    OdDbObjectId id;
    // Anything other than a valid entity name as the first argument makes the call invalid.
    if (!arguments.isType(0, RTENAME) || !odGetObjectId(id, arguments.at(0)->resval.rlname))
        return arguments.invalid(QStringLiteral("handle_of"));
    return ReturnText(id.handle().ascii());
}

// Each test starts with a fresh document where listaExportacao and the helper handle_of are
// defined.
class ListaExportacaoTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        host::CreateHost();
        host::CloseAllDocuments();
        m_document = host::OpenDocument();
        host::DefineFunction(u"listaExportacao", vxfn::listaExportacao);
        host::DefineFunction(u"handle_of", handleOf);
    }
    void TearDown() override { host::CloseAllDocuments(); }

    QString line(const QString& layer)
    {
        auto entity = OdDbLine::createObject();
        entity->setLayer(layer);
        auto modelSpace = database().getModelSpaceId().openObjectAs<OdDbBlockTableRecord>(OdDb::kForWrite);
        return modelSpace->appendOdDbEntity(entity).handle().ascii();
    }
    // Places a reference with no extended data, then reopens it by handle to put it on the given
    // layer.
    QString reference(const QString& block, const QString& layer)
    {
        const QString handle = lists_test::BudgetDrawing(database()).place(block, {});
        auto entity = database().getOdDbObjectId(OdDbHandle(handle)).openObjectAs<OdDbEntity>(OdDb::kForWrite);
        entity->setLayer(layer);
        return handle;
    }
    OdDbDatabase& database() { return *m_document->database(); }

    // Turns each group (layer entity...) into (layer handle...), so the value prints as comparable
    // text.
    static host::Evaluation exportList()
    {
        return host::Evaluate(QStringLiteral(
            "(mapcar '(lambda (group) (cons (car group) (mapcar 'handle_of (cdr group)))) (listaExportacao))"));
    }

    CFxDocument* m_document = nullptr;
};

// A holds a1, the PAGINA_01 page block and then a2; the page block is dropped and the latest comes
// first: a2, a1. B holds b1, FOLHA_PAGINA and b2, giving b2, b1. Lower-case pagina_x is kept under
// C.
TEST_F(ListaExportacaoTest, GroupsByLayerLatestFirstWithoutPageBlocks)
{
    const QString a1 = line("A");
    const QString b1 = line("B");
    reference("PAGINA_01", "A");
    const QString a2 = reference("K-REL", "A");
    reference("FOLHA_PAGINA", "B");
    const QString lower = reference("pagina_x", "C");   // the test is case-sensitive
    const QString b2 = line("B");

    const host::Evaluation evaluation = exportList();
    ASSERT_TRUE(evaluation.ok()) << evaluation.output.toStdString();
    EXPECT_EQ(evaluation.value,
              QStringLiteral("((\"A\" \"%1\" \"%2\") (\"B\" \"%3\" \"%4\") (\"C\" \"%5\"))").arg(a2, a1, b2, b1, lower));
}

// When model space holds only a page block, no group is left and the result is nil.
TEST_F(ListaExportacaoTest, EmptyModelSpaceGivesNil)
{
    reference("PAGINA_01", "A");
    EXPECT_EQ(host::Evaluate(QStringLiteral("(listaExportacao)")).value, QStringLiteral("nil"));
}

}  // namespace
