// The settings file: positional entries, keys without regard to case, typed
// accessors, the scrambled password, and files that are missing or broken.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextCodec>
#include <sys/wait.h>
#include <unistd.h>
#include <gtest/gtest.h>
#include <pugixml.hpp>

#include "src/settings/PasswordScramble.h"
#include "src/settings/Settings.h"

namespace {

// Each test points PROGRAMDATA at a new temporary folder that holds an empty OE subfolder, so the
// settings functions work on path and never on another settings file.
class SettingsStoreTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(root.isValid());
        // Saved so that TearDown can restore the earlier value; an empty saved value is treated as
        // unset.
        savedProgramData = qgetenv("PROGRAMDATA");
        qputenv("PROGRAMDATA", root.path().toUtf8());
        ASSERT_TRUE(QDir(root.path()).mkdir("OE"));
        // This is where SettingsFilePath resolves with the redirected PROGRAMDATA, so the tests
        // arrange state by writing it directly.
        path = root.filePath("OE/OEREG2022SP0.xml");
    }
    void TearDown() override
    {
        if (savedProgramData.isEmpty())
            qunsetenv("PROGRAMDATA");
        else
            qputenv("PROGRAMDATA", savedProgramData);
    }

    void writeFile(const QByteArray& content)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(content);
    }
    // Returns empty bytes when the file cannot be opened, so an absent file and an empty file look
    // alike to callers.
    QByteArray readFile()
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // Wraps the given entries in the root element and the container the reader expects, under a
    // UTF-8 declaration.
    void writeEntries(const QByteArray& entries)
    {
        writeFile("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<OEREG><registros>" + entries + "</registros></OEREG>\n");
    }
    // (name, first attribute, second attribute) of every entry, in order.
    QStringList entries()
    {
        pugi::xml_document document;
        const QByteArray content = readFile();
        EXPECT_TRUE(document.load_buffer(content.constData(), content.size()));
        QStringList list;
        // Walks the children of the root's first child, the container, so entries are compared by
        // attribute position and exact attribute names.
        for (pugi::xml_node entry : document.document_element().first_child().children())
            list << QString::fromUtf8(entry.name()) + "|" + entry.first_attribute().name() + "="
                        + QString::fromUtf8(entry.first_attribute().value()) + "|"
                        + entry.first_attribute().next_attribute().name() + "="
                        + QString::fromUtf8(entry.first_attribute().next_attribute().value());
        return list;
    }

    QTemporaryDir root;
    QByteArray savedProgramData;
    QString path;
};

TEST_F(SettingsStoreTest, FilePathIsUnderTheCommonDataFolder)
{
    // The folder and file name are joined onto PROGRAMDATA with backslashes, exactly as
    // PROGRAMDATA is given.
    EXPECT_EQ(SettingsFilePath(), root.path() + "\\OE\\OEREG2022SP0.xml");
    qputenv("PROGRAMDATA", (root.path() + "/").toUtf8());
    // A trailing slash in PROGRAMDATA is kept, which gives the mixed "/OE\\" join.
    EXPECT_EQ(SettingsFilePath(), root.path() + "/OE\\OEREG2022SP0.xml");
}

// Keys match without regard to case on both sides, while values come back exactly as stored,
// trailing backslash included; an absent key reads as empty.
TEST_F(SettingsStoreTest, KeysMatchWithoutCaseAndValuesKeepTheirs)
{
    writeEntries(R"(<registro key="networkvx" value="C:\Dados\VX\"/><registro key="DBName" value="VxDados.MDB"/>)");
    EXPECT_EQ(GetSetting("NetworkVX"), "C:\\Dados\\VX\\");
    EXPECT_EQ(GetNetworkVX(), "C:\\Dados\\VX\\");
    EXPECT_EQ(GetSetting("dbname"), "VxDados.MDB");
    EXPECT_EQ(GetSetting("Missing"), "");
}

TEST_F(SettingsStoreTest, AttributesAreTakenByPosition)
{
    // The first attribute is taken as the key and the second as the value, whatever their names,
    // so the first entry's key is "MDB".
    writeEntries(R"(<registro value="MDB" key="Database"/><registro key="Database" value="SQLSERVER"/>)");
    EXPECT_EQ(GetSetting("mdb"), "Database");      // the first attribute is the key, whatever its name
    // The Database key matches only the second entry, so GetDatabase reads its value.
    EXPECT_EQ(GetDatabase(), "SQLSERVER");
}

// SetSetting finds a key without regard to case and updates that entry, keeping the key's stored
// spelling; otherwise it appends one entry at the end.
TEST_F(SettingsStoreTest, SettingAnAbsentKeyAppendsOneEntryThenUpdatesIt)
{
    writeEntries(R"(<registro key="Location" value="C:\VX\"/>)");
    SetSetting("DBUser", "joao");
    EXPECT_EQ(entries(), (QStringList{"registro|key=Location|value=C:\\VX\\", "registro|key=DBUser|value=joao"}));
    SetSetting("dbuser", "maria");
    EXPECT_EQ(entries(), (QStringList{"registro|key=Location|value=C:\\VX\\", "registro|key=DBUser|value=maria"}));
    EXPECT_EQ(GetDBUser(), "maria");
    // Only the settings file remains in the folder after the saves, with no other file left beside
    // it.
    EXPECT_EQ(QDir(root.filePath("OE")).entryList(QDir::Files), QStringList{"OEREG2022SP0.xml"});
}

// "true" reads as false while "1" reads as true; numbers are taken from leading text with spaces
// skipped and anything after ignored, so " 2x" gives 2 and "1.5e2deg" gives 150.
TEST_F(SettingsStoreTest, TypedValuesConvertAsStored)
{
    writeEntries(R"(<registro key="UseStartPage" value="true"/><registro key="usarcfgdefault" value="1"/>)"
                 R"(<registro key="IdiomaMenuSel" value=" 2x"/><registro key="angle" value="1.5e2deg"/>)"
                 R"(<registro key="statePComp" value="abc"/><registro key="scale" value="-.25"/>)");
    EXPECT_FALSE(GetUseStartPage());
    EXPECT_TRUE(GetUsarcfgdefault());
    EXPECT_EQ(GetIdiomaMenuSel(), 2);
    EXPECT_EQ(GetIdiomaMenuSelText(), " 2x");
    EXPECT_FLOAT_EQ(GetAngle(), 150.0f);
    // Text with no leading number gives 0, and an absent key gives 0 as well.
    EXPECT_EQ(GetStatePComp(), 0);
    EXPECT_FLOAT_EQ(GetScale(), -0.25f);
    EXPECT_FLOAT_EQ(GetDistance(), 0.0f);

    SetAngle(1.5f);
    SetIdiomaMenuSel(-3);
    SetUseStartPage(true);
    SetPBLBLNFORCEVX(true);
    // Floats are written with six decimals, booleans as "1", and integers in plain decimal with
    // their sign.
    EXPECT_EQ(GetSetting("angle"), "1.500000");
    EXPECT_EQ(GetSetting("IdiomaMenuSel"), "-3");
    EXPECT_EQ(GetSetting("UseStartPage"), "1");
    EXPECT_TRUE(GetPBLBLNFORCEVX());
    // The Clear functions store "0" instead of removing the entry.
    ClearPBLBLNFORCEVX();
    ClearPBLBLNFORCEEMPTY();
    EXPECT_EQ(GetSetting("PBLBLNFORCEVX"), "0");
    EXPECT_EQ(GetSetting("PBLBLNFORCEEMPTY"), "0");
}

// IsAccessDialect compares the Database value case-sensitively and without trimming, so only "MDB"
// exactly counts.
TEST_F(SettingsStoreTest, AccessDialectOnlyForExactlyMDB)
{
    for (const auto& [stored, access] : {std::pair{"MDB", true}, {"mdb", false}, {"MDB ", false}, {"LOCALDB", false}}) {
        writeEntries(QByteArray(R"(<registro key="Database" value=")") + stored + "\"/>");
        EXPECT_EQ(IsAccessDialect(), access) << stored;
    }
    EXPECT_EQ(GetVersionTag(), "RI2022DE0");
}

TEST_F(SettingsStoreTest, PasswordIsStoredScrambledAndReadsBack)
{
    // Leaves an empty container, so SetDBPass has somewhere to append its entry.
    writeEntries("");
    const QString password = QString::fromUtf8("aĀ9");   // one unit beyond the first 256
    SetDBPass(password);
    const QString stored = GetSetting("DBPass");
    // The stored form holds one decimal number followed by "_VX__VX_" for each UTF-16 unit of the
    // password, so three units give exactly three groups.
    EXPECT_TRUE(QRegularExpression(R"(^(\d+_VX__VX_){3}$)").match(stored).hasMatch()) << stored.toStdString();
    EXPECT_FALSE(stored.contains(password));
    EXPECT_EQ(GetDBPass(), password);
    // Scrambling round-trips text that is longer than the key, and unscrambling empty text gives
    // empty text.
    EXPECT_EQ(UnscramblePassword(ScramblePassword("a longer password than the key")), "a longer password than the key");
    EXPECT_EQ(UnscramblePassword(""), "");
}

// Reading an absent file gives empty text, 0 and false, and a set does not create the file.
TEST_F(SettingsStoreTest, AbsentFileReadsEmptyAndIsNeverCreated)
{
    EXPECT_EQ(GetLocation(), "");
    EXPECT_EQ(GetIdiomaMenuSel(), 0);
    EXPECT_FALSE(GetUseStartPage());
    SetLocation("C:\\VX\\");
    EXPECT_FALSE(QFile::exists(path));
}

// Content that fails to parse or has no container reads as empty, and a set never overwrites it;
// the byte comparison shows the file was left untouched.
TEST_F(SettingsStoreTest, BrokenFilesReadEmptyAndAreLeftAlone)
{
    const QByteArray broken[] = {
        "this is not XML",
        "",
        "<OEREG/>",                                    // no container
        "<OEREG><registros>",                          // cut short
        "<OEREG><registros><registro/><registro key=\"Location\"/></registros></OEREG>",
    };
    for (const QByteArray& content : broken) {
        writeFile(content);
        // An entry with no attributes, or with a key but no value, still reads as empty.
        EXPECT_EQ(GetSetting("Location"), "") << content.constData();
        if (content.contains("registro key"))
            continue;   // a well-formed file with a container may take the new entry
        SetSetting("Location", "C:\\VX\\");
        EXPECT_EQ(readFile(), content) << content.constData();
    }
}

// A file without write permission keeps its bytes and its old value after a set.
TEST_F(SettingsStoreTest, ReadOnlyFileIsNotRewritten)
{
    writeEntries(R"(<registro key="Location" value="old"/>)");
    const QByteArray before = readFile();
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther);
    SetLocation("new");
    EXPECT_EQ(readFile(), before);
    EXPECT_EQ(GetSetting("Location"), "old");
}

// The shipped demo settings name their folders relative, so that a moved
// program folder still finds its demo project.
TEST_F(SettingsStoreTest, RelativeFoldersLieInTheHostProgramFolder)
{
    // The folder of the running executable, resolved through /proc/self/exe, against which
    // relative stored folders are resolved.
    const QString program = QFileInfo(QFileInfo("/proc/self/exe").canonicalFilePath()).absolutePath();
    const struct {
        const char* stored;
        QString read;
    } cases[] = {
        {"demo/", program + "/demo/"},
        {"demo\\dados\\", program + "/demo/dados/"},
        {"./", program + "/"},
        {"../shared", QFileInfo(program).path() + "/shared"},
        {"/srv/vx/", "/srv/vx/"},
        {"C:\\VX\\", "C:\\VX\\"},
        {"\\\\server\\vx\\", "\\\\server\\vx\\"},
        {"", ""},
    };
    // Relative values turn backslashes into slashes and have "./" and "../" resolved, while
    // absolute Unix paths, drive paths, server paths and empty values come back unchanged;
    // GetSetting still returns the raw stored text.
    for (const auto& c : cases) {
        writeEntries(QByteArray(R"(<registro key="Location" value=")") + c.stored + R"("/><registro key="NetworkVX" value=")"
                     + c.stored + R"("/>)");
        EXPECT_EQ(GetLocation(), c.read) << c.stored;
        EXPECT_EQ(GetNetworkVX(), c.read) << c.stored;
        EXPECT_EQ(GetSetting("NetworkVX"), c.stored) << "the file keeps what it holds";
    }
}

// The file is written back in the encoding its declaration names while every value
// fits it, else as UTF-8 with the declaration saying so: values survive any number
// of saves either way.
TEST_F(SettingsStoreTest, ValuesSurviveSavesInTheEncodingTheDeclarationNames)
{
    const QString projects = QString::fromUtf8("C:\\Projeções\\");
    const struct {
        const char* name;
        QByteArray declaration;
        const char* codec;           // of the stored value
        QString setValue;            // written by the saves
        QByteArray declarationAfter;
        const char* codecAfter;
    } cases[] = {
        {"latin-1", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>", "ISO-8859-1", QString::fromUtf8("Ação"),
         "encoding=\"ISO-8859-1\"", "ISO-8859-1"},
        {"latin-1, lower case", "<?xml version='1.0' encoding='iso-8859-1'?>", "ISO-8859-1", QStringLiteral("plain"),
         "encoding=\"iso-8859-1\"", "ISO-8859-1"},
        {"windows-1252", "<?xml version=\"1.0\" encoding=\"windows-1252\"?>", "windows-1252", QString::fromUtf8("5 €"),
         "encoding=\"windows-1252\"", "windows-1252"},
        {"latin-1, a value beyond it", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>", "ISO-8859-1",
         QString::fromUtf8("Ωmega 日本"), "encoding=\"UTF-8\"", "UTF-8"},
        {"utf-8", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>", "UTF-8", QString::fromUtf8("Ωmega"),
         "encoding=\"UTF-8\"", "UTF-8"},
        {"no declaration", "", "UTF-8", QString::fromUtf8("Ação"), "", "UTF-8"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTextCodec* codec = QTextCodec::codecForName(c.codec);
        ASSERT_NE(codec, nullptr);
        // The value is encoded with the codec its declaration names, so reading it back correctly
        // requires decoding by that declaration.
        writeFile(c.declaration + "\n<OEREG><registros><registro key=\"NetworkVX\" value=\"" + codec->fromUnicode(projects)
                  + "\"/></registros></OEREG>\n");
        ASSERT_EQ(GetNetworkVX(), projects);
        // Four saves in a row check that every rewrite keeps the untouched value readable, not
        // only the first rewrite.
        for (int save = 0; save < 4; ++save) {
            SetDBName(c.setValue + QString::number(save));
            EXPECT_EQ(GetNetworkVX(), projects) << "after save " << save;
            EXPECT_EQ(GetDBName(), c.setValue + QString::number(save)) << "after save " << save;
        }
        const QByteArray content = readFile();
        // While every value fits, the declaration keeps its original spelling and case; the value
        // beyond Latin-1 switches the file to UTF-8 and its declaration with it.
        EXPECT_TRUE(content.contains(c.declarationAfter)) << content.constData();
        // The untouched NetworkVX value must appear in the bytes of the final encoding.
        EXPECT_TRUE(content.contains(QTextCodec::codecForName(c.codecAfter)->fromUnicode(projects))) << content.constData();
    }
}

// A shared settings file: the folder takes no new file, the file may be written.
// The rewrite goes to the file itself instead of being dropped.
TEST_F(SettingsStoreTest, AFileInAFolderThatTakesNoNewFileIsRewrittenInPlace)
{
    writeEntries(R"(<registro key="DBName" value="old.mdb"/>)");
    const QString folder = root.filePath("OE");
    const auto everyone = [](QFileDevice::Permissions write) {
        return QFileDevice::ReadOwner | QFileDevice::ExeOwner | QFileDevice::ReadGroup | QFileDevice::ExeGroup
             | QFileDevice::ReadOther | QFileDevice::ExeOther | write;
    };
    // The root folder stays writable by its owner, while OE loses all write permission and the
    // file gains write permission for everyone, so no new file can be created beside it but the
    // file itself can change.
    ASSERT_TRUE(QFile::setPermissions(root.path(), everyone(QFileDevice::WriteOwner)));
    ASSERT_TRUE(QFile::setPermissions(folder, everyone({})));
    ASSERT_TRUE(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
                                                | QFileDevice::WriteGroup | QFileDevice::ReadOther | QFileDevice::WriteOther));
    // Root ignores folder permissions, so the save runs in a forked child that switches to an
    // unprivileged group and user first; setgid has to come before setuid, because once the user
    // is no longer root the group cannot be changed.
    if (geteuid() == 0) {
        // Root creates files in any folder: the save runs as an ordinary user.
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            if (setgid(65534) != 0 || setuid(65534) != 0)
                _exit(2);
            SetDBName("new.mdb");
            // _exit ends the child without running the test framework's exit handlers or flushing
            // buffers inherited from the parent.
            _exit(0);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status));
        ASSERT_EQ(WEXITSTATUS(status), 0) << "the child could not become an ordinary user";
    } else {
        SetDBName("new.mdb");
    }
    // Write permission is restored so that QTemporaryDir can delete the folder's contents
    // afterwards.
    QFile::setPermissions(folder, everyone(QFileDevice::WriteOwner));
    EXPECT_EQ(GetDBName(), "new.mdb");
    // Only the settings file is present afterwards and it holds the new name, so the rewrite went
    // into the file itself.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files), QStringList{"OEREG2022SP0.xml"});
}

}  // namespace
