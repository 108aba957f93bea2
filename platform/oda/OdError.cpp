/*
 * Gives every OdResult a default English description and builds OdError from a code, with or
 * without its own description. The text is converted to std::string once, at construction, so
 * what() can return a pointer into it.
 */
#include "platform/oda/OdError.h"

namespace {
// A code outside the listed values, such as one cast from an int, yields "Unknown error".
QString defaultDescription(OdResult code)
{
    switch (code) {
    case eOk: return QStringLiteral("No error");
    case eNotImplemented: return QStringLiteral("Not implemented");
    case eWrongObjectType: return QStringLiteral("Object of wrong class");
    case eNotOpenForWrite: return QStringLiteral("Object not open for write");
    case eKeyNotFound: return QStringLiteral("Key not found");
    case eNullObjectId: return QStringLiteral("Null object id");
    case eWasErased: return QStringLiteral("Object was erased");
    case eInvalidInput: return QStringLiteral("Invalid input");
    case eFileNotFound: return QStringLiteral("File not found");
    case eCantOpenFile: return QStringLiteral("Cannot open file");
    case eDwgNotSupported: return QStringLiteral("DWG files are not supported");
    case eBadDxfSequence: return QStringLiteral("Malformed DXF");
    case eFileWriteError: return QStringLiteral("File write error");
    case eDuplicateRecordName: return QStringLiteral("Duplicate record name");
    case eNotInDatabase: return QStringLiteral("Object not in a database");
    case eInvalidOwnerObject: return QStringLiteral("Invalid owner object");
    }
    return QStringLiteral("Unknown error");
}
}

// m_what is built from m_description, not from the moved-from parameter, which relies on
// m_description being declared before m_what.
OdError::OdError(OdResult code, QString description)
    : m_code(code), m_description(std::move(description)), m_what(m_description.toStdString())
{
}

OdError::OdError(OdResult code) : OdError(code, defaultDescription(code)) {}
