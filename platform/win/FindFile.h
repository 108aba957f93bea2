#pragma once
// Find-first / find-next over a folder with a Windows wildcard mask: "*" any run
// of characters, "?" one character, letters without regard to case, and a mask
// ending in ".*" also matches names without an extension. Like the system call,
// "." and ".." are entries too when the mask matches them.
#include <QString>
#include <QStringList>

namespace win {

enum FindAttribute : unsigned {
    FIND_ATTRIBUTE_READONLY = 0x01,
    FIND_ATTRIBUTE_DIRECTORY = 0x10,
    FIND_ATTRIBUTE_REPARSE_POINT = 0x400,   // a symbolic link
};

struct FindData {
    QString name;            // without the folder
    unsigned attributes = 0;
    qint64 size = 0;
    bool isDirectory() const { return attributes & FIND_ATTRIBUTE_DIRECTORY; }
    bool isReadOnly() const { return attributes & FIND_ATTRIBUTE_READONLY; }
    bool isLink() const { return attributes & FIND_ATTRIBUTE_REPARSE_POINT; }
};

class FindFile {
public:
    // Find-first: "folder\mask" or "folder/mask"; a mask alone searches the current folder.
    explicit FindFile(const QString& pathWithMask);
    bool found() const { return m_position < m_entries.size(); }
    const FindData& data() const { return m_entries.at(m_position); }
    // Find-next: false when there is no further entry.
    bool next();

private:
    QList<FindData> m_entries;
    int m_position = 0;
};

bool WildcardMatch(const QString& mask, const QString& name);

}  // namespace win
