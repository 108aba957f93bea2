/*
 * Reads the export-format text file anew on each query into a list of keys with their values, then
 * answers lookups by comparing full paths without regard to case. Keys keep file order, and a
 * value line belongs to the last key section above it. Reading skips value lines that come before
 * any section, and values whose data is neither quoted text nor a dword.
 */
#include "platform/win/Registry.h"

#include <QFile>
#include <QTextStream>

namespace win {
namespace {

struct RegistryKey {
    QString path;   // full path, root included
    QList<QPair<QString, RegistryValue>> values;
};

QString rootName(RegistryRoot root)
{
    return root == HKEY_LOCAL_MACHINE ? QStringLiteral("HKEY_LOCAL_MACHINE") : QStringLiteral("HKEY_CURRENT_USER");
}

QString fullPath(RegistryRoot root, const QString& key)
{
    QString path = key;
    while (path.endsWith(QLatin1Char('\\')))
        path.chop(1);
    // Trailing backslashes are dropped and the root is prefixed: (HKEY_CURRENT_USER, "Software\")
    // gives "HKEY_CURRENT_USER\Software". An empty key names the root itself.
    return path.isEmpty() ? rootName(root) : rootName(root) + QLatin1Char('\\') + path;
}

QString normalisedRoot(QString path)
{
    // mid(4) keeps the backslash, so "HKLM\Soft" becomes "HKEY_LOCAL_MACHINE\Soft".
    if (path.startsWith(QLatin1String("HKLM\\"), Qt::CaseInsensitive))
        path = QStringLiteral("HKEY_LOCAL_MACHINE") + path.mid(4);
    else if (path.startsWith(QLatin1String("HKCU\\"), Qt::CaseInsensitive))
        path = QStringLiteral("HKEY_CURRENT_USER") + path.mid(4);
    return path;
}

// A quoted text of the export form: backslash escapes a quote or a backslash.
QString unquote(const QString& text, int& position)
{
    QString value;
    // Starts on the opening quote, which the first increment skips, and leaves position just past
    // the closing quote. An unterminated text runs to the end of the line.
    for (++position; position < text.size(); ++position) {
        const QChar c = text.at(position);
        if (c == QLatin1Char('\\') && position + 1 < text.size()) {
            value += text.at(++position);
        } else if (c == QLatin1Char('"')) {
            ++position;
            break;
        } else {
            value += c;
        }
    }
    return value;
}

QList<RegistryKey> readRegistry()
{
    QList<RegistryKey> keys;
    QFile file(RegistryFilePath());
    if (RegistryFilePath().isEmpty() || !file.open(QIODevice::ReadOnly | QIODevice::Text))
        return keys;
    QTextStream stream(&file);
    stream.setCodec("UTF-8");
    while (!stream.atEnd()) {
        const QString line = stream.readLine().trimmed();
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            keys.append({normalisedRoot(line.mid(1, line.size() - 2)), {}});
        } else if (line.startsWith(QLatin1Char('"')) && !keys.isEmpty()) {
            int position = 0;
            const QString name = unquote(line, position);
            // The name must be followed directly by "=", so a line with spaces around the "=" is
            // skipped.
            if (position >= line.size() || line.at(position) != QLatin1Char('='))
                continue;
            const QString data = line.mid(position + 1).trimmed();
            RegistryValue value;
            if (data.startsWith(QLatin1Char('"'))) {
                int dataPosition = 0;
                value.text = unquote(data, dataPosition);
            } else if (data.startsWith(QLatin1String("dword:"), Qt::CaseInsensitive)) {
                value.type = REG_DWORD;
                // "dword:0000002a" gives 42; text that is not hexadecimal gives 0.
                value.number = data.mid(6).toUInt(nullptr, 16);
            } else {
                continue;
            }
            keys.last().values.append({name, value});
        }
    }
    return keys;
}

const RegistryKey* findKey(const QList<RegistryKey>& keys, const QString& path)
{
    // The first section with a matching path wins, so values in a later duplicate section are not
    // found.
    for (const RegistryKey& key : keys)
        if (key.path.compare(path, Qt::CaseInsensitive) == 0)
            return &key;
    return nullptr;
}

}  // namespace

QString RegistryFilePath()
{
    return qEnvironmentVariable("VX_REGISTRY");
}

long RegistrySubKeys(RegistryRoot root, const QString& key, QStringList& names)
{
    names.clear();
    const QString path = fullPath(root, key);
    const QString prefix = path + QLatin1Char('\\');
    bool exists = false;
    for (const RegistryKey& entry : readRegistry()) {
        if (entry.path.compare(path, Qt::CaseInsensitive) == 0) {
            exists = true;
        } else if (entry.path.startsWith(prefix, Qt::CaseInsensitive)) {
            exists = true;   // a deeper key implies the keys above it
            // Only the first segment below the key counts: under "...\SOFTWARE", the key
            // "...\SOFTWARE\A\B" yields "A". Each name is kept once, in the spelling first met.
            const QString child = entry.path.mid(prefix.size()).section(QLatin1Char('\\'), 0, 0);
            if (!child.isEmpty() && !names.contains(child, Qt::CaseInsensitive))
                names << child;
        }
    }
    return exists ? ERROR_SUCCESS : ERROR_FILE_NOT_FOUND;
}

bool RegistryKeyExists(RegistryRoot root, const QString& key)
{
    QStringList names;
    return RegistrySubKeys(root, key, names) == ERROR_SUCCESS;
}

long RegistryReadValue(RegistryRoot root, const QString& key, const QString& name, RegistryValue& value)
{
    const QList<RegistryKey> keys = readRegistry();
    // Only an explicit section holds values. A key implied by deeper keys alone reports
    // ERROR_FILE_NOT_FOUND here, though RegistryKeyExists finds it.
    const RegistryKey* entry = findKey(keys, fullPath(root, key));
    if (!entry)
        return ERROR_FILE_NOT_FOUND;
    for (const auto& [valueName, data] : entry->values) {
        if (valueName.compare(name, Qt::CaseInsensitive) == 0) {
            value = data;
            return ERROR_SUCCESS;
        }
    }
    return ERROR_FILE_NOT_FOUND;
}

long RegistryReadText(RegistryRoot root, const QString& key, const QString& name, QString& text)
{
    RegistryValue value;
    const long result = RegistryReadValue(root, key, name, value);
    if (result != ERROR_SUCCESS)
        return result;
    // A dword value leaves text untouched.
    if (value.type != REG_SZ)
        return ERROR_INVALID_DATA;
    text = value.text;
    return ERROR_SUCCESS;
}

}  // namespace win
