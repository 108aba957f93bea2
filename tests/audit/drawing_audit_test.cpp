// The drawing audit and repair on a small fixture drawing whose every object
// stands for one case (see drawing_audit_fixture.py), and on the demo project.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <map>

#include "platform/host/HostKernel.h"
#include "platform/oda/OdDbAttribute.h"
#include "platform/oda/OdDbBlockReference.h"
#include "platform/oda/OdDbBlockTableRecord.h"
#include "platform/oda/OdDbDatabase.h"
#include "platform/oda/OdDbDictionary.h"
#include "platform/oda/OdDbXrecord.h"
#include "src/audit/VirtualAttributes.h"
#include "src/model/DrawingNames.h"
#include "src/module/Handlers.h"
#include "src/settings/Messages.h"
#include "tests/support/EzdxfAudit.h"

namespace {

// The fixture is opened from the source tree and the demo drawing from the build tree. open copies
// either one before use.
const QString kFixture = QStringLiteral(VX_SOURCE_DIR "/tests/audit/drawing_audit_fixture.dxf");
const QString kDemoDrawing = QStringLiteral(VX_BIN_DIR "/demo/demo.dxf");

// Attributes are compared as whole maps. The defaulted == checks both the text and the
// invisibility of each tag.
struct AttributeState {
    QString text;
    bool invisible = false;
    bool operator==(const AttributeState&) const = default;
};
using Attributes = std::map<QString, AttributeState>;

// The audit prints each repair on a line of its own, so each expected piece starts with a newline.
QString Message(int number, const QString& value)
{
    return "\n" + UtilMessage(number).replace("%s", value);
}

// Settings (and so tag and message language) come from an empty folder of our own:
// Portuguese tags, the catalogue's first language.
class AuditEnvironment : public ::testing::Environment {
public:
    // This runs once, before any test. PROGRAMDATA is set before CreateHost, so the host reads its
    // settings from this empty folder.
    void SetUp() override
    {
        ASSERT_TRUE(m_folder.isValid());
        qputenv("PROGRAMDATA", m_folder.path().toLocal8Bit());
        host::CreateHost();
    }

private:
    QTemporaryDir m_folder;
};
// This registers at static initialization; Google Test takes ownership of the environment object.
const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new AuditEnvironment);

class DrawingAuditTest : public ::testing::Test {
protected:
    void SetUp() override { open(kFixture); }
    void TearDown() override { host::CloseAllDocuments(); }

    // Tests work on a copy in their own folder, so audits and saves never change the source file.
    // An earlier copy is removed first because QFile::copy does not overwrite. The copy is made
    // owner-writable so that _QSAVE can write it. vxaudit is defined again for each opened
    // document, and what opening printed is taken so that audit() output starts clean.
    void open(const QString& source)
    {
        host::CloseAllDocuments();
        ASSERT_TRUE(m_folder.isValid());
        m_path = m_folder.filePath(QFileInfo(source).fileName());
        QFile::remove(m_path);
        ASSERT_TRUE(QFile::copy(source, m_path));
        QFile(m_path).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        m_document = host::OpenDocument(m_path);
        host::DefineFunction(u"vxaudit", vxfn::vxaudit);
        host::TakeCommandLineOutput();
    }
    OdDbDatabase& database() { return *m_document->database(); }

    host::Evaluation audit() { return host::Evaluate("(vxaudit)"); }

    // The model-space reference placed at x (the fixture's way of naming them).
    OdDbBlockReferencePtr referenceAt(double x, OdDbObjectId space = {})
    {
        if (space.isNull())
            space = database().getModelSpaceId();
        OdDbBlockTableRecordPtr block = space.openObjectAs<OdDbBlockTableRecord>();
        for (const OdDbObjectId& id : block->entityIds()) {
            if (OdDbBlockReferencePtr reference = id.openObject().cast<OdDbBlockReference>()) {
                if (reference->position().x == x)
                    return reference;
            }
        }
        ADD_FAILURE() << "no reference at x = " << x;
        return {};
    }
    Attributes attributesOf(const OdDbBlockReferencePtr& reference)
    {
        Attributes result;
        // Attributes are keyed by tag, so two attributes with the same tag would leave only the
        // last one.
        for (const OdDbObjectId& id : reference->attributeIds()) {
            OdDbAttributePtr attribute = id.openObjectAs<OdDbAttribute>();
            result[attribute->tag()] = {attribute->textString(), attribute->isInvisible()};
        }
        return result;
    }
    OdDbObjectId virtualEntry(const QString& name)
    {
        OdDbDictionaryPtr named = database().getNamedObjectsDictionaryId().openObjectAs<OdDbDictionary>();
        OdDbDictionaryPtr virtuals = named->getAt(vx::dictionary::kVirtualSchematic).openObjectAs<OdDbDictionary>();
        // entries(true) must list erased entries as well, because V4 is checked as erased through
        // this lookup after the audit.
        for (const OdDbDictionary::Entry& entry : virtuals->entries(true)) {
            if (entry.name == name)
                return entry.id;
        }
        // A null id means there is no entry of that name; the round trip relies on this for V4
        // after saving.
        return {};
    }
    QString handleOf(const QString& virtualName) { return virtualEntry(virtualName).handle().ascii(); }
    QStringList virtualItems(const QString& name)
    {
        QStringList items;
        OdDbObjectPtr object = virtualEntry(name).openObject(OdDb::kForRead, true);
        const OdDbTypedValues values = object->xData(vx::app::kVxAttVirtual);
        // Item 0 of the xdata is skipped. The rest are tag\fvalue strings, comparable with Item().
        for (size_t i = 1; i < values.size(); ++i)
            items << values[i].string();
        return items;
    }

    QTemporaryDir m_folder;
    QString m_path;
    CFxDocument* m_document = nullptr;
};

QString Item(const QString& tag, const QString& value)
{
    return tag + QChar(u'\f') + value;
}

TEST_F(DrawingAuditTest, PrintsOneLinePerRepairInStepOrder)
{
    // Handles are read before the audit, because the default relation text it writes is "REL_"
    // followed by the object's handle.
    const QString mainEmpty = referenceAt(20)->handle().ascii();
    const QString mainBare = referenceAt(30)->handle().ascii();
    const host::Evaluation call = audit();

    EXPECT_TRUE(call.ok()) << call.output.toStdString();
    EXPECT_EQ(call.value, "");
    // Two newlines come first, then one repair per line in step order, then message 51. The step 7
    // repair prints message 67 and then its new text "REL_<V6 handle>", with no newline between
    // them.
    const QString expected = "\n\n"
        + Message(54, "REL_" + handleOf("V2")) + Message(54, "REL_" + handleOf("V5"))   // step 1
        + Message(56, handleOf("V4"))                                                     // step 2
        + Message(54, "REL_" + mainEmpty) + Message(54, "REL_" + mainBare)                // step 3
        + Message(67, "K1") + "REL_" + handleOf("V6")                                     // step 7
        + "\n" + UtilMessage(51);
    EXPECT_EQ(call.output, expected);
}

TEST_F(DrawingAuditTest, RepairsVirtualObjects)
{
    audit();
    const struct {
        const char* name;
        QStringList items;
    } cases[] = {
        {"V1", {Item("RELACAO", "Q1"), Item("DESCRICAO", "motor")}},          // first of a relation keeps it
        {"V2", {Item("RELACAO", "REL_" + handleOf("V2"))}},                    // second gets its default
        {"V3", {Item("REGUA", "X1"), Item("NUMERO", "3")}},                    // terminal: relation dropped
        {"V5", {Item("DESCRICAO", "bomba"), Item("RELACAO", "REL_" + handleOf("V5"))}},
        {"V6", {Item("TAG", "REL_" + handleOf("V6"))}},   // clash with a drawn object: replaced in place
    };
    for (const auto& c : cases)
        EXPECT_EQ(virtualItems(c.name), c.items) << c.name;
    // Erased objects stay in the open database until it is saved, so the entry can still be found
    // and checked.
    EXPECT_TRUE(virtualEntry("V4").isErased()) << "a virtual contact is erased";
}

TEST_F(DrawingAuditTest, RepairsDrawnObjects)
{
    const QString mainEmpty = referenceAt(20)->handle().ascii();
    const QString mainBare = referenceAt(30)->handle().ascii();
    const QString terminal = referenceAt(40)->handle().ascii();
    audit();

    const struct {
        double x;
        Attributes attributes;
    } cases[] = {
        {10, {{"RELACAO", {"K1", false}}}},                                  // main object keeps its text
        {20, {{"RELACAO", {"REL_" + mainEmpty, false}}}},
        {30, {{"RELACAO", {"REL_" + mainBare, true}}}},                       // new, invisible
        {40, {{"REGUA", {"SEM_REGUA_" + terminal, true}}, {"NUMERO", {"SEM_NUM_" + terminal, true}}}},
        {50, {{"REGUA", {"X1", false}}, {"NUMERO", {"1", false}}}},
        {60, {{"RELACAO", {"REL_" + handleOf("V2"), false}}}},                // copy of a repaired object
        {70, {{"RELACAO", {"Q1", false}}}},                                   // copy of an object left alone
        {90, {}},                                                              // page control: no component
    };
    for (const auto& c : cases)
        EXPECT_EQ(attributesOf(referenceAt(c.x)), c.attributes) << "reference at x = " << c.x;

    OdDbBlockReferencePtr bare = referenceAt(30);
    OdDbAttributePtr added = bare->attributeIds().front().openObjectAs<OdDbAttribute>();
    EXPECT_EQ(added->position(), bare->position());

    OdDbBlockTablePtr blocks = database().getBlockTableId().openObjectAs<OdDbBlockTable>();
    // The reference at x 10 in paper space still has no attributes after the audit, while its
    // model-space namesake keeps K1.
    EXPECT_TRUE(attributesOf(referenceAt(10, blocks->getAt("*Paper_Space"))).empty())
        << "paper space is not audited";
}

TEST_F(DrawingAuditTest, DropsNullAndRepeatedHandlesFromRepresentationLists)
{
    audit();
    const OdDbTypedValues items = referenceAt(80)->xData(vx::app::kVxRepresentacaoEsq);
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[1].string(), handleOf("V1"));
    EXPECT_EQ(items[2].string(), handleOf("V2"));
}

TEST_F(DrawingAuditTest, ObjectOfWrongClassEndsTheCallKeepingEarlierRepairs)
{
    {
        // The scope closes the dictionaries, including the one opened for write, before the audit
        // runs.
        OdDbDictionaryPtr named = database().getNamedObjectsDictionaryId().openObjectAs<OdDbDictionary>();
        OdDbDictionaryPtr virtuals =
            named->getAt(vx::dictionary::kVirtualSchematic).openObjectAs<OdDbDictionary>(OdDb::kForWrite);
        // A plain dictionary stands where a virtual object is expected. The audit reaches it
        // during step 1, after V2 and before V5.
        virtuals->setAt("V7", OdDbDictionary::createObject());
    }
    const host::Evaluation call = audit();
    EXPECT_EQ(call.value, "nil");
    EXPECT_TRUE(call.output.contains("V7") || call.output.contains(handleOf("V7"))) << call.output.toStdString();
    EXPECT_FALSE(call.output.contains(UtilMessage(51)));
    EXPECT_EQ(virtualItems("V2"), QStringList{Item("RELACAO", "REL_" + handleOf("V2"))}) << "step 1 ran up to V7";
    // V4's contact repair belongs to step 2, so it is still unerased because the run ended in step
    // 1.
    EXPECT_FALSE(virtualEntry("V4").isErased()) << "step 2 never ran";
}

// Saves through the host, reads the file back, and audits again.
class DrawingAuditRoundTrip : public DrawingAuditTest {
protected:
    QString saveAndReload()
    {
        // _QSAVE writes back to m_path. The path is copied first because closing and reopening
        // rewrites the members.
        const host::Evaluation save = host::Evaluate("(command \"_QSAVE\")");
        EXPECT_TRUE(save.ok()) << save.output.toStdString();
        const QString path = m_path;
        host::CloseAllDocuments();
        m_document = host::OpenDocument(path);
        host::DefineFunction(u"vxaudit", vxfn::vxaudit);
        host::TakeCommandLineOutput();
        return path;
    }
};

TEST_F(DrawingAuditRoundTrip, RepairsReachTheFileAndStayRepaired)
{
    const QString terminal = referenceAt(40)->handle().ascii();
    const QString mainBare = referenceAt(30)->handle().ascii();
    audit();
    const QString path = saveAndReload();

    EXPECT_EQ(attributesOf(referenceAt(30)), (Attributes{{"RELACAO", {"REL_" + mainBare, true}}}));
    EXPECT_EQ(attributesOf(referenceAt(40)),
              (Attributes{{"REGUA", {"SEM_REGUA_" + terminal, true}}, {"NUMERO", {"SEM_NUM_" + terminal, true}}}));
    EXPECT_EQ(virtualItems("V2"), QStringList{Item("RELACAO", "REL_" + handleOf("V2"))});
    // The entry erased by the audit is not written to the file, so after reloading it can no
    // longer be found.
    EXPECT_TRUE(virtualEntry("V4").isNull()) << "an erased entry is not saved";
    EXPECT_EQ(referenceAt(80)->xData(vx::app::kVxRepresentacaoEsq).size(), 3u);

    // The clash was repaired once: later runs find nothing and add no record.
    for (int run = 2; run <= 3; ++run) {
        SCOPED_TRACE(run);
        const host::Evaluation again = audit();
        // A drawing with nothing to repair prints three newlines and then message 51, with no
        // repair lines.
        EXPECT_EQ(again.output, "\n\n\n" + UtilMessage(51));
        EXPECT_EQ(virtualItems("V6"), QStringList{Item("TAG", "REL_" + handleOf("V6"))});
    }

    // The checks above run whether or not ezdxf is present. Only the independent file check below
    // is skipped without it.
    if (!HasEzdxf())
        GTEST_SKIP() << "python3-ezdxf is not available";
    QString problems;
    EXPECT_EQ(EzdxfAuditErrors(path, &problems), 0) << problems.toStdString();
}

TEST_F(DrawingAuditRoundTrip, DemoProjectStaysRepaired)
{
    if (!QFile::exists(kDemoDrawing))
        GTEST_SKIP() << "no demo project in " << kDemoDrawing.toStdString();
    // The demo drawing replaces the fixture copy that SetUp opened.
    open(kDemoDrawing);
    const host::Evaluation first = audit();
    ASSERT_TRUE(first.ok()) << first.output.toStdString();
    const QString path = saveAndReload();
    QString problems;
    EXPECT_EQ(EzdxfAuditErrors(path, &problems), 0) << problems.toStdString();

    const host::Evaluation second = audit();
    EXPECT_TRUE(second.ok());
    // Printing the first run's output shows which repairs the second run found again.
    EXPECT_EQ(second.output, "\n\n\n" + UtilMessage(51)) << "first run:" << first.output.toStdString();
}

}  // namespace
