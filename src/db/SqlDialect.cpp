/*
 * Holds the per-dialect SQL forms and picks one from the Database setting. shapeOf reduces a
 * declared column type to a kind and a width. Each dialect's columnType function maps that kind to
 * its own type name, and returns a type it cannot classify unchanged. Only PostgreSQL rewrites
 * CREATE TABLE texts; Access and SQL Server run them as written. LargestNumberQuery fills the
 * current dialect's largestNumber form.
 */
#include "src/db/SqlDialect.h"

#include "src/settings/Settings.h"

#include <QRegularExpression>

namespace {

// The tableDefinition of Access and SQL Server, so their CREATE texts run unchanged.
QString asWritten(const QString& text)
{
    return text;
}

// Text declared with a width keeps it; whole numbers and bits keep their kind.
enum class ColumnKind { Text, Integer, Bit, Real, Other };

struct ColumnShape {
    ColumnKind kind = ColumnKind::Other;
    int width = 0;
};

ColumnShape shapeOf(const QString& declaredType)
{
    // Matches the first "(" followed by digits. For example, "CHAR(30)" gives width 30,
    // "numeric(10,2)" gives 10, and a type without parentheses gives 0.
    static const QRegularExpression width(QStringLiteral("\\(\\s*(\\d+)"));
    const QString type = declaredType.trimmed().toLower();
    const QRegularExpressionMatch size = width.match(type);
    ColumnShape shape;
    shape.width = size.hasMatch() ? size.captured(1).toInt() : 0;
    // Tests run on the trimmed, lower-case type. Prefix tests take "character varying(20)" as text
    // of width 20. "smallint" counts as Bit because it is tested before the int prefix.
    if (type.startsWith(QLatin1String("char")) || type.startsWith(QLatin1String("varchar"))
        || type.startsWith(QLatin1String("character")) || type.startsWith(QLatin1String("nchar"))
        || type.startsWith(QLatin1String("nvarchar")) || type.startsWith(QLatin1String("text")))
        shape.kind = ColumnKind::Text;
    else if (type == QLatin1String("bit") || type == QLatin1String("smallint") || type == QLatin1String("boolean"))
        shape.kind = ColumnKind::Bit;
    else if (type.startsWith(QLatin1String("int")) || type == QLatin1String("bigint"))
        shape.kind = ColumnKind::Integer;
    else if (type == QLatin1String("real") || type.startsWith(QLatin1String("double")) || type == QLatin1String("float")
             || type.startsWith(QLatin1String("numeric")) || type.startsWith(QLatin1String("decimal")))
        shape.kind = ColumnKind::Real;
    return shape;
}

QString accessColumnType(const QString& declaredType)
{
    const ColumnShape shape = shapeOf(declaredType);
    switch (shape.kind) {
    case ColumnKind::Text:
        // For example, "varchar(40)" becomes "CHAR(40)", and an unsized "text" becomes "TEXT".
        return shape.width > 0 ? QStringLiteral("CHAR(%1)").arg(shape.width) : QStringLiteral("TEXT");
    case ColumnKind::Integer: return QStringLiteral("INTEGER");
    case ColumnKind::Bit: return QStringLiteral("BIT");
    case ColumnKind::Real: return QStringLiteral("REAL");
    case ColumnKind::Other: break;
    }
    // A type of no known kind, such as "date", is returned as declared.
    return declaredType;
}

QString sqlServerColumnType(const QString& declaredType)
{
    const ColumnShape shape = shapeOf(declaredType);
    switch (shape.kind) {
    case ColumnKind::Text:
        // Text without a width becomes varchar(max).
        return shape.width > 0 ? QStringLiteral("varchar(%1)").arg(shape.width) : QStringLiteral("varchar(max)");
    case ColumnKind::Integer: return QStringLiteral("INT");
    case ColumnKind::Bit: return QStringLiteral("BIT");
    case ColumnKind::Real: return QStringLiteral("FLOAT");
    case ColumnKind::Other: break;
    }
    return declaredType;
}

QString postgresColumnType(const QString& declaredType)
{
    const ColumnShape shape = shapeOf(declaredType);
    switch (shape.kind) {
    case ColumnKind::Text:
        return shape.width > 0 ? QStringLiteral("varchar(%1)").arg(shape.width) : QStringLiteral("text");
    case ColumnKind::Integer: return QStringLiteral("integer");
    // Bit columns become smallint, the same change postgresTableDefinition makes to CREATE texts.
    case ColumnKind::Bit: return QStringLiteral("smallint");
    case ColumnKind::Real: return QStringLiteral("double precision");
    case ColumnKind::Other: break;
    }
    return declaredType;
}

// CHAR(n) becomes varchar(n), so values read back as written, not padded; BIT
// becomes SMALLINT, which takes the 0 and 1 the statements write.
QString postgresTableDefinition(const QString& createStatement)
{
    // The word boundary keeps "VARCHAR(" untouched, since R and C are both word characters. For
    // example, "ERASED BIT, NAME CHAR(200)" becomes "ERASED SMALLINT, NAME varchar(200)".
    static const QRegularExpression fixedText(QStringLiteral("\\bCHAR\\s*\\("), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression bit(QStringLiteral("\\bBIT\\b"), QRegularExpression::CaseInsensitiveOption);
    QString text = createStatement;
    text.replace(fixedText, QStringLiteral("varchar("));
    text.replace(bit, QStringLiteral("SMALLINT"));
    return text;
}

}  // namespace

// No lock forms: both lock fields are empty, so Access takes neither the next-key lock nor the
// upgrade transaction.
const SqlDialect kAccessDialect{
    "Access", "char", "max(val(%1))", "ALTER TABLE %1 ALTER COLUMN %2 %3(%4) NULL", "", "", asWritten, accessColumnType};

const SqlDialect kSqlServerDialect{"SQL Server", "varchar", "max(convert(INT,%1))", "ALTER TABLE %1 ALTER COLUMN %2 %3(%4) NULL",
                                   "", "", asWritten, sqlServerColumnType};

// The number at the start of the text, as the others read it; a text without one counts as none.
const SqlDialect kPostgresDialect{
    "PostgreSQL", "varchar", "max(CAST(substring(%1 from '^\\s*([+-]?[0-9]{1,9})') AS INTEGER))",
    "ALTER TABLE %1 ALTER COLUMN %2 TYPE %3(%4), ALTER COLUMN %2 DROP NOT NULL",
    "LOCK TABLE %1 IN SHARE ROW EXCLUSIVE MODE", "SELECT pg_advisory_xact_lock(2202)", postgresTableDefinition,
    postgresColumnType};

// The comparison is exact and case-sensitive. "mdb", empty text or any unknown kind gives SQL
// Server.
const SqlDialect& DialectOfKind(const QString& kind)
{
    if (kind == QLatin1String("MDB"))
        return kAccessDialect;
    if (kind == QLatin1String("PGSQL"))
        return kPostgresDialect;
    return kSqlServerDialect;
}

// The setting is read on every call, so a changed Database setting applies from the next call.
const SqlDialect& CurrentDialect()
{
    return DialectOfKind(GetDatabase());
}

QString LargestNumberQuery(const QString& table, const QString& column)
{
    // For example, ("BDREP", "REP_KEY") on SQL Server gives "select max(convert(INT,REP_KEY)) from
    // BDREP". The table and column are inserted as given, unquoted.
    return QStringLiteral("select ") + QString::fromLatin1(CurrentDialect().largestNumber).arg(column)
        + QStringLiteral(" from ") + table;
}
