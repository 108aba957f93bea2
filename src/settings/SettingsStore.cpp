// Reading and writing single entries of the settings file.
#include "src/settings/Settings.h"

#include <QFile>
#include <QMutex>
#include <QMutexLocker>
#include <QSaveFile>
#include <pugixml.hpp>
#include <sstream>

#include "platform/win/Files.h"
#include "platform/win/Folders.h"

namespace {

std::string toUtf8(const QString& text)
{
    return text.toStdString();
}

QString fromUtf8(const char* text)
{
    return QString::fromUtf8(text);
}

// The whole file parsed; false when it is missing or not XML.
bool loadSettings(pugi::xml_document& document)
{
    QFile file(win::ToNativePath(SettingsFilePath()));
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray content = file.readAll();
    const unsigned options = pugi::parse_default | pugi::parse_declaration | pugi::parse_comments;
    return document.load_buffer(content.constData(), content.size(), options, pugi::encoding_auto);
}

// The node holding the entries: the first child element of the document element.
pugi::xml_node entriesOf(const pugi::xml_document& document)
{
    return document.document_element().find_child([](pugi::xml_node node) { return node.type() == pugi::node_element; });
}

// Attributes are taken by position: the first holds the key, the second the value.
pugi::xml_node findEntry(pugi::xml_node entries, const QString& key)
{
    const QString wanted = key.toUpper();
    for (pugi::xml_node entry : entries.children()) {
        const pugi::xml_attribute first = entry.first_attribute();
        if (first && fromUtf8(first.value()).toUpper() == wanted)
            return entry;
    }
    return pugi::xml_node();
}

// Replaces the file through a temporary file in the same folder, so an
// interrupted save never leaves a damaged file.
void saveSettings(const pugi::xml_document& document)
{
    const QString path = win::ToNativePath(SettingsFilePath());
    if (win::IsReadOnly(path))
        return;
    std::ostringstream text;
    document.save(text, "\t", pugi::format_default, pugi::encoding_utf8);
    const std::string bytes = text.str();
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return;
    if (file.write(bytes.data(), static_cast<qint64>(bytes.size())) != static_cast<qint64>(bytes.size())) {
        file.cancelWriting();
        return;
    }
    file.commit();
}

}  // namespace

QMutex& SettingsLock()
{
    static QMutex* lock = new QMutex;   // never destroyed: settings may be read during shutdown
    return *lock;
}

namespace {

QString& overriddenSettingsFile()
{
    static QString path;
    return path;
}

}  // namespace

SettingsFileOverride::SettingsFileOverride(const QString& path)
{
    QMutexLocker locker(&SettingsLock());
    previous_ = overriddenSettingsFile();
    overriddenSettingsFile() = path;
}

SettingsFileOverride::~SettingsFileOverride()
{
    QMutexLocker locker(&SettingsLock());
    overriddenSettingsFile() = previous_;
}

QString SettingsFilePath()
{
    if (!overriddenSettingsFile().isEmpty())
        return overriddenSettingsFile();
    QString folder = win::CommonAppDataFolder();
    if (!folder.endsWith(QLatin1Char('\\')) && !folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('\\');
    return folder + QStringLiteral("OE\\OEREG2022SP0.xml");
}

QString GetSetting(const QString& key)
{
    QMutexLocker locker(&SettingsLock());
    try {
        pugi::xml_document document;
        if (!loadSettings(document))
            return QString();
        const pugi::xml_node entry = findEntry(entriesOf(document), key);
        if (!entry)
            return QString();
        return fromUtf8(entry.first_attribute().next_attribute().value());
    } catch (...) {
        return QString();
    }
}

void SetSetting(const QString& key, const QString& value)
{
    QMutexLocker locker(&SettingsLock());
    try {
        pugi::xml_document document;
        if (!loadSettings(document))
            return;
        pugi::xml_node entries = entriesOf(document);
        if (!entries)
            return;
        if (pugi::xml_node entry = findEntry(entries, key)) {
            pugi::xml_attribute valueAttribute = entry.first_attribute().next_attribute();
            if (!valueAttribute)
                valueAttribute = entry.append_attribute("value");
            valueAttribute.set_value(toUtf8(value).c_str());
        } else {
            pugi::xml_node added = entries.append_child("registro");
            added.append_attribute("key").set_value(toUtf8(key).c_str());
            added.append_attribute("value").set_value(toUtf8(value).c_str());
        }
        saveSettings(document);
    } catch (...) {
    }
}
