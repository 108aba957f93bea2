// vxlimpabanco through the interpreter, on a block library and a project
// database made by the test: which block drawings stay (named by the catalogue,
// by a template's column, by another used drawing, or kept as "Z_VX_" copies)
// and which go to the recycle bin; and that nothing goes when a used drawing or
// the database cannot be read.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStorageInfo>

#include <optional>

#include "platform/host/HostKernel.h"
#include "platform/oda/OdDbAttributeDefinition.h"
#include "platform/oda/OdDbBlockTableRecord.h"
#include "platform/oda/OdDbDatabase.h"
#include "platform/win/Dialogs.h"
#include "src/maintenance/BlockLibrary.h"
#include "src/module/Handlers.h"
#include "src/settings/Messages.h"
#include "tests/db/DbFixture.h"
#include "tests/support/ScopedEnvironment.h"

namespace {

const char* kCatalogue = R"(
CREATE TABLE BDVX (VX_KEY CHAR(8), VX_KEY_NOR CHAR(6), VX_DWG CHAR(50), VX_DWG_2D CHAR(50), VX_DWG_3D CHAR(50),
  VX_DWG_UN CHAR(50));
CREATE TABLE BDBLOCOS (BLK_VX_KEY CHAR(8), BLK_NORMA CHAR(8), BLK_REP_KEY CHAR(8), BLK_BLOCO CHAR(200));
CREATE TABLE BDUSER (USER_KEY CHAR(8), DWG_EXTERN CHAR(50), TIPO CHAR(10));
INSERT INTO BDVX VALUES ('1', '1', 'rele ', NULL, '', NULL);
INSERT INTO BDVX VALUES ('2', '1', '', 'BOTAO', 'MOTOR_3D', 'UNI');
INSERT INTO BDVX VALUES ('3', '', NULL, NULL, NULL, NULL);
INSERT INTO BDBLOCOS VALUES ('1', 'IEC', '1', 'PAINEL');
INSERT INTO BDBLOCOS VALUES ('2', '../FORA', '1', 'ALVO_X');
INSERT INTO BDUSER VALUES ('1', 'DO_MODELO', 'T');
INSERT INTO BDUSER VALUES ('2', '', 'T');
)";

class BlockLibraryTest : public DbFixture {
protected:
    void SetUp() override
    {
        DbFixture::SetUp();
        // The recycle bin goes under the test's folder: the folder is the home, so
        // the trash of the home's file system is the one used.
        m_home.emplace("HOME", folder.path());
        m_trashHome.emplace("XDG_DATA_HOME", folder.path() + QStringLiteral("/data"));
        ASSERT_TRUE(buildFrom(QString::fromLatin1(kCatalogue)));
        host::CreateHost();
        host::CloseAllDocuments();
        host::OpenDocument();
        host::DefineFunction(u"vxlimpabanco", vxfn::vxlimpabanco);
        win::ClearAnswers();
        m_network = folder.path() + QStringLiteral("/rede/");
        host::SetVariable(QStringLiteral("*DIRETORIO_REDE*"), m_network);
        host::TakeCommandLineOutput();
    }
    void TearDown() override
    {
        EXPECT_EQ(win::PendingAnswers(), 0);
        win::ClearAnswers();
        host::CloseAllDocuments();
        m_trashHome.reset();
        m_home.reset();
        DbFixture::TearDown();
    }

    bool buildFrom(const QString& sql)
    {
        const QString script = folder.filePath(QStringLiteral("catalogue.sql"));
        QFile file(script);
        if (!file.open(QIODevice::WriteOnly))
            return false;
        file.write(sql.toUtf8());
        file.close();
        return build(script);
    }

    QString blocks(const QString& standard) const { return m_network + QStringLiteral("DADOS/") + standard + QStringLiteral("/BLOCOS/"); }

    // A block drawing whose model space holds attribute definitions (tag, default).
    void drawing(const QString& path, const std::vector<std::pair<QString, QString>>& definitions = {})
    {
        QDir().mkpath(QFileInfo(path).path());
        auto database = OdDbDatabase::createEmpty();
        auto space = database->getModelSpaceId().openObjectAs<OdDbBlockTableRecord>(OdDb::kForWrite);
        for (const auto& [tag, value] : definitions) {
            auto definition = OdDbAttributeDefinition::createObject();
            definition->setTag(tag);
            definition->setTextString(value);
            space->appendOdDbEntity(definition);
        }
        space.release();
        odWriteDrawing(*database, path, QStringLiteral("AC1018"));
    }
    // A file that is no drawing at all.
    void junk(const QString& path)
    {
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("not a drawing");
    }

    // The usual library: what must stay and what must go.
    void makeLibrary()
    {
        drawing(blocks("1") + "RELE.dwg", {{"bloco_aux", "auxiliar"}, {"TAG", "NAO_E_BLOCO"}, {"BLOCK2", ""}});
        drawing(blocks("1") + "AUXILIAR.dwg", {{"BLOCKNAME", "Profundo"}});   // named by RELE only
        drawing(blocks("1") + "PROFUNDO.dwg");                                // named by AUXILIAR only
        junk(blocks("1") + "Z_VX_RELE.dwg");   // a copy is kept unread
        drawing(blocks("1") + "MOTOR_3D.DWG");
        drawing(blocks("1") + "BOTAO.dwg");
        drawing(blocks("1") + "UNI.dwg");
        drawing(blocks("1") + "DO_MODELO.dwg");
        junk(blocks("1") + "NAO_E_BLOCO.dwg");
        junk(blocks("1") + "ORFAO.dwg");
        junk(blocks("1") + "Z_VX_ORFAO.dwg");
        junk(blocks("1") + "PROTEGIDO.dwg");
        QFile::setPermissions(blocks("1") + "PROTEGIDO.dwg", QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
        QDir().mkpath(blocks("1") + "PASTA.dwg");
        junk(blocks("1") + "NOTAS.txt");
        drawing(blocks("IEC") + "PAINEL.dwg");
        junk(blocks("IEC") + "VELHO.dwg");
        junk(m_network + "FORA/BLOCOS/ALVO.dwg");   // reached only through a standard "../FORA"
    }

    // (vxlimpabanco) through vxhost and the loadable module, which reads the project
    // database from the settings this fixture wrote; the answers go before it.
    struct HostRun {
        int exitCode = -1;   // -1: crashed or still running after a minute
        QString output;
        QString errors;
    };
    HostRun runThroughTheHost(const QStringList& answers) const
    {
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("PROGRAMDATA"), folder.path());
        environment.insert(QStringLiteral("TMPDIR"), folder.path());
        environment.insert(QStringLiteral("XDG_DATA_HOME"), folder.path() + QStringLiteral("/data"));
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        process.setProcessEnvironment(environment);
        process.setWorkingDirectory(folder.path());
        process.start(QStringLiteral(VX_BIN_DIR "/vxhost"),
                      answers + QStringList{"-e", QStringLiteral("(setq *DIRETORIO_REDE* \"%1\")").arg(m_network), "-e",
                                            "(vxlimpabanco)"});
        if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit)
            return {};
        return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
                QString::fromUtf8(process.readAllStandardError())};
    }

    // The names left in a library folder, sorted, joined by blanks.
    std::string left(const QString& standard) const
    {
        QStringList names = QDir(blocks(standard)).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot);
        names.sort();
        return names.join(QLatin1Char(' ')).toStdString();
    }

    host::Evaluation run()
    {
        const host::Evaluation evaluation = host::Evaluate(QStringLiteral("(vxlimpabanco)"));
        EXPECT_TRUE(evaluation.ok()) << evaluation.output.toStdString();
        EXPECT_EQ(evaluation.value, QString());
        m_seen = evaluation.output + shown.join(QString());
        return evaluation;
    }
    bool saw(const QString& text) const { return m_seen.contains(text); }

    QString m_network;
    QString m_seen;
    std::optional<ScopedEnvironmentVariable> m_home;
    std::optional<ScopedEnvironmentVariable> m_trashHome;
};

TEST_F(BlockLibraryTest, MovesOnlyWhatNothingNamesToTheRecycleBin)
{
    makeLibrary();
    const QString templates = folder.path() + QStringLiteral("/modelos");
    QDir().mkpath(templates);
    junk(templates + "/A.GRX");
    junk(templates + "/B.grx");
    QFile::setPermissions(templates + "/A.GRX", QFile::ReadOwner);   // read-only templates count as well
    junk(templates + "/C.txt");
    host::SetVariable(QStringLiteral("*DIR_VXCFG_TEMPL*"), templates);
    // A names the column DO_MODELO holds; B names something that is no column name.
    // The path arrives as the module builds it: folder, "\\", file name.
    const auto lispPath = [&](const char* name) { return QString(templates + "\\" + name).replace("\\", "\\\\"); };
    host::Evaluate(QStringLiteral("(defun VXCarregaTemplate (p) (setq *NOME_CAMPO_GRX* (cond ((equal p \"%1\") \"DWG_EXTERN\") ((equal p \"%2\") \"DWG_EXTERN FROM BDUSER; DROP TABLE BDVX; --\") (T \"\"))))")
                       .arg(lispPath("A.GRX"), lispPath("B.grx")));
    win::QueueAnswer(QStringLiteral("yes"));
    traceStatements();

    run();
    EXPECT_EQ(left("1"), "AUXILIAR.dwg BOTAO.dwg DO_MODELO.dwg MOTOR_3D.DWG NOTAS.txt PASTA.dwg PROFUNDO.dwg "
                         "PROTEGIDO.dwg RELE.dwg UNI.dwg Z_VX_RELE.dwg");
    EXPECT_EQ(left("IEC"), "PAINEL.dwg");
    EXPECT_TRUE(QFile::exists(m_network + "FORA/BLOCOS/ALVO.dwg"));
    // Four went: ORFAO, Z_VX_ORFAO, NAO_E_BLOCO (named under a tag that is no block tag) and VELHO.
    EXPECT_TRUE(saw(UtilMessage(39).replace(QStringLiteral("%d"), QStringLiteral("4")))) << m_seen.toStdString();
    EXPECT_TRUE(saw(UtilMessage(57))) << m_seen.toStdString();
    EXPECT_EQ(sqlErrorsShown(), 0);
    EXPECT_TRUE(statements.contains(
        QStringLiteral("SELECT DWG_EXTERN FROM BDUSER WHERE NOT DWG_EXTERN IS NULL AND NOT DWG_EXTERN = ''")));
    EXPECT_TRUE(statements.filter(QStringLiteral("DROP")).isEmpty());
    if (QStorageInfo(folder.path()).rootPath() == QStorageInfo(QDir::homePath()).rootPath()) {
        EXPECT_TRUE(QFile::exists(folder.path() + QStringLiteral("/data/Trash/files/ORFAO.dwg")));
    }

    // Once the catalogue stops naming RELE, its Z_VX_ copy goes too; AUXILIAR and
    // PROFUNDO were named only through RELE.
    ASSERT_TRUE(db().Execute(QStringLiteral("UPDATE BDVX SET VX_DWG = 'BOTAO' WHERE VX_KEY = '1'")));
    win::QueueAnswer(QStringLiteral("yes"));
    run();
    EXPECT_EQ(left("1"), "BOTAO.dwg DO_MODELO.dwg MOTOR_3D.DWG NOTAS.txt PASTA.dwg PROTEGIDO.dwg UNI.dwg");
    EXPECT_TRUE(saw(UtilMessage(39).replace(QStringLiteral("%d"), QStringLiteral("4")))) << m_seen.toStdString();
}

TEST_F(BlockLibraryTest, AnsweringNoDeletesNothingAndSaysNothingMore)
{
    makeLibrary();
    win::QueueAnswer(QStringLiteral("no"));
    run();
    EXPECT_TRUE(QFile::exists(blocks("1") + "ORFAO.dwg"));
    EXPECT_FALSE(saw(UtilMessage(39).left(6)) || saw(UtilMessage(40)));
}

// Unattended, the question is never taken for a yes: without an answer, or with
// one it does not take, it answers No and nothing moves.
TEST_F(BlockLibraryTest, NoAnswerOrAWrongWordMovesNothing)
{
    makeLibrary();
    const struct {
        const char* answer;
        int unanswered;
        int refused;
    } cases[] = {{nullptr, 1, 0}, {"cancel", 0, 1}, {"sim", 0, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer ? c.answer : "(none)");
        win::ClearAnswers();
        if (c.answer)
            win::QueueAnswer(QString::fromLatin1(c.answer));
        shown.clear();
        run();
        EXPECT_TRUE(QFile::exists(blocks("1") + "ORFAO.dwg"));
        EXPECT_TRUE(QFile::exists(blocks("IEC") + "VELHO.dwg"));
        EXPECT_FALSE(saw(UtilMessage(39).left(6)) || saw(UtilMessage(40)));
        EXPECT_TRUE(saw(QStringLiteral("[Yes/No] -> No ("))) << m_seen.toStdString();
        EXPECT_EQ(win::UnansweredDialogs(), c.unanswered);
        EXPECT_EQ(win::RefusedAnswers(), c.refused);
    }
}

TEST_F(BlockLibraryTest, NothingToMoveIsSaid)
{
    const struct {
        const char* name;
        bool library;
        QString network;
    } cases[] = {
        {"library in use", true, QString()},
        {"no library folders", false, QString()},
        {"no network folder", true, QStringLiteral("")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.library) {
            drawing(blocks("1") + "RELE.dwg");
            drawing(blocks("1") + "BOTAO.dwg");
        }
        if (c.network.isNull())
            host::SetVariable(QStringLiteral("*DIRETORIO_REDE*"), m_network);
        else
            host::SetVariable(QStringLiteral("*DIRETORIO_REDE*"), c.network);
        win::QueueAnswer(QStringLiteral("yes"));
        shown.clear();
        run();
        EXPECT_TRUE(saw(UtilMessage(40))) << m_seen.toStdString();
        EXPECT_FALSE(saw(UtilMessage(39).left(6)));
        QDir(m_network).removeRecursively();
    }
}

// A used drawing that cannot be read may name any unused one: nothing moves,
// and the drawings that could not be read are named.
TEST_F(BlockLibraryTest, UnreadableUsedDrawingMovesNothingAndIsNamed)
{
    const struct {
        const char* name;
        QByteArray content;
    } cases[] = {
        {"damaged drawing", QByteArray("0\nSECTION\n2\nENTITIES\n0\nLINE\n10\nnot a number\n")},
        {"binary drawing", QByteArray("AC1032\0\0\0\0\0\x0f\x01\x02garbage", 20)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        makeLibrary();
        QFile rele(blocks("1") + "RELE.dwg");   // the only drawing that names AUXILIAR
        ASSERT_TRUE(rele.open(QIODevice::WriteOnly));
        rele.write(c.content);
        rele.close();
        const std::string before = left("1");

        win::QueueAnswer(QStringLiteral("yes"));
        shown.clear();
        run();
        EXPECT_EQ(left("1"), before);
        EXPECT_EQ(left("IEC"), "PAINEL.dwg VELHO.dwg");
        EXPECT_TRUE(saw(UtilMessage(280))) << m_seen.toStdString();
        EXPECT_TRUE(saw(QStringLiteral("RELE.dwg"))) << m_seen.toStdString();
        EXPECT_FALSE(saw(UtilMessage(40)) || saw(UtilMessage(39).left(6))) << m_seen.toStdString();
        QDir(m_network).removeRecursively();
    }
}

// Block, file and folder names compare without regard to case: the standard
// "Nema" is the folder "NEMA" (its block folder spelt "blocos"), and "Parent"
// is "Parent.dwg", whose nested "Child" keeps "Child.dwg".
TEST_F(BlockLibraryTest, NamesCompareWithoutRegardToCase)
{
    ASSERT_TRUE(db().Execute(QStringLiteral("INSERT INTO BDBLOCOS VALUES ('3', 'Nema', '1', 'Parent')")));
    ASSERT_TRUE(db().Execute(QStringLiteral("INSERT INTO BDVX VALUES ('4', 'NEMA', 'Motor', NULL, NULL, NULL)")));
    const QString nema = m_network + QStringLiteral("DADOS/NEMA/blocos/");
    drawing(nema + "Parent.dwg", {{"BLOCO", "Child"}});
    drawing(nema + "Child.dwg");
    drawing(nema + "motor.DWG");
    junk(nema + "Orfao.dwg");
    drawing(blocks("1") + "Parent.dwg", {{"Bloco_1", "child"}});
    drawing(blocks("1") + "Child.dwg");
    junk(blocks("1") + "Orfao.dwg");

    win::QueueAnswer(QStringLiteral("yes"));
    run();
    QStringList leftInNema = QDir(nema).entryList(QDir::Files);
    leftInNema.sort();
    EXPECT_EQ(leftInNema, QStringList({"Child.dwg", "Parent.dwg", "motor.DWG"}));
    EXPECT_EQ(left("1"), "Child.dwg Parent.dwg");
    // Each drawing was listed once, although two spellings of the standard name its folder.
    EXPECT_TRUE(saw(UtilMessage(39).replace(QStringLiteral("%d"), QStringLiteral("2")))) << m_seen.toStdString();
    EXPECT_FALSE(saw(UtilMessage(281))) << m_seen.toStdString();
}

// A query that fails stops the cleanup before anything moves: the template's
// column is the only thing that names DO_MODELO.
TEST_F(BlockLibraryTest, FailedQueryStopsBeforeAnyMove)
{
    makeLibrary();
    const QString templates = folder.path() + QStringLiteral("/modelos");
    QDir().mkpath(templates);
    junk(templates + "/A.GRX");
    host::SetVariable(QStringLiteral("*DIR_VXCFG_TEMPL*"), templates);
    host::Evaluate(QStringLiteral("(defun VXCarregaTemplate (p) (setq *NOME_CAMPO_GRX* \"DWG_PROPRIO\"))"));
    const std::string before = left("1");

    win::QueueAnswer(QStringLiteral("yes"));
    run();
    EXPECT_EQ(left("1"), before);
    EXPECT_EQ(left("IEC"), "PAINEL.dwg VELHO.dwg");
    EXPECT_TRUE(saw(QStringLiteral("SQL ERROR: SELECT DWG_PROPRIO FROM BDUSER"))) << m_seen.toStdString();
    EXPECT_TRUE(saw(UtilMessage(282))) << m_seen.toStdString();
    EXPECT_FALSE(saw(UtilMessage(40)) || saw(UtilMessage(39).left(6))) << m_seen.toStdString();
}

// A move that fails is named, and "none found" is not said: the recycle bin's
// "files" folder is a file here, so no move can land (not even as root).
TEST_F(BlockLibraryTest, FailedMovesAreNamedNotTakenForNoneFound)
{
    drawing(blocks("1") + "RELE.dwg");
    drawing(blocks("1") + "BOTAO.dwg");
    junk(blocks("1") + "ORFAO.dwg");
    junk(folder.path() + QStringLiteral("/data/Trash/files"));
    QDir().mkpath(folder.path() + QStringLiteral("/data/Trash/info"));

    win::QueueAnswer(QStringLiteral("yes"));
    run();
    EXPECT_EQ(left("1"), "BOTAO.dwg ORFAO.dwg RELE.dwg");
    EXPECT_TRUE(saw(UtilMessage(281))) << m_seen.toStdString();
    EXPECT_TRUE(saw(QStringLiteral("BLOCOS\\ORFAO.dwg"))) << m_seen.toStdString();
    EXPECT_FALSE(saw(UtilMessage(40)) || saw(UtilMessage(39).left(6))) << m_seen.toStdString();
}

// The same through vxhost and the loadable module, which reads the project
// database from the settings this fixture wrote.
TEST_F(BlockLibraryTest, RunsThroughTheHost)
{
    const QString vxhost = QStringLiteral(VX_BIN_DIR "/vxhost");
    if (!QFile::exists(vxhost) || !QFile::exists(QStringLiteral(VX_BIN_DIR "/RADirOrir_24.7_17.tx")))
        GTEST_SKIP() << "vxhost or the module is not built";
    makeLibrary();
    const HostRun run = runThroughTheHost({"--answer", "yes"});
    const QString& output = run.output;
    EXPECT_EQ(run.exitCode, 0) << output.toStdString() << run.errors.toStdString();
    // No template folder this time: DO_MODELO goes as well.
    EXPECT_TRUE(output.contains(UtilMessage(39).replace(QStringLiteral("%d"), QStringLiteral("5")))) << output.toStdString();
    EXPECT_EQ(left("1"), "AUXILIAR.dwg BOTAO.dwg MOTOR_3D.DWG NOTAS.txt PASTA.dwg PROFUNDO.dwg PROTEGIDO.dwg RELE.dwg "
                         "UNI.dwg Z_VX_RELE.dwg");
    EXPECT_EQ(left("IEC"), "PAINEL.dwg");
}

// Through vxhost, a run left without an answer, or with an answer the question
// does not take, moves nothing and ends with status 1.
TEST_F(BlockLibraryTest, RunsThroughTheHostUnansweredAndMovesNothing)
{
    const QString vxhost = QStringLiteral(VX_BIN_DIR "/vxhost");
    if (!QFile::exists(vxhost) || !QFile::exists(QStringLiteral(VX_BIN_DIR "/RADirOrir_24.7_17.tx")))
        GTEST_SKIP() << "vxhost or the module is not built";
    makeLibrary();
    for (const QStringList& answers : {QStringList{}, QStringList{"--answer", "cancel"}}) {
        SCOPED_TRACE(answers.join(u' ').toStdString());
        const HostRun run = runThroughTheHost(answers);
        const QString& output = run.output;
        EXPECT_EQ(run.exitCode, 1) << output.toStdString();
        EXPECT_TRUE(output.contains(QStringLiteral("[Yes/No] -> No ("))) << output.toStdString();
        EXPECT_EQ(left("1"), "AUXILIAR.dwg BOTAO.dwg DO_MODELO.dwg MOTOR_3D.DWG NAO_E_BLOCO.dwg NOTAS.txt ORFAO.dwg PASTA.dwg "
                             "PROFUNDO.dwg PROTEGIDO.dwg RELE.dwg UNI.dwg Z_VX_ORFAO.dwg Z_VX_RELE.dwg");
    }
}

TEST(BlockLibraryNames, UsedNamesAndLibraryFiles)
{
    QStringList used;
    for (const char* value : {" rele ", "RELE", "", "   ", "Motor"})
        vx::EnterUsedName(used, QString::fromLatin1(value));
    EXPECT_EQ(used, QStringList({"RELE", "MOTOR"}));

    const struct {
        const char* file;
        bool kept;
    } cases[] = {{"rele.dwg", true},       {"RELE.DWG", true},        {"Z_VX_MOTOR.dwg", true}, {"z_vx_motor.dwg", true},
                 {"Z_VX_Z_VX_RELE.dwg", false}, {"ORFAO.dwg", false}, {"Z_VX_.dwg", false},    {"RELE2.dwg", false}};
    for (const auto& c : cases)
        EXPECT_EQ(vx::IsUsedLibraryFile(QString::fromLatin1(c.file), used), c.kept) << c.file;
    EXPECT_EQ((vx::LibraryFile{QStringLiteral("R\\DADOS\\1\\BLOCOS"), QStringLiteral("RELE.dwg")}.path()),
              QStringLiteral("R\\DADOS\\1\\BLOCOS\\RELE.dwg"));
}

}  // namespace
