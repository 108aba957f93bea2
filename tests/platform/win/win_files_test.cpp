// Files, folders and the wildcard find of the system services.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "platform/win/Files.h"
#include "platform/win/FindFile.h"
#include "platform/win/Folders.h"
#include "platform/win/UsablePath.h"

namespace {

// A failing ASSERT inside this helper returns only from the helper, not from the test. The file
// gets one byte.
void touch(const QString& path)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write("x");
}

// Turns Qt's forward slashes into backslashes, so the tests cover both separator styles.
QString backslashed(const QString& path)
{
    QString windows = path;
    return windows.replace(QLatin1Char('/'), QLatin1Char('\\'));
}

struct MaskCase {
    const char* mask;
    const char* name;
    bool matches;
};

class WildcardMatchTest : public ::testing::TestWithParam<MaskCase> {};

// The cases show the matching rules. It ignores case, accented letters included. "?" takes exactly
// one character. "*.*" matches a name with no dot. A mask must cover the whole name, so "exact"
// does not match "exactly".
TEST_P(WildcardMatchTest, FollowsWindowsRules)
{
    const MaskCase& c = GetParam();
    EXPECT_EQ(win::WildcardMatch(QString::fromUtf8(c.mask), QString::fromUtf8(c.name)), c.matches)
        << c.mask << " vs " << c.name;
}

INSTANTIATE_TEST_SUITE_P(Masks, WildcardMatchTest, ::testing::Values(
    MaskCase{"*.dwg", "PAGE1.DWG", true},
    MaskCase{"*.dwg", "page1.dwg.bak", false},
    MaskCase{"page?.dwg", "page12.dwg", false},
    MaskCase{"page??.dwg", "page12.dwg", true},
    MaskCase{"a*b*c", "aXbYbZc", true},
    MaskCase{"a*b*c", "aXbYbZ", false},
    MaskCase{"*", "", true},
    MaskCase{"*.*", "README", true},
    MaskCase{"read*.*", "README", true},
    MaskCase{"*.txt", "README", false},
    MaskCase{"ÉTÉ.txt", "été.TXT", true},
    MaskCase{"exact", "exact", true},
    MaskCase{"exact", "exactly", false}));

// Each test starts from a fresh temporary folder holding four files and a folder named folder.dwg.
class FindFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        touch(dir.filePath("a.dwg"));
        touch(dir.filePath("B.DWG"));
        touch(dir.filePath("notes.txt"));
        touch(dir.filePath("locked.dwg"));
        // Dropping the write permissions is what the tests below expect isReadOnly to report and
        // DeleteFile to refuse.
        QFile::setPermissions(dir.filePath("locked.dwg"), QFileDevice::ReadOwner | QFileDevice::ReadGroup);
        ASSERT_TRUE(QDir(dir.path()).mkdir("folder.dwg"));
    }

    // Walks the finder as found() for the first entry, then next(), reading data() for the current
    // one. Entries are keyed by name, so a repeated name keeps only its last data.
    QMap<QString, win::FindData> find(const QString& mask)
    {
        QMap<QString, win::FindData> entries;
        win::FindFile finder(mask);
        for (bool more = finder.found(); more; more = finder.next())
            entries.insert(finder.data().name, finder.data());
        return entries;
    }

    QTemporaryDir dir;
};

TEST_F(FindFileTest, EnumeratesMatchesWithTheirAttributes)
{
    // A mixed-case mask with backslashes matches all four .dwg names, including the folder, and
    // leaves out notes.txt.
    const auto entries = find(backslashed(dir.path()) + "\\*.DwG");
    EXPECT_EQ(QSet<QString>(entries.keyBegin(), entries.keyEnd()),
              (QSet<QString>{"a.dwg", "B.DWG", "locked.dwg", "folder.dwg"}));
    EXPECT_TRUE(entries["folder.dwg"].isDirectory());
    EXPECT_FALSE(entries["a.dwg"].isDirectory());
    EXPECT_TRUE(entries["locked.dwg"].isReadOnly());
    EXPECT_FALSE(entries["a.dwg"].isReadOnly());
}

// A link to a folder is a folder that is also a link, so that walks can leave it.
TEST_F(FindFileTest, SymbolicLinksAreMarked)
{
    // here.dwg links to the temporary folder itself and also.dwg links to the file a.dwg.
    ASSERT_TRUE(QFile::link(dir.path(), dir.filePath("here.dwg")));
    ASSERT_TRUE(QFile::link(dir.filePath("a.dwg"), dir.filePath("also.dwg")));
    const auto entries = find(dir.path() + "/*.dwg");
    EXPECT_TRUE(entries["here.dwg"].isDirectory());
    EXPECT_TRUE(entries["here.dwg"].isLink());
    EXPECT_TRUE(entries["also.dwg"].isLink());
    EXPECT_FALSE(entries["also.dwg"].isDirectory());
    EXPECT_FALSE(entries["folder.dwg"].isLink());
    EXPECT_FALSE(entries["a.dwg"].isLink());
}

TEST_F(FindFileTest, StarListsDotEntriesToo)
{
    const auto entries = find(dir.path() + "/*");
    EXPECT_TRUE(entries.contains("."));
    EXPECT_TRUE(entries.contains(".."));
    EXPECT_TRUE(entries["."].isDirectory());
    // Seven entries: the five from SetUp plus "." and "..".
    EXPECT_EQ(entries.size(), 7);
}

TEST_F(FindFileTest, NothingFoundForMissingFolderOrNoMatch)
{
    EXPECT_FALSE(win::FindFile(dir.path() + "/missing/*").found());
    EXPECT_FALSE(win::FindFile(dir.path() + "/*.xyz").found());
    win::FindFile empty(dir.path() + "/*.xyz");
    // next() on a finder that found nothing also reports nothing.
    EXPECT_FALSE(empty.next());
}

TEST_F(FindFileTest, FileOperationsReportTheirOutcome)
{
    const QString root = backslashed(dir.path());
    EXPECT_TRUE(win::FileExists(root + "\\a.dwg"));
    EXPECT_FALSE(win::FileExists(root + "\\folder.dwg"));
    EXPECT_TRUE(win::DirectoryExists(root + "\\folder.dwg"));

    // Creating fails when the folder already exists or its parent is missing. Removing fails once
    // the folder is gone.
    EXPECT_TRUE(win::CreateDirectory(root + "\\new"));
    EXPECT_FALSE(win::CreateDirectory(root + "\\new"));
    EXPECT_FALSE(win::CreateDirectory(root + "\\missing\\new"));
    EXPECT_TRUE(win::RemoveDirectory(root + "\\new"));
    EXPECT_FALSE(win::RemoveDirectory(root + "\\new"));

    // MoveFile does not replace an existing target.
    EXPECT_FALSE(win::MoveFile(root + "\\a.dwg", root + "\\B.DWG"));   // target exists
    EXPECT_TRUE(win::MoveFile(root + "\\a.dwg", root + "\\c.dwg"));
    EXPECT_FALSE(win::FileExists(root + "\\a.dwg"));
    EXPECT_TRUE(win::FileExists(root + "\\c.dwg"));

    EXPECT_TRUE(win::IsReadOnly(root + "\\locked.dwg"));
    EXPECT_FALSE(win::DeleteFile(root + "\\locked.dwg"));
    EXPECT_TRUE(win::FileExists(root + "\\locked.dwg"));
    // DeleteFile refuses a folder, and it refuses a file that is already deleted.
    EXPECT_FALSE(win::DeleteFile(root + "\\folder.dwg"));
    EXPECT_TRUE(win::DeleteFile(root + "\\c.dwg"));
    EXPECT_FALSE(win::DeleteFile(root + "\\c.dwg"));
}

// What the system would be given for such a path is another file (a.dwg for
// "a.dwg\0x", "a.dwg" + a lone surrogate): every call refuses it.
TEST_F(FindFileTest, PathsHoldingNulOrLoneSurrogatesReachNoFile)
{
    const QString root = dir.path();
    const QString file = root + "/a.dwg";
    const QString folder = root + "/folder.dwg";
    // The suffixes are a NUL, a lone high surrogate, a lone low surrogate, and a low/high pair in
    // reverse order.
    const QString suffixes[] = {QString(QChar(0)) + "x", QString(QChar(0xD800)), QString(QChar(0xDC00)),
                                QString(QChar(0xDC00)) + QChar(0xD800)};
    for (const QString& suffix : suffixes) {
        // Failure messages show the first suffix character in hex, such as "d800".
        const std::string shown = QString::number(suffix.at(0).unicode(), 16).toStdString();
        EXPECT_FALSE(win::IsUsablePath(file + suffix)) << shown;
        EXPECT_FALSE(win::FileExists(file + suffix)) << shown;
        EXPECT_FALSE(win::DirectoryExists(folder + suffix)) << shown;
        EXPECT_FALSE(win::DeleteFile(file + suffix)) << shown;
        EXPECT_FALSE(win::MoveFile(file + suffix, root + "/moved.dwg")) << shown;
        EXPECT_FALSE(win::MoveFile(file, root + "/moved.dwg" + suffix)) << shown;
        EXPECT_FALSE(win::RemoveDirectory(folder + suffix)) << shown;
        EXPECT_FALSE(win::CreateDirectory(root + "/made" + suffix)) << shown;
        EXPECT_FALSE(win::MoveToRecycleBin(file + suffix)) << shown;
        EXPECT_FALSE(win::FindFile(root + "/*" + suffix).found()) << shown;
    }
    // Checks that none of the calls changed the real a.dwg or folder.dwg, and that none created
    // "made".
    EXPECT_TRUE(QFileInfo::exists(file));
    EXPECT_TRUE(QFileInfo(folder).isDir());
    EXPECT_FALSE(QFileInfo::exists(root + "/made"));
    // The four UTF-8 bytes become a valid surrogate pair in the QString, which is usable.
    EXPECT_TRUE(win::IsUsablePath(root + "/" + QString::fromUtf8("\xF0\x9F\x98\x80")));   // a pair is a character
}

TEST(FoldersTest, FolderQueriesFollowTheEnvironment)
{
    const QByteArray savedTmp = qgetenv("TMPDIR");
    const QByteArray savedData = qgetenv("PROGRAMDATA");
    qputenv("TMPDIR", "/var/tmp/vx/");
    qputenv("PROGRAMDATA", "/srv/data");
    // The trailing slash of TMPDIR is dropped.
    EXPECT_EQ(win::TempFolder(), "/var/tmp/vx");
    EXPECT_EQ(win::CommonAppDataFolder(), "/srv/data");
    qunsetenv("TMPDIR");
    qunsetenv("PROGRAMDATA");
    // With TMPDIR unset, /tmp is used.
    EXPECT_EQ(win::TempFolder(), "/tmp");
    EXPECT_FALSE(win::CommonAppDataFolder().isEmpty());
    qputenv("TMPDIR", savedTmp);
    qputenv("PROGRAMDATA", savedData);
    // A variable that was unset reads back as empty and is removed again, not left set to an empty
    // value.
    if (savedTmp.isEmpty())
        qunsetenv("TMPDIR");
    if (savedData.isEmpty())
        qunsetenv("PROGRAMDATA");

    // Backslashes become slashes, and the drive prefix is kept.
    EXPECT_EQ(win::ToNativePath("C:\\a\\b/c"), "C:/a/b/c");
    EXPECT_TRUE(QFileInfo(win::HostProgramFolder()).isDir());
}

}  // namespace
