// The file-system functions as the add-in's scripts call them, on a temporary folder.
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "platform/host/HostKernel.h"
#include "src/module/Handlers.h"
#include "tests/module/HandlerFixture.h"

namespace {

// Pairs a script function name with its handler. These are registered without recordingStatus, so
// these tests check only the value and output.
struct Named {
    const char16_t* name;
    FunctionHandler handler;
};
// SetUp registers every entry of this table.
constexpr Named kFunctions[] = {
    {u"util_findfile_mask", vxfn::util_findfile_mask}, {u"util_find_dir", vxfn::util_find_dir},
    {u"util_mkdir", vxfn::util_mkdir},                 {u"util_rmdir", vxfn::util_rmdir},
    {u"util_unlink", vxfn::util_unlink},               {u"util_rename", vxfn::util_rename},
};

// The texts of a printed list such as ("a" "b"), as a set.
QSet<QString> textsOf(const QString& printed)
{
    // A set, so the checks do not depend on the order in which the directory is listed. Each
    // capture runs up to the next quote, which is enough for the names used here.
    QSet<QString> texts;
    const QRegularExpression quoted(QStringLiteral("\"([^\"]*)\""));
    for (auto it = quoted.globalMatch(printed); it.hasNext();)
        texts.insert(it.next().captured(1));
    return texts;
}

// Doubles each backslash so the script reader gets the text back unchanged; for example, C:\a is
// written as "C:\\a".
QString lispText(const QString& text)
{
    QString escaped = text;
    escaped.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    return QLatin1Char('"') + escaped + QLatin1Char('"');
}

class FileUtilitiesTest : public HandlerFixture {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_folder.isValid());
        HandlerFixture::SetUp();
        for (const Named& function : kFunctions)
            host::DefineFunction(function.name, function.handler);
    }

    // Joins a name onto the temporary folder, with forward slashes.
    QString path(const QString& name) const { return m_folder.filePath(name); }
    // The same path as the scripts write it, with backslashes.
    QString windowsPath(const QString& name) const { return path(name).replace(QLatin1Char('/'), QLatin1Char('\\')); }

    // Writes one byte, so the file exists and is not empty.
    void touch(const QString& name) const
    {
        QFile file(path(name));
        // As in any gtest helper, a failed ASSERT here ends only this helper, not the test.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << name.toStdString();
        file.write("x");
    }
    // mkpath also makes any missing parents.
    void makeFolder(const QString& name) const { ASSERT_TRUE(QDir().mkpath(path(name))); }

    // Sends every argument as a script string. Cases that need numbers, nil or lists build their
    // text and use host::Evaluate directly.
    static host::Evaluation call(const QString& function, const QStringList& arguments)
    {
        QStringList texts;
        for (const QString& argument : arguments)
            texts << lispText(argument);
        return host::Evaluate(QStringLiteral("(%1 %2)").arg(function, texts.join(QLatin1Char(' '))));
    }

    QTemporaryDir m_folder;
};

TEST_F(FileUtilitiesTest, InvalidArgumentsPrintTheFunctionsMessageAndGiveNil)
{
    struct Case {
        const char* function;
        const char* arguments;
    };
    // Each function is tried without arguments and with a wrong type. util_rename is also tried
    // with one argument and with a non-string in either place.
    const Case cases[] = {
        {"util_findfile_mask", ""}, {"util_findfile_mask", "12"},     {"util_find_dir", ""},
        {"util_find_dir", "'(\"a\")"}, {"util_mkdir", ""},           {"util_mkdir", "nil"},
        {"util_rmdir", ""},         {"util_rmdir", "1.5"},            {"util_unlink", ""},
        {"util_unlink", "3"},       {"util_rename", ""},              {"util_rename", "\"a\""},
        {"util_rename", "\"a\" 2"}, {"util_rename", "1 \"b\""},
    };
    for (const Case& c : cases) {
        const QString function = QString::fromUtf8(c.function);
        const host::Evaluation result = host::Evaluate(QStringLiteral("(%1 %2)").arg(function, QString::fromUtf8(c.arguments)));
        // A bad call gives nil and exactly one error line naming the function.
        EXPECT_EQ(result.value, "nil") << c.function << " " << c.arguments;
        EXPECT_EQ(result.output, QStringLiteral("*Error*: Invalid Arguments for ") + function + QLatin1Char('\n'))
            << c.function << " " << c.arguments;
    }
}

TEST_F(FileUtilitiesTest, FindFileMaskListsMatchingFilesWithoutFolders)
{
    touch("a.dwg");
    touch("B.DWG");
    touch("c.txt");
    touch("a.dwg.bak");
    // Folders whose names fit the mask, such as sub.dwg, must still be left out.
    makeFolder("sub.dwg");
    makeFolder("only");

    const host::Evaluation found = call("util_findfile_mask", {windowsPath("*.dwg")});
    // Matching ignores case, so B.DWG fits *.dwg, and a.dwg.bak does not fit. Names come back
    // without their folder.
    EXPECT_EQ(textsOf(found.value), (QSet<QString>{"a.dwg", "B.DWG"})) << found.value.toStdString();
    EXPECT_EQ(found.output, "");

    // "?.*" takes any one-letter stem, and "*" runs across further dots, so a.dwg.bak fits too.
    EXPECT_EQ(textsOf(call("util_findfile_mask", {path("?.*")}).value), 
              (QSet<QString>{"a.dwg", "B.DWG", "c.txt", "a.dwg.bak"}));
    // Matches only folders, matches nothing, or a folder that does not exist: nil.
    EXPECT_EQ(call("util_findfile_mask", {path("onl*")}).value, "nil");
    EXPECT_EQ(call("util_findfile_mask", {path("*.xyz")}).value, "nil");
    EXPECT_EQ(call("util_findfile_mask", {path("missing/*")}).value, "nil");
}

TEST_F(FileUtilitiesTest, FindDirListsEverySubFolderWithDotEntries)
{
    makeFolder("one");
    makeFolder("Two");
    makeFolder("ação");
    makeFolder(QString::fromUtf8("日本"));
    touch("file.txt");

    const host::Evaluation listed = call("util_find_dir", {windowsPath("")});
    // Names pass the ANSI code page: what it cannot hold comes back as "?".
    EXPECT_EQ(textsOf(listed.value), (QSet<QString>{".", "..", "one", "Two", "ação", "??"})) << listed.value.toStdString();
    EXPECT_EQ(listed.output, "");

    // A missing folder prints its own message, while util_findfile_mask gives a plain nil.
    const host::Evaluation missing = call("util_find_dir", {path("missing")});
    EXPECT_EQ(missing.value, "nil");
    EXPECT_EQ(missing.output, "*Error*: Invalid Directory for util_find_dir\n");
}

TEST_F(FileUtilitiesTest, MkdirTellsWhetherTheFolderWasCreated)
{
    EXPECT_EQ(call("util_mkdir", {windowsPath("new")}).value, "T");
    EXPECT_TRUE(QFileInfo(path("new")).isDir());
    // T only when the folder is made here; an existing folder gives nil.
    EXPECT_EQ(call("util_mkdir", {path("new")}).value, "nil");          // exists already
    // Parents are not created, so nothing appears under "no".
    EXPECT_EQ(call("util_mkdir", {path("no/such/parent")}).value, "nil");
    EXPECT_FALSE(QFileInfo::exists(path("no")));
}

TEST_F(FileUtilitiesTest, RemovalsAndMovesAnswerTWhateverTheOutcome)
{
    makeFolder("empty");
    makeFolder("full");
    touch("full/keep.txt");
    touch("gone.txt");
    touch("from.txt");
    touch("taken.txt");

    EXPECT_EQ(call("util_rmdir", {windowsPath("empty")}).value, "T");
    EXPECT_FALSE(QFileInfo::exists(path("empty")));
    // A non-empty folder is kept, yet the answer is still T.
    EXPECT_EQ(call("util_rmdir", {path("full")}).value, "T");        // not empty: stays
    EXPECT_TRUE(QFileInfo::exists(path("full/keep.txt")));
    EXPECT_EQ(call("util_rmdir", {path("missing")}).value, "T");

    EXPECT_EQ(call("util_unlink", {windowsPath("gone.txt")}).value, "T");
    EXPECT_FALSE(QFileInfo::exists(path("gone.txt")));
    // Removing a file that is already gone is also T.
    EXPECT_EQ(call("util_unlink", {path("gone.txt")}).value, "T");
    EXPECT_EQ(call("util_unlink", {path("full")}).value, "T");       // a folder is not deleted
    EXPECT_TRUE(QFileInfo(path("full")).isDir());

    // With backslash paths, the file moves into another folder.
    EXPECT_EQ(call("util_rename", {windowsPath("from.txt"), windowsPath("full\\moved.txt")}).value, "T");
    EXPECT_FALSE(QFileInfo::exists(path("from.txt")));
    EXPECT_TRUE(QFileInfo::exists(path("full/moved.txt")));
    // The target exists, so the source stays where it is.
    EXPECT_EQ(call("util_rename", {path("full/moved.txt"), path("taken.txt")}).value, "T");  // target exists: kept
    EXPECT_TRUE(QFileInfo::exists(path("full/moved.txt")));
    // A missing source gives T and creates nothing.
    EXPECT_EQ(call("util_rename", {path("nothing.txt"), path("other.txt")}).value, "T");
    EXPECT_FALSE(QFileInfo::exists(path("other.txt")));
}

}  // namespace

namespace {

// A path with a NUL or a lone surrogate names another file once the system gets it
// (cut at the NUL, the surrogate dropped): refused, and the file it would reach stays.
TEST_F(FileUtilitiesTest, PathsHoldingNulOrLoneSurrogatesAreRefused)
{
    struct Case {
        const char* function;
        const char* arguments;   // %1: the folder with a "/" after it
        const char* survivor;    // what the cut path would have reached; stays
    };
    // chr 0 is NUL, chr 55296 is a high surrogate and chr 56320 a low one. A low surrogate
    // followed by a high one is still two lone halves.
    const Case cases[] = {
        {"util_unlink", "(strcat \"%1keep.txt\" (chr 0) \".bak\")", "keep.txt"},
        {"util_unlink", "(strcat \"%1keep.txt\" (chr 55296))", "keep.txt"},
        {"util_unlink", "(strcat \"%1keep.txt\" (chr 56320))", "keep.txt"},
        {"util_unlink", "(strcat \"%1keep.txt\" (chr 56320) (chr 55296))", "keep.txt"},
        {"util_rename", "(strcat \"%1keep.txt\" (chr 0) \"x\") \"%1moved.txt\"", "keep.txt"},
        {"util_rename", "\"%1keep.txt\" (strcat \"%1moved.txt\" (chr 55296))", "keep.txt"},
        {"util_rmdir", "(strcat \"%1folder\" (chr 0) \"x\")", "folder"},
        {"util_rmdir", "(strcat \"%1folder\" (chr 56320))", "folder"},
        {"util_mkdir", "(strcat \"%1made\" (chr 0) \"x\")", nullptr},
        {"util_mkdir", "(strcat \"%1made\" (chr 55296))", nullptr},
        {"util_findfile_mask", "(strcat \"%1*\" (chr 0))", nullptr},
        {"util_find_dir", "(strcat \"%1\" (chr 55296))", nullptr},
    };
    touch("keep.txt");
    makeFolder("folder");
    // The folder path with a "/" after it, which replaces every %1 in the case text.
    const QString folder = path(QString()) + QLatin1Char('/');
    for (const Case& c : cases) {
        const QString function = QString::fromUtf8(c.function);
        const QString arguments = QString::fromUtf8(c.arguments).arg(folder);
        const host::Evaluation result = host::Evaluate(QStringLiteral("(%1 %2)").arg(function, arguments));
        EXPECT_EQ(result.value, "nil") << c.function << " " << c.arguments;
        EXPECT_EQ(result.output, QStringLiteral("*Error*: Invalid Arguments for ") + function + QLatin1Char('\n'))
            << c.function << " " << c.arguments;
        // Only the removal and rename cases have a file that a shortened path would reach.
        if (c.survivor) {
            EXPECT_TRUE(QFileInfo::exists(path(QString::fromUtf8(c.survivor)))) << c.function << " " << c.arguments;
        }
        // Checked after every case, so a refused call never leaves a moved or a made entry behind.
        EXPECT_FALSE(QFileInfo::exists(path("moved.txt"))) << c.function << " " << c.arguments;
        EXPECT_FALSE(QFileInfo::exists(path("made"))) << c.function << " " << c.arguments;
    }
    // A surrogate pair is an ordinary character of a name.
    const QString pair = QStringLiteral("(strcat \"%1pair\" (chr 55357) (chr 56832))").arg(folder);
    EXPECT_EQ(host::Evaluate(QStringLiteral("(util_mkdir %1)").arg(pair)).value, "T");
    EXPECT_TRUE(QFileInfo(path(QStringLiteral("pair") + QString::fromUtf8("\xF0\x9F\x98\x80"))).isDir());
}

}  // namespace
