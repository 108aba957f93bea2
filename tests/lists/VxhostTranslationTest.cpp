// From vxhost with the module: the translation table out and back in, and the
// special copy, with the dialogs answered on the command line.
#include "platform/oda/OdDbAttributeDefinition.h"
#include "platform/oda/OdDbBlockTableRecord.h"
#include "platform/oda/OdDbDatabase.h"
#include "platform/oda/OdDbText.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Each test gets a temporary folder used as PROGRAMDATA, holding a copy of the demo settings under
// OE and an empty "blocks" folder for drawings.
class VxhostTranslation : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_root.isValid());
        // The demo settings, copied: the module rewrites the file it uses.
        ASSERT_TRUE(QDir(m_root.path()).mkpath(QStringLiteral("OE")));
        ASSERT_TRUE(QDir(m_root.path()).mkpath(QStringLiteral("blocks")));
        ASSERT_TRUE(QFile::copy(QStringLiteral(VX_BIN_DIR "/settings/OE/OEREG2022SP0.xml"),
                                m_root.filePath(QStringLiteral("OE/OEREG2022SP0.xml"))));
    }

    // Runs vxhost with the answers and arguments; its standard output.
    QString vxhost(const QStringList& answers, const QStringList& arguments)
    {
        // Arguments go in this order: the module, then one "--answer" pair per answer in dialog
        // order, then the caller's own arguments.
        QStringList all{QStringLiteral("--module"), QStringLiteral(VX_MODULE)};
        for (const QString& answer : answers)
            all << QStringLiteral("--answer") << answer;
        all << arguments;
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // PROGRAMDATA makes the module read the copied settings, and the offscreen platform lets
        // the host run without a display.
        environment.insert(QStringLiteral("PROGRAMDATA"), m_root.path());
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        process.setProcessEnvironment(environment);
        process.start(QStringLiteral(VXHOST), all);
        // These are EXPECT, not ASSERT, because gtest's ASSERT macros need a function returning
        // void; the output is returned either way.
        EXPECT_TRUE(process.waitForFinished(60000));
        const QString output = QString::fromUtf8(process.readAllStandardOutput());
        EXPECT_EQ(process.exitCode(), 0) << output.toStdString();
        return output;
    }

    QString path(const QString& name) const { return m_root.filePath(name); }

    QTemporaryDir m_root;
};

TEST_F(VxhostTranslation, PromptsGoOutToATableAndComeBackTranslated)
{
    const QString drawing = path(QStringLiteral("blocks/K-REL.dwg"));
    {
        auto database = OdDbDatabase::createEmpty();
        // Both definitions share the tag "T", so only their prompts tell them apart. Model space
        // is opened for write again for each one.
        for (const char* prompt : {"Tensão", "Corrente"}) {
            auto definition = OdDbAttributeDefinition::createObject();
            definition->setTag(QStringLiteral("T"));
            definition->setPrompt(QString::fromUtf8(prompt));
            database->getModelSpaceId().openObjectAs<OdDbBlockTableRecord>(OdDb::kForWrite)->appendOdDbEntity(definition);
        }
        odWriteDrawing(*database, drawing, QStringLiteral("AC1015"));
    }
    const QString table = path(QStringLiteral("table.csv"));
    vxhost({path(QStringLiteral("blocks")), table}, {QStringLiteral("-e"), QStringLiteral("(vxtraduzexp)")});
    QFile csv(table);
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
    // The exported table holds each prompt twice, in single-byte encoding, as the in-process tests
    // also expect.
    EXPECT_EQ(csv.readAll(), QByteArray("ORIGINAL;TRADUZIDO\nTens\xe3o;Tens\xe3o\nCorrente;Corrente\n"));
    csv.close();

    // Truncate replaces the exported table with the translated one, rather than writing over its
    // start.
    ASSERT_TRUE(csv.open(QIODevice::WriteOnly | QIODevice::Truncate));
    csv.write("ORIGINAL;TRADUZIDO\nTens\xe3o;Voltage\nCorrente;Current\n");
    csv.close();
    vxhost({path(QStringLiteral("blocks")), table}, {QStringLiteral("-e"), QStringLiteral("(vxtraduzimp)")});

    const auto database = odReadDrawing(drawing);
    EXPECT_EQ(database->originalFileVersion(), QStringLiteral("AC1015"));
    QStringList prompts;
    auto modelSpace = database->getModelSpaceId().openObjectAs<OdDbBlockTableRecord>();
    // openObjectAs is used without a check because this model space holds only the two definitions
    // written above.
    for (const OdDbObjectId& id : modelSpace->entityIds())
        prompts << id.openObjectAs<OdDbAttributeDefinition>()->prompt();
    EXPECT_EQ(prompts, (QStringList{QStringLiteral("Voltage"), QStringLiteral("Current")}));
}

TEST_F(VxhostTranslation, SpecialCopyOfTheTitleBlockLeavesItsValuesAsPlainTexts)
{
    const QString copy = path(QStringLiteral("copied.dxf"));
    // Handle 93: the cover page's title block, whose visible attributes hold values.
    const QString output = vxhost({QStringLiteral("93"), QStringLiteral("1000,0")},
                                  {QStringLiteral(VX_SOURCE_DIR "/data/demo/demo_limpo.dxf"), QStringLiteral("-e"),
                                   QStringLiteral("(vxCopiarEspecial)"), QStringLiteral("-e"),
                                   QStringLiteral("(command \"_SAVEAS\" \"%1\")").arg(copy)});
    EXPECT_TRUE(output.contains(QStringLiteral("objects copied"))) << output.toStdString();

    const auto database = odReadDrawing(copy);
    QStringList placed;
    auto modelSpace = database->getModelSpaceId().openObjectAs<OdDbBlockTableRecord>();
    for (const OdDbObjectId& id : modelSpace->entityIds()) {
        const auto text = id.tryOpenObjectAs<OdDbText>();
        // Only entities whose DXF name is TEXT count, not other entities that also open as
        // OdDbText. Each copied text must carry no extended data.
        if (text && text->dxfName() == QLatin1String("TEXT") && text->position().x >= 1000) {
            placed << text->textString();
            EXPECT_TRUE(text->xDataApps().isEmpty());
        }
    }
    placed.sort();
    EXPECT_EQ(placed, (QStringList{QStringLiteral("CAPA"), QStringLiteral("Projeto demonstracao")}));
}

}  // namespace
