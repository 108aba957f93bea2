// Reading and writing single entries of the settings file.
#include "src/settings/Settings.h"

#include <QFile>
#include <QMutex>
#include <QMutexLocker>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTextCodec>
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

// The 8-bit encoding the file's XML declaration names (ISO-8859-1, Windows-1252 ...),
// null for UTF-8, UTF-16 or none: those the parser reads by itself.
QTextCodec* declaredEightBitCodec(const QByteArray& content)
{
    static const QRegularExpression declaration(
        QStringLiteral(R"(^\s*<\?xml[^>]*\bencoding\s*=\s*["']([A-Za-z0-9._:-]+)["'])"));
    const QRegularExpressionMatch match = declaration.match(QString::fromLatin1(content.left(200)));
    if (!match.hasMatch())
        return nullptr;
    QTextCodec* codec = QTextCodec::codecForName(match.captured(1).toLatin1());
    if (!codec || codec->mibEnum() == 106 /* UTF-8 */ || codec->name().startsWith("UTF-16"))
        return nullptr;
    return codec;
}

// The whole file parsed; false when it is missing or not XML. codec: the 8-bit
// encoding it is written in, null for UTF-8 and UTF-16.
bool loadSettings(pugi::xml_document& document, QTextCodec** codec = nullptr)
{
    QFile file(win::ToNativePath(SettingsFilePath()));
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QByteArray content = file.readAll();
    const unsigned options = pugi::parse_default | pugi::parse_declaration | pugi::parse_comments;
    QTextCodec* eightBit = declaredEightBitCodec(content);
    if (codec)
        *codec = eightBit;
    if (!eightBit)
        return document.load_buffer(content.constData(), content.size(), options, pugi::encoding_auto);
    content = eightBit->toUnicode(content).toUtf8();
    return document.load_buffer(content.constData(), content.size(), options, pugi::encoding_utf8);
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

// The file's text in the encoding its declaration names: the 8-bit one it was read
// in while every character fits, else UTF-8 with the declaration saying so.
QByteArray settingsText(pugi::xml_document& document, QTextCodec* codec)
{
    const auto serialized = [&document] {
        std::ostringstream text;
        document.save(text, "\t", pugi::format_default, pugi::encoding_utf8);
        return QString::fromStdString(text.str());
    };
    if (codec) {
        const QString text = serialized();
        if (codec->canEncode(text))
            return codec->fromUnicode(text);
    }
    const pugi::xml_node declaration = document.first_child();
    if (declaration.type() == pugi::node_declaration && declaration.attribute("encoding"))
        declaration.attribute("encoding").set_value("UTF-8");
    return serialized().toUtf8();
}

// Replaces the file through a temporary file in the same folder, so an
// interrupted save never leaves a damaged file. When the folder takes no new
// file but the file may be written (a shared settings file), it is rewritten in place.
void saveSettings(pugi::xml_document& document, QTextCodec* codec)
{
    const QString path = win::ToNativePath(SettingsFilePath());
    if (win::IsReadOnly(path))
        return;
    const QByteArray bytes = settingsText(document, codec);
    QSaveFile file(path);
    file.setDirectWriteFallback(true);
    if (!file.open(QIODevice::WriteOnly))
        return;
    if (file.write(bytes) != bytes.size()) {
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
        QTextCodec* codec = nullptr;
        if (!loadSettings(document, &codec))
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
        saveSettings(document, codec);
    } catch (...) {
    }
}
