// The diagnostic log: its line format, appending, and silence on failure.
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <unistd.h>

#include "src/module/Log.h"

namespace {

// Fixture that points TMPDIR at a fresh temporary folder, so the log under test is written there
// and not to the user's own temporary folder. TearDown puts the previous TMPDIR back.
class LogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(tmp.isValid());
        // The earlier value is kept so TearDown can restore it; an empty value counts as unset
        // there and is removed instead.
        savedTmp = qgetenv("TMPDIR");
        qputenv("TMPDIR", tmp.path().toUtf8());
        // This is where every test expects the log to be; LineFormat checks LogFilePath against
        // the same folder.
        path = tmp.filePath("LogFile.txt");
    }
    void TearDown() override
    {
        if (savedTmp.isEmpty())
            qunsetenv("TMPDIR");
        else
            qputenv("TMPDIR", savedTmp);
    }
    QByteArray content()
    {
        QFile file(path);
        // A missing or unreadable file reads as empty, so the comparisons fail on the content
        // rather than aborting the test.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QTemporaryDir tmp;
    QByteArray savedTmp;
    QString path;
};

TEST_F(LogTest, LineFormat)
{
    const QDateTime when(QDate(2024, 3, 4), QTime(9, 5, 3));
    // Day comes before month and the year has two digits. The message is copied as given, so
    // backslashes and printf-like markers come out unchanged.
    EXPECT_EQ(FormatLogLine(when, 812, "Connected to C:\\x%s"), "04/03/24 09:05:03 - PID812 - Connected to C:\\x%s");
    EXPECT_EQ(FormatLogLine(QDateTime(QDate(1999, 12, 31), QTime(23, 59, 59)), 1, ""), "31/12/99 23:59:59 - PID1 - ");
    // The expected path joins the folder with a backslash, even though TMPDIR here is a
    // forward-slash path.
    EXPECT_EQ(LogFilePath(), tmp.path() + "\\LogFile.txt");
}

TEST_F(LogTest, AppendsOneLinePerCallAndKeepsWhatWasThere)
{
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("earlier line\n");
    }
    WriteLog("first");
    WriteLog(QString::fromUtf8("segunda ação"));
    const QList<QByteArray> lines = content().split('\n');
    ASSERT_EQ(lines.size(), 4);   // three lines and the empty piece after the last line feed
    EXPECT_EQ(lines[0], "earlier line");
    const QByteArray pid = " - PID" + QByteArray::number(::getpid()) + " - ";
    EXPECT_TRUE(lines[1].endsWith(pid + "first")) << lines[1].constData();
    EXPECT_TRUE(lines[2].endsWith(pid + QString::fromUtf8("segunda ação").toUtf8())) << lines[2].constData();
    // "dd/MM/yy hh:mm:ss" is 17 characters, so the " - PID" separator starts at index 17.
    EXPECT_EQ(lines[1].indexOf(" - PID"), 17);   // "dd/MM/yy hh:mm:ss"
    EXPECT_TRUE(lines[3].isEmpty());
}

TEST_F(LogTest, UnwritableLogIsIgnored)
{
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("kept\n");
    }
    // With no write permission, WriteLog must change nothing and must not make the test fail.
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ReadGroup);
    WriteLog("not written");
    EXPECT_EQ(content(), "kept\n");

    // Write permission comes back first so the file can be removed.
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    QFile::remove(path);
    ASSERT_TRUE(QDir(tmp.path()).mkdir("LogFile.txt"));   // a folder where the file should be
    WriteLog("not written either");
    EXPECT_TRUE(QFileInfo(path).isDir());

    // The log folder does not exist, and WriteLog must not create it.
    qputenv("TMPDIR", tmp.filePath("missing/folder").toUtf8());
    WriteLog("nowhere to go");
    EXPECT_FALSE(QFileInfo::exists(tmp.filePath("missing")));
}

}  // namespace
