// The recycle bin is the desktop trash of the user's data folder. Qt moves a
// file to "files/" under the current folder when that trash cannot be made;
// MoveToRecycleBin must never do that.
#include <QDir>
#include <QFile>
#include <QStorageInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "platform/win/Files.h"
#include "tests/support/ScopedEnvironment.h"

namespace {

TEST(RecycleBin, MovesIntoTheTrashOfTheDataFolderAndNeverIntoTheCurrentFolder)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString file = folder.filePath(QStringLiteral("lib/OLD.dwg"));
    QDir().mkpath(folder.filePath(QStringLiteral("lib")));
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write("x");
    out.close();

    bool moved = false;
    {
        // The data folder does not exist yet; the current folder is one we can watch.
        const ScopedEnvironmentVariable dataHome("XDG_DATA_HOME", folder.filePath(QStringLiteral("no/data/yet")));
        const QString savedCurrent = QDir::currentPath();
        QDir().mkpath(folder.filePath(QStringLiteral("cwd")));
        QDir::setCurrent(folder.filePath(QStringLiteral("cwd")));
        moved = win::MoveToRecycleBin(QDir::toNativeSeparators(file).replace(QLatin1Char('/'), QLatin1Char('\\')));
        QDir::setCurrent(savedCurrent);
    }

    EXPECT_TRUE(QDir(folder.filePath(QStringLiteral("cwd"))).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot));
    if (moved) {
        EXPECT_FALSE(QFile::exists(file));
        // On the home's file system the trash is the data folder's; elsewhere the volume's own.
        if (QStorageInfo(folder.path()).rootPath() == QStorageInfo(QDir::homePath()).rootPath()) {
            EXPECT_TRUE(QFile::exists(folder.filePath(QStringLiteral("no/data/yet/Trash/files/OLD.dwg"))));
        }
    } else {
        EXPECT_TRUE(QFile::exists(file));   // a move that fails leaves the file where it was
    }
    EXPECT_FALSE(win::MoveToRecycleBin(folder.filePath(QStringLiteral("lib/MISSING.dwg"))));
}

}  // namespace
