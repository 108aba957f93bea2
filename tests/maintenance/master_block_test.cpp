// The master-block functions through the interpreter: which blocks repeat the
// master, what an export changes and counts, the question on loading and its
// standing answer, and the import from the pages.
#include <gtest/gtest.h>

#include <QProcess>
#include <QTemporaryDir>

#include "platform/host/HostKernel.h"
#include "platform/oda/OdDbAttribute.h"
#include "platform/oda/OdDbAttributeDefinition.h"
#include "platform/oda/OdDbBlockReference.h"
#include "platform/oda/OdDbBlockTableRecord.h"
#include "platform/oda/OdDbDatabase.h"
#include "platform/oda/OdDbLayerTableRecord.h"
#include "platform/win/Dialogs.h"
#include "src/maintenance/MasterBlock.h"
#include "src/model/DrawingAccess.h"
#include "src/module/Handlers.h"
#include "src/settings/Messages.h"
#include "tests/support/EzdxfAudit.h"

namespace {

// One attribute to attach to a placed reference; invisible becomes the attribute's invisibility
// flag.
struct Attribute {
    QString tag, value;
    bool invisible = false;
};

// Separator between tag and value in an applied item, as in "CLIENTE" + kFF + "ACME".
const QString kFF(QChar(u'\f'));

class MasterBlockTest : public ::testing::Test {
protected:
    // Each test gets a fresh host and an empty document. The six layers give the prefixes 1, 2 and
    // CAPA. The resbuf count is taken last, so TearDown can tell whether a call left a chain
    // allocated.
    void SetUp() override
    {
        ASSERT_TRUE(m_settings.isValid());
        qputenv("PROGRAMDATA", m_settings.path().toUtf8());   // no settings: English texts
        host::CreateHost();
        host::CloseAllDocuments();
        // Drops answers queued by an earlier test, so each dialog here receives only this test's
        // answers.
        win::ClearAnswers();
        m_document = host::OpenDocument();
        host::DefineFunction(u"vxBlkMestreExportar", vxfn::vxBlkMestreExportar);
        host::DefineFunction(u"vxBlkMestreImportar", vxfn::vxBlkMestreImportar);
        host::DefineFunction(u"vxBlkMestreVerificaCarga", vxfn::vxBlkMestreVerificaCarga);
        for (const char* layer : {"1$ESQ", "1$SELO", "2$SELO", " CAPA $SELO", "$$", "SEM_PAGINA"})
            addLayer(QString::fromLatin1(layer));
        host::TakeCommandLineOutput();
        m_liveNodes = resbufLiveCount();
    }
    // Fails the test if any resbuf chain is still alive, or if a queued dialog answer was never
    // used. A leftover answer means a question the test expected was not asked.
    void TearDown() override
    {
        EXPECT_EQ(resbufLiveCount(), m_liveNodes) << "a chain was not released";
        EXPECT_EQ(win::PendingAnswers(), 0) << "an answer was not asked for";
        win::ClearAnswers();
        host::CloseAllDocuments();
    }

    OdDbDatabase& db() { return *m_document->database(); }

    void addLayer(const QString& name)
    {
        auto layers = db().getLayerTableId().openObjectAs<OdDbLayerTable>(OdDb::kForWrite);
        auto record = OdDbLayerTableRecord::createObject();
        record->setName(name);
        layers->add(record);
    }

    // Returns the block record of that name, creating an empty one the first time, so several
    // references to one name share a single definition.
    OdDbObjectId block(const QString& name)
    {
        auto blocks = db().getBlockTableId().openObjectAs<OdDbBlockTable>(OdDb::kForWrite);
        if (blocks->has(name))
            return blocks->getAt(name);
        auto record = OdDbBlockTableRecord::createObject();
        record->setName(name);
        return blocks->add(record);
    }

    // Appends a reference to the named block in model space, without setting its layer here, then
    // attaches the attributes in the given order. The tests read them back by position through
    // attributeIds() and values().
    OdDbObjectId place(const QString& blockName, const std::vector<Attribute>& attributes)
    {
        auto reference = OdDbBlockReference::createObject();
        reference->setBlockTableRecord(block(blockName));
        const OdDbObjectId id =
            db().getModelSpaceId().openObjectAs<OdDbBlockTableRecord>(OdDb::kForWrite)->appendOdDbEntity(reference);
        auto placed = id.openObjectAs<OdDbBlockReference>(OdDb::kForWrite);
        for (const Attribute& a : attributes) {
            auto attribute = OdDbAttribute::createObject();
            attribute->setTag(a.tag);
            attribute->setTextString(a.value);
            attribute->setInvisible(a.invisible);
            placed->appendAttribute(attribute);
        }
        return id;
    }

    // The master: CLIENTE "ACME", PROJETO "P-1" (invisible); applied values as given.
    OdDbObjectId placeMaster(const QStringList& applied = {})
    {
        auto definition = OdDbAttributeDefinition::createObject();
        definition->setTag(QStringLiteral("CLIENTE"));
        definition->setPrompt(QStringLiteral("Cliente do projeto"));
        block(vx::kMasterBlockName).openObjectAs<OdDbBlockTableRecord>(OdDb::kForWrite)->appendOdDbEntity(definition);
        definition.release();
        const OdDbObjectId id = place(vx::kMasterBlockName, {{"CLIENTE", "ACME"}, {"PROJETO", "P-1", true}});
        if (!applied.isEmpty())
            setTexts(id, QStringLiteral("RUR_VX_MESTRE_ATTS"), applied);
        return id;
    }

    // Registers the application, then replaces the object's xdata with a 1001 group naming it
    // followed by one 1000 group per text.
    void setTexts(const OdDbObjectId& id, const QString& application, const QStringList& texts)
    {
        vx::EnsureRegApp(application, db());
        OdDbTypedValues items{{1001, application}};
        for (const QString& text : texts)
            items.push_back({1000, text});
        id.openObject(OdDb::kForWrite)->setXData(items);
    }

    // Returns the strings of the application's xdata, skipping item 0 (the 1001 name). An object
    // with no such xdata gives an empty list, because the loop never runs.
    QStringList texts(const OdDbObjectId& id, const QString& application)
    {
        QStringList found;
        const OdDbTypedValues items = id.openObject()->xData(application);
        for (size_t i = 1; i < items.size(); ++i)
            found << items[i].string();
        return found;
    }

    // "TAG=value" of every attribute of the reference.
    QStringList values(const OdDbObjectId& reference)
    {
        QStringList found;
        for (const OdDbObjectId& id : reference.openObjectAs<OdDbBlockReference>()->attributeIds()) {
            const auto attribute = id.openObjectAs<OdDbAttribute>();
            found << attribute->tag() + QLatin1Char('=') + attribute->textString();
        }
        return found;
    }

    // Evaluates expression, expects no Lisp error, and keeps the printed output for questionShown.
    // The result is returned as printed text, empty when there is no value.
    QString call(const QString& expression)
    {
        const host::Evaluation evaluation = host::Evaluate(expression);
        EXPECT_TRUE(evaluation.ok()) << evaluation.output.toStdString();
        m_output = evaluation.output;
        return evaluation.value;
    }
    // True when the output holds the dialog marker followed by message 157, the question the load
    // check asks.
    bool questionShown() const { return m_output.contains(QStringLiteral("[dialog] ") + UtilMessage(157)); }

    QTemporaryDir m_settings;
    CFxDocument* m_document = nullptr;
    long m_liveNodes = 0;
    QString m_output;
};

// Each prefix contributes six names in the order SELO_, IDENTIFY_, IDENTIFY_..._C, IDENTIFY_..._I,
// CAPA_..._C, INDICE_..._I. BLK_CTR_CAPA is added once at the end, even when there are no
// prefixes.
TEST(MasterBlockNames, TargetsFollowThePagePrefixes)
{
    EXPECT_EQ(vx::MasterTargetNames({"1", "CAPA"}),
              QStringList({"SELO_1", "IDENTIFY_1", "IDENTIFY_1_C", "IDENTIFY_1_I", "CAPA_1_C", "INDICE_1_I", "SELO_CAPA",
                           "IDENTIFY_CAPA", "IDENTIFY_CAPA_C", "IDENTIFY_CAPA_I", "CAPA_CAPA_C", "INDICE_CAPA_I",
                           "BLK_CTR_CAPA"}));
    EXPECT_EQ(vx::MasterTargetNames({}), QStringList({"BLK_CTR_CAPA"}));
}

// The item is split at form feeds: the first piece is the tag and the second, trimmed, is the
// value, so " ACME " becomes ACME and a lone tag gets an empty value. Two form feeds with nothing
// after still give the tag, while a third piece with text, as in CLIENTE FF FF ACME, gives neither
// tag nor value.
TEST(MasterBlockNames, AppliedItemsSplitAtTheFormFeed)
{
    const struct {
        QString item, tag, value;
    } cases[] = {
        {"CLIENTE" + kFF + " ACME ", "CLIENTE", "ACME"},
        {"CLIENTE" + kFF, "CLIENTE", ""},
        {"CLIENTE", "CLIENTE", ""},
        {"CLIENTE" + kFF + kFF, "CLIENTE", ""},              // the blank put between gives an empty value
        {"CLIENTE" + kFF + kFF + "ACME", "", ""},            // three pieces: no tag
        {"A" + kFF + "B" + kFF + "C", "", ""},
        {"", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.item.toStdString());
        const auto [tag, value] = vx::ParseAppliedItem(c.item);
        EXPECT_EQ(tag, c.tag);
        EXPECT_EQ(value, c.value);
    }
}

// The padded layer " CAPA $SELO" yields CAPA, so a prefix is trimmed before it is used.
TEST_F(MasterBlockTest, PrefixesComeFromPageLayersOnce)
{
    // "0" and "SEM_PAGINA" hold no "$"; "$$" gives an empty prefix; 1$ESQ and 1$SELO one page.
    EXPECT_EQ(vx::LayerPrefixes(db()), QStringList({"1", "2", "CAPA"}));
}

// Tags match exactly, so the lowercase cliente keeps OLD. SELO_9 is not a target because no layer
// yields the prefix 9. The cover's CLIENTE already equals ACME with the same visibility, so it is
// neither changed nor counted.
TEST_F(MasterBlockTest, ExportCopiesTheMasterValuesByExactTag)
{
    const OdDbObjectId master = placeMaster();
    const OdDbObjectId title = place("SELO_1", {{"CLIENTE", "OLD"}, {"cliente", "OLD"}, {"PROJETO", "P-1"}});
    const OdDbObjectId cover = place("CAPA_CAPA_C", {{"CLIENTE", "ACME"}, {"PROJETO", "X", true}});
    const OdDbObjectId control = place("BLK_CTR_CAPA", {{"PROJETO", ""}});
    const OdDbObjectId stranger = place("SELO_9", {{"CLIENTE", "OLD"}});   // no layer 9$...

    // CLIENTE of the title block; PROJETO of the title block (visibility differs),
    // of the cover and of the control block.
    EXPECT_EQ(call("(vxBlkMestreExportar)"), QStringLiteral("4"));
    EXPECT_EQ(values(title), QStringList({"CLIENTE=ACME", "cliente=OLD", "PROJETO=P-1"}));
    EXPECT_EQ(values(cover), QStringList({"CLIENTE=ACME", "PROJETO=P-1"}));
    EXPECT_EQ(values(control), QStringList({"PROJETO=P-1"}));
    EXPECT_EQ(values(stranger), QStringList({"CLIENTE=OLD"}));
    // Only the text is copied; the title's PROJETO stays visible although the master's is
    // invisible.
    EXPECT_TRUE(title.openObjectAs<OdDbBlockReference>()->attributeIds()[2].openObjectAs<OdDbAttribute>()->isVisible());
    // The values just applied are stored on the master as TAG, FF, value items, one per master
    // attribute, in the order of its attributes.
    EXPECT_EQ(texts(master, "RUR_VX_MESTRE_ATTS"), QStringList({"CLIENTE" + kFF + "ACME", "PROJETO" + kFF + "P-1"}));

    // The visibility still differs for the title block and the control block: counted again.
    EXPECT_EQ(call("(vxBlkMestreExportar)"), QStringLiteral("2"));
}

// With no master block every function does nothing: both counts are 0, and the load check gives no
// value even with auto-update on. The xdata application is not even registered.
TEST_F(MasterBlockTest, WithoutMasterNothingIsTouched)
{
    const OdDbObjectId title = place("SELO_1", {{"CLIENTE", "OLD"}});
    host::SetVariable(QStringLiteral("*AUTO_UPDATE_BLOCO_MESTRE*"), true);
    EXPECT_EQ(call("(vxBlkMestreExportar)"), QStringLiteral("0"));
    EXPECT_EQ(call("(vxBlkMestreImportar)"), QStringLiteral("0"));
    EXPECT_EQ(call("(vxBlkMestreVerificaCarga)"), QString());
    EXPECT_EQ(values(title), QStringList({"CLIENTE=OLD"}));
    EXPECT_FALSE(db().getRegAppTableId().openObjectAs<OdDbRegAppTable>()->has(QStringLiteral("RUR_VX_MESTRE_ATTS")));
}

// The records follow the reference's attributes in order. prompt comes from the block's attribute
// definition, and flag carries invisibility.
TEST_F(MasterBlockTest, ReadsTheRecordsWithPromptAndVisibility)
{
    const OdDbObjectId master = placeMaster();
    const vx::MasterRecords records = vx::ReadMasterRecords(*master.openObjectAs<OdDbBlockReference>());
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].tag, QStringLiteral("CLIENTE"));
    EXPECT_EQ(records[0].prompt, QStringLiteral("Cliente do projeto"));
    EXPECT_FALSE(records[0].flag);
    EXPECT_EQ(records[1].text, QStringLiteral("P-1"));
    EXPECT_TRUE(records[1].flag);
    EXPECT_TRUE(records[1].prompt.isEmpty());
}

// The question appears only when the switch is on, applied values exist, they differ from the
// master, and no stored S or N decides it. A stored S updates silently; a stored N skips silently.
// Only a remembered answer is written, as S or N. A stored ? is neither, so the question is asked,
// the answer ok updates, and ? is kept.
TEST_F(MasterBlockTest, LoadCheckAsksOnlyWhenSwitchedOnAndChanged)
{
    const struct {
        const char* name;
        bool autoUpdate;
        QStringList applied;   // RUR_VX_MESTRE_ATTS before
        QString stored;        // RUR_VX_MESTRE_ASK before (empty: none)
        QStringList answers;
        bool asks;
        bool updates;
        QString storedAfter;
    } cases[] = {
        {"switched off", false, {"CLIENTE" + kFF + "OLD"}, "", {}, false, false, ""},
        {"unchanged", true, {"CLIENTE" + kFF + "ACME"}, "", {}, false, false, ""},
        {"no applied values", true, {}, "", {}, false, false, ""},
        {"changed, standing No", true, {"CLIENTE" + kFF + "OLD"}, "N", {}, false, false, "N"},
        {"changed, standing Yes", true, {"CLIENTE" + kFF + "OLD"}, "S", {}, false, true, "S"},
        {"Yes remembered", true, {"CLIENTE" + kFF + "OLD"}, "", {"remember=yes;yes"}, true, true, "S"},
        {"No remembered", true, {"CLIENTE" + kFF + "OLD"}, "", {"remember=yes;no"}, true, false, "N"},
        {"Yes", true, {"CLIENTE" + kFF + "OLD"}, "", {"yes"}, true, true, ""},
        {"No", true, {"CLIENTE" + kFF + "OLD"}, "", {"no"}, true, false, ""},
        {"closed", true, {"CLIENTE" + kFF + "OLD"}, "", {"cancel"}, true, false, ""},
        {"unknown answer kept", true, {"PROJETO" + kFF + "P-1", "CLIENTE" + kFF + "X"}, "?", {"ok"}, true, true, "?"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row starts from a new empty document with only layer 1$SELO, so SELO_1 is the only
        // target. The function is bound again after the open, as SetUp does.
        host::CloseAllDocuments();
        m_document = host::OpenDocument();
        addLayer(QStringLiteral("1$SELO"));
        host::DefineFunction(u"vxBlkMestreVerificaCarga", vxfn::vxBlkMestreVerificaCarga);
        host::SetVariable(QStringLiteral("*AUTO_UPDATE_BLOCO_MESTRE*"), c.autoUpdate);
        const OdDbObjectId master = placeMaster(c.applied);
        if (!c.stored.isEmpty())
            setTexts(master, "RUR_VX_MESTRE_ASK", {c.stored});
        const OdDbObjectId title = place("SELO_1", {{"CLIENTE", "OLD"}});
        for (const QString& answer : c.answers)
            win::QueueAnswer(answer);

        EXPECT_EQ(call("(vxBlkMestreVerificaCarga)"), QString());
        EXPECT_EQ(questionShown(), c.asks) << m_output.toStdString();
        EXPECT_EQ(values(title), QStringList(c.updates ? "CLIENTE=ACME" : "CLIENTE=OLD"));
        const QStringList stored = texts(master, "RUR_VX_MESTRE_ASK");
        EXPECT_EQ(stored.isEmpty() ? QString() : stored.first(), c.storedAfter);
        // Every queued answer must have been used by this row's single check.
        EXPECT_EQ(win::PendingAnswers(), 0);
    }
}

// A remembered Yes stores S and updates the applied list to ACME. Changing the master's CLIENTE to
// NOVA must then reach SELO_1 on the next load without a question.
TEST_F(MasterBlockTest, RememberedYesUpdatesTheNextLoadWithoutAsking)
{
    host::SetVariable(QStringLiteral("*AUTO_UPDATE_BLOCO_MESTRE*"), true);
    const OdDbObjectId master = placeMaster({"CLIENTE" + kFF + "OLD"});
    const OdDbObjectId title = place("SELO_1", {{"CLIENTE", "OLD"}});
    win::QueueAnswer(QStringLiteral("remember=yes;yes"));
    call("(vxBlkMestreVerificaCarga)");
    EXPECT_TRUE(questionShown());
    EXPECT_EQ(texts(master, "RUR_VX_MESTRE_ATTS").first(), "CLIENTE" + kFF + "ACME");

    // The master changes again: the next load updates at once.
    master.openObjectAs<OdDbBlockReference>()->attributeIds()[0].openObjectAs<OdDbAttribute>(OdDb::kForWrite)->setTextString(
        QStringLiteral("NOVA"));
    call("(vxBlkMestreVerificaCarga)");
    EXPECT_FALSE(questionShown());
    EXPECT_EQ(values(title), QStringList({"CLIENTE=NOVA"}));
}

// The import reads SELO_1 and IDENTIFY_2 (layer 2$SELO gives the prefix 2). The CLIENTE values "
// BETA " and "BETA" agree once trimmed, so the master takes BETA and the count is 1. PROJETO has
// P-7 and P-8, so the master keeps P-1, and that attribute gets both values, in page order, in its
// MULTI xdata.
TEST_F(MasterBlockTest, ImportTakesTheValuesThePagesAgreeOn)
{
    const OdDbObjectId master = placeMaster();
    place("SELO_1", {{"CLIENTE", " BETA "}, {"PROJETO", "P-7"}});
    place("IDENTIFY_2", {{"CLIENTE", "BETA"}, {"PROJETO", "P-8"}});
    place("CAPA_1_C", {{"CLIENTE", "GAMA"}});   // not read by the import

    EXPECT_EQ(call("(vxBlkMestreImportar)"), QStringLiteral("1"));
    EXPECT_EQ(values(master), QStringList({"CLIENTE=BETA", "PROJETO=P-1"}));
    const OdDbObjectIdArray attributes = master.openObjectAs<OdDbBlockReference>()->attributeIds();
    // The CLIENTE attribute is marked with its tag under RUR_VX_MESTRE_ATT and has no MULTI list,
    // because its pages agreed.
    EXPECT_EQ(texts(attributes[0], "RUR_VX_MESTRE_ATT"), QStringList({"CLIENTE"}));
    EXPECT_TRUE(texts(attributes[0], "RUR_VX_MESTRE_ATT_MULTI").isEmpty());
    EXPECT_EQ(texts(attributes[1], "RUR_VX_MESTRE_ATT_MULTI"), QStringList({"P-7", "P-8"}));
    EXPECT_EQ(texts(master, "RUR_VX_MESTRE_ATTS"), QStringList({"CLIENTE" + kFF + "BETA", "PROJETO" + kFF + "P-1"}));

    // Once the pages agree, the multiple-values mark goes and the master follows.
    host::Evaluate(QStringLiteral("(vxBlkMestreExportar)"));
    // Returns 0 because the master already holds the values every page now carries.
    EXPECT_EQ(call("(vxBlkMestreImportar)"), QStringLiteral("0"));
    EXPECT_TRUE(texts(attributes[1], "RUR_VX_MESTRE_ATT_MULTI").isEmpty());
}

// Through vxhost and the loadable module: the question on loading, a new
// registered application for the standing answer, the import, and a save after
// which the module leaves and the drawing closes cleanly.
TEST(MasterBlockVxhost, AnswerImportAndSaveThroughTheHost)
{
    const QString vxhost = QStringLiteral(VX_BIN_DIR "/vxhost");
    if (!QFile::exists(vxhost) || !QFile::exists(QStringLiteral(VX_BIN_DIR "/RADirOrir_24.7_17.tx")))
        GTEST_SKIP() << "vxhost or the module is not built";
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath(QStringLiteral("projeto.dxf"));
    {
        auto database = OdDbDatabase::createEmpty();
        auto layers = database->getLayerTableId().openObjectAs<OdDbLayerTable>(OdDb::kForWrite);
        auto layer = OdDbLayerTableRecord::createObject();
        layer->setName(QStringLiteral("1$SELO"));
        layers->add(layer);
        layers.release();
        auto blocks = database->getBlockTableId().openObjectAs<OdDbBlockTable>(OdDb::kForWrite);
        auto space = database->getModelSpaceId().openObjectAs<OdDbBlockTableRecord>(OdDb::kForWrite);
        vx::EnsureRegApp(QStringLiteral("RUR_VX_MESTRE_ATTS"), *database);
        // Both references are built the same way. Only the one named vx::kMasterBlockName gets the
        // applied list, and its OLD differs from the master's ACME, so the load check has a change
        // to ask about.
        for (const auto& [name, value] : {std::pair{"MESTRE_ATRIBUTOS", "ACME"}, std::pair{"SELO_1", "OLD"}}) {
            auto record = OdDbBlockTableRecord::createObject();
            record->setName(QString::fromLatin1(name));
            const OdDbObjectId block = blocks->add(record);
            auto reference = OdDbBlockReference::createObject();
            reference->setBlockTableRecord(block);
            reference->setLayer(QStringLiteral("1$SELO"));
            const OdDbObjectId id = space->appendOdDbEntity(reference);
            auto attribute = OdDbAttribute::createObject();
            attribute->setTag(QStringLiteral("CLIENTE"));
            attribute->setTextString(QString::fromLatin1(value));
            id.openObjectAs<OdDbBlockReference>(OdDb::kForWrite)->appendAttribute(attribute);
            if (QLatin1String(name) == vx::kMasterBlockName)
                id.openObject(OdDb::kForWrite)->setXData({{1001, u"RUR_VX_MESTRE_ATTS"}, {1000, "CLIENTE" + kFF + "OLD"}});
        }
        blocks.release();
        space.release();
        odWriteDrawing(*database, path, QStringLiteral("AC1018"));
    }

    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Settings and temporary files go to the test folder, and Qt runs without a display.
    environment.insert(QStringLiteral("PROGRAMDATA"), folder.path());
    environment.insert(QStringLiteral("TMPDIR"), folder.path());
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    process.setProcessEnvironment(environment);
    // --answer queues remember=yes;no for the dialog. The -e expressions then switch auto-update
    // on, run the load check, print the import count and save the drawing in place, in that order.
    process.start(vxhost, {"--answer", "remember=yes;no", path, "-e", "(setq *AUTO_UPDATE_BLOCO_MESTRE* T)", "-e",
                           "(vxBlkMestreVerificaCarga)", "-e", "(princ (vxBlkMestreImportar))", "-e", "(command \"_QSAVE\")"});
    ASSERT_TRUE(process.waitForFinished(60000));
    const QString output = QString::fromUtf8(process.readAllStandardOutput());
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit) << "vxhost crashed: " << output.toStdString();
    EXPECT_EQ(process.exitCode(), 0) << output.toStdString() << process.readAllStandardError().toStdString();
    // The output must show the queued answer being used, which proves the question was actually
    // asked.
    EXPECT_TRUE(output.contains(QStringLiteral("answer: remember=yes;no"))) << output.toStdString();

    // No remembered: nothing exported; the import took the page's value.
    const std::unique_ptr<OdDbDatabase> saved = odReadDrawing(path);
    const auto space = saved->getModelSpaceId().openObjectAs<OdDbBlockTableRecord>();
    // Exactly the two references survive the save; the master, appended first, is index 0 below.
    ASSERT_EQ(space->entityIds().size(), 2u);
    for (const OdDbObjectId& id : space->entityIds()) {
        const auto reference = id.openObjectAs<OdDbBlockReference>();
        EXPECT_EQ(reference->attributeIds()[0].openObjectAs<OdDbAttribute>()->textString(), QStringLiteral("OLD"));
    }
    const auto master = space->entityIds()[0].openObject();
    // The remembered No is stored as a single N after the application group. The import registered
    // RUR_VX_MESTRE_ATT, and the saved file must keep it.
    const OdDbTypedValues ask = master->xData(QStringLiteral("RUR_VX_MESTRE_ASK"));
    ASSERT_EQ(ask.size(), 2u);
    EXPECT_EQ(ask[1].string(), QStringLiteral("N"));
    EXPECT_TRUE(saved->getRegAppTableId().openObjectAs<OdDbRegAppTable>()->has(QStringLiteral("RUR_VX_MESTRE_ATT")));

    // ezdxf must find no audit errors in the saved file; problems receives its report for the
    // failure message.
    QString problems;
    EXPECT_EQ(EzdxfAuditErrors(path, &problems), 0) << problems.toStdString();
}

}  // namespace
