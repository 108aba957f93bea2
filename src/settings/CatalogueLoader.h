#pragma once
// Reads one language section of a message catalogue file.
#include <QHash>
#include <QString>
#include <optional>

using MessageCatalogue = QHash<QString, QString>;   // id as written in the file -> text

// language: 1-based position of the section among the document element's
// children. Nothing when the path is empty, the file cannot be read or is not
// XML; an empty catalogue when the section is missing or has no container.
std::optional<MessageCatalogue> LoadCatalogue(const QString& path, int language);

// "[PRODUCTNAME]" and "[SHORTPRODUCTNAME]" replaced, in that order.
QString ApplyProductNames(QString text);
