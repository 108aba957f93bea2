// The layers of a project drawing's pages, on the demo project.
#include "platform/host/ProjectPages.h"
#include "platform/oda/OdDbDatabase.h"

#include <gtest/gtest.h>

namespace {

class ProjectPagesTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { demo = odReadDrawing(QStringLiteral(VX_SOURCE_DIR "/data/demo/demo.dxf")).release(); }
    static void TearDownTestSuite() { delete demo; }
    static OdDbDatabase* demo;
};

OdDbDatabase* ProjectPagesTest::demo = nullptr;

TEST_F(ProjectPagesTest, PagesAreTheBaseLayersOthersAreNamedAfter)
{
    EXPECT_EQ(host::ProjectPages(*demo), (QStringList{"CAPA", "INDICE", "1", "2", "3"}));
}

struct PageCase {
    const char* layer;
    QStringList current;   // what making it current shows
    QStringList page;      // what its page shows
};

class PageLayersTest : public ProjectPagesTest, public ::testing::WithParamInterface<PageCase> {};

TEST_P(PageLayersTest, AreWhatMakingThePageCurrentShowsWithItsSchematics)
{
    const PageCase& c = GetParam();
    EXPECT_EQ(host::CurrentPageLayers(*demo, QString::fromLatin1(c.layer)), c.current);
    EXPECT_EQ(host::PageLayers(*demo, QString::fromLatin1(c.layer)), c.page);
}

INSTANTIATE_TEST_SUITE_P(
    Demo, PageLayersTest,
    ::testing::Values(
        PageCase{"2", {"2", "2$DE", "2$FORMATO", "2$SELO"}, {"0", "2", "2$DE", "2$FORMATO", "2$SELO", "2$02$ESQ"}},
        // The cover shows no title block.
        PageCase{"CAPA", {"CAPA", "CAPA$DE", "CAPA$FORMATO"}, {"0", "CAPA", "CAPA$DE", "CAPA$FORMATO"}},
        // A companion layer stands for its page.
        PageCase{"1$FORMATO", {"1$FORMATO", "1$DE", "1$SELO"}, {"0", "1$FORMATO", "1$DE", "1$SELO", "1", "1$01$ESQ"}},
        PageCase{"0", {}, {"0"}}, PageCase{"NOSUCHLAYER", {}, {"0"}}));

}  // namespace
