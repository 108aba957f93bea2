// A command's read snapshot: its reads share one lock on the database file, its
// writes still commit at once, and the lock ends with the snapshot.
#include "DbFixture.h"

#include <sqlite3.h>

namespace {

// Another program with the same database open: fails at once rather than waiting on a lock.
class OtherUser {
public:
    // No busy timeout is set on this handle, so a locked file makes write fail at once instead of
    // waiting.
    explicit OtherUser(const QString& path) { sqlite3_open(path.toUtf8().constData(), &handle_); }
    ~OtherUser() { sqlite3_close(handle_); }
    bool write(const char* sql) { return sqlite3_exec(handle_, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }
    // Returns the first column of the first row, or -1 when preparing fails or no row comes back;
    // finalizing a null statement does nothing.
    int count(const char* sql)
    {
        sqlite3_stmt* statement = nullptr;
        int result = -1;
        if (sqlite3_prepare_v2(handle_, sql, -1, &statement, nullptr) == SQLITE_OK && sqlite3_step(statement) == SQLITE_ROW)
            result = sqlite3_column_int(statement, 0);
        sqlite3_finalize(statement);
        return result;
    }

private:
    sqlite3* handle_ = nullptr;
};

const char* const kOtherWrite = "INSERT INTO BDLANGUAGE (LANG_KEY, LANG_DESCR) VALUES ('9', 'Other')";
const QString kRead = QStringLiteral("select LANG_DESCR from BDLANGUAGE where LANG_KEY = '1'");

}  // namespace

class ReadSnapshot : public DbFixture {};

TEST_F(ReadSnapshot, ReadsHoldTheFileUntilTheLastSnapshotEnds)
{
    ASSERT_TRUE(buildDemo());
    ASSERT_TRUE(db().Connect());
    OtherUser other(databasePath());
    {
        CDBConnection::ReadSnapshot command;
        EXPECT_FALSE(db().QueryString(kRead).isEmpty());
        {
            // The nested snapshot shares the outer one's lock, so leaving it must not release the
            // file.
            CDBConnection::ReadSnapshot nested;
            EXPECT_FALSE(db().QueryString(kRead).isEmpty());
        }
        // While the outer snapshot holds the read lock, the other handle cannot write.
        EXPECT_FALSE(other.write(kOtherWrite)) << "the reads no longer share one lock";
        // The lock must carry over to the new connection made inside the snapshot.
        ASSERT_TRUE(db().Reconnect());
        EXPECT_FALSE(db().QueryString(kRead).isEmpty());
        EXPECT_FALSE(other.write(kOtherWrite)) << "a reconnection dropped the snapshot";
    }
    // Once the outer snapshot ends, the other handle can write, and our connection then reads its
    // row.
    EXPECT_TRUE(other.write(kOtherWrite)) << "the snapshot kept its lock";
    EXPECT_EQ(db().QueryString(QStringLiteral("select LANG_DESCR from BDLANGUAGE where LANG_KEY = '9'")), "Other");
}

TEST_F(ReadSnapshot, WritesInsideCommitAtOnceAndAlterColumnStillRebuilds)
{
    ASSERT_TRUE(buildDemo());
    ASSERT_TRUE(db().Connect());
    OtherUser other(databasePath());
    CDBConnection::ReadSnapshot command;
    EXPECT_FALSE(db().QueryString(kRead).isEmpty());
    // Our own insert is visible to the other handle at once, so the snapshot does not hold back
    // writes.
    ASSERT_TRUE(db().Execute(QStringLiteral("INSERT INTO BDLANGUAGE (LANG_KEY, LANG_DESCR) VALUES ('8', 'Ours')")));
    EXPECT_EQ(other.count("select count(*) from BDLANGUAGE where LANG_KEY = '8'"), 1);

    // SQLite has no ALTER COLUMN, so the table is rebuilt; the new size and the row inserted
    // earlier must both survive inside the snapshot.
    ASSERT_TRUE(db().Execute(QStringLiteral("ALTER TABLE BDLANGUAGE ALTER COLUMN LANG_DESCR CHAR(60)")));
    EXPECT_EQ(db().ColumnDefinedSize(QStringLiteral("BDLANGUAGE"), QStringLiteral("LANG_DESCR")), 60);
    EXPECT_EQ(db().QueryString(QStringLiteral("select LANG_DESCR from BDLANGUAGE where LANG_KEY = '8'")), "Ours");
    EXPECT_EQ(sqlErrorsShown(), 0);
}

TEST_F(ReadSnapshot, AnSqlErrorMessageDoesNotHoldTheFile)
{
    ASSERT_TRUE(buildDemo());
    ASSERT_TRUE(db().Connect());
    OtherUser other(databasePath());
    bool otherWroteDuringMessage = false;
    // The echo runs while the error box is up and tries a write from the other handle, which
    // succeeds only if the file is free at that moment.
    win::SetDialogEcho([&](const QString& text) {
        shown << text;
        otherWroteDuringMessage = other.write(kOtherWrite);
    });
    CDBConnection::ReadSnapshot command;
    EXPECT_FALSE(db().QueryString(kRead).isEmpty());
    EXPECT_EQ(db().Query(QStringLiteral("select NOPE from BDLANGUAGE"), false, true), nullptr);
    EXPECT_EQ(sqlErrorsShown(), 1);
    EXPECT_TRUE(otherWroteDuringMessage);
    // This read reopens the snapshot's lock, so the other handle's delete after it must fail.
    EXPECT_EQ(db().QueryString(QStringLiteral("select LANG_DESCR from BDLANGUAGE where LANG_KEY = '9'")), "Other");
    EXPECT_FALSE(other.write("DELETE FROM BDLANGUAGE WHERE LANG_KEY = '9'")) << "reads after the message share no lock";
}
