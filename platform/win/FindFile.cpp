/*
 * Lists a folder once, at find-first, keeping the entries whose names match a case-folded wildcard
 * mask, together with their attributes and size. found, data and next then step through that list
 * by position, so later changes to the folder are not seen.
 */
#include "platform/win/FindFile.h"

#include <QDir>
#include <QFileInfo>

#include "platform/win/Folders.h"
#include "platform/win/UsablePath.h"

namespace win {

namespace {

// Greedy match that backtracks to the last "*": on a mismatch, the star swallows one more name
// character. For "a*c" and "abbc", the star grows to "b", then to "bb", and then "c" ends both.
bool matchFolded(const QString& mask, const QString& name)
{
    int m = 0, n = 0;
    int starAt = -1, resumeAt = 0;
    while (n < name.size()) {
        if (m < mask.size() && (mask[m] == QLatin1Char('?') || mask[m] == name[n])) {
            ++m;
            ++n;
        } else if (m < mask.size() && mask[m] == QLatin1Char('*')) {
            starAt = m++;
            resumeAt = n;
        } else if (starAt >= 0) {
            m = starAt + 1;
            n = ++resumeAt;
        } else {
            return false;
        }
    }
    while (m < mask.size() && mask[m] == QLatin1Char('*'))
        ++m;
    return m == mask.size();
}

}  // namespace

bool WildcardMatch(const QString& mask, const QString& name)
{
    const QString foldedMask = mask.toCaseFolded();
    const QString foldedName = name.toCaseFolded();
    if (matchFolded(foldedMask, foldedName))
        return true;
    // Dotless names get a second try without the ".*": "readme" fails "*.*" but matches "*".
    return foldedMask.endsWith(QLatin1String(".*")) && !foldedName.contains(QLatin1Char('.'))
           && matchFolded(foldedMask.chopped(2), foldedName);
}

FindFile::FindFile(const QString& pathWithMask)
{
    if (!IsUsablePath(pathWithMask))
        return;
    const QString native = ToNativePath(pathWithMask);
    // "docs\*.txt" gives folder "docs" and mask "*.txt". With no slash, "." is searched, and a
    // slash at the start searches "/".
    const int slash = native.lastIndexOf(QLatin1Char('/'));
    const QString folder = slash < 0 ? QStringLiteral(".") : (slash == 0 ? QStringLiteral("/") : native.left(slash));
    const QString mask = native.mid(slash + 1);
    if (mask.isEmpty())
        return;

    const QDir dir(folder);
    if (!dir.exists())
        return;
    const QStringList names = dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System, QDir::Unsorted);
    for (const QString& name : names) {
        if (!WildcardMatch(mask, name))
            continue;
        const QFileInfo info(dir.filePath(name));
        FindData entry;
        entry.name = name;
        if (info.isDir())
            entry.attributes |= FIND_ATTRIBUTE_DIRECTORY;
        if (!(info.permissions() & QFileDevice::WriteOwner))
            entry.attributes |= FIND_ATTRIBUTE_READONLY;
        if (info.isSymLink())
            entry.attributes |= FIND_ATTRIBUTE_REPARSE_POINT;
        entry.size = info.isDir() ? 0 : info.size();
        m_entries.append(entry);
    }
}

bool FindFile::next()
{
    // Never moves past the end, so found stays false once the entries are exhausted.
    if (!found())
        return false;
    ++m_position;
    return found();
}

}  // namespace win
