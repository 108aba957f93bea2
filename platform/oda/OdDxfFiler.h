#pragma once
// The DXF side of objects: a tag as read, the reading context that turns values into
// numbers, texts and object references, and the writer of tags for one version.
#include "platform/oda/OdDbObject.h"
#include "platform/oda/OdDxfCodePage.h"
#include <QByteArray>
#include <QIODevice>
#include <QString>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class OdDbDatabase;

struct OdDxfTag {
    int code = 0;
    std::string_view value;   // UTF-8, line end removed
    int line = 0;             // line of the group code, from 1
};

// A value of the file as an error message quotes it: its first 80 characters, "..."
// after them when there are more, control characters as \xNN (a line may be megabytes
// long or hold terminal escape sequences).
QString odDxfQuoted(std::string_view value);

// DXF versions as numbers: AC1009 -> 1009 ... AC1032 -> 1032.
int odDxfVersionNumber(const QString& version);   // 0 when not a supported version

class OdDxfIn {
public:
    OdDxfIn(OdDbDatabase& database, QString fileName) : m_database(database), m_fileName(std::move(fileName)) {}

    [[noreturn]] void fail(const OdDxfTag& tag, const QString& what) const;
    [[noreturn]] void fail(int line, const QString& what) const;
    int64_t integer(const OdDxfTag& tag) const;
    double real(const OdDxfTag& tag) const;
    // Text with \U+XXXX escapes decoded.
    QString text(const OdDxfTag& tag) const;
    // The same text for an object of the database being read, in its arena when ASCII.
    OdDbStoredText storedText(const OdDxfTag& tag) const;
    // Text shared with earlier equal texts (layer, style and line type names repeat).
    QString name(const OdDxfTag& tag);
    // The slot of the object whose handle the tag holds (null for handle 0).
    OdDbStub* reference(const OdDxfTag& tag);
    // The tag's value as a typed value of its group code (points: x only).
    OdDbTypedValue typed(const OdDxfTag& tag) const;
    // Appends the tag to a data chain; y and z of a point join their x.
    // (chain: an OdDbTypedValues or an object's XDataChain)
    template <class Chain> void appendTyped(Chain& chain, const OdDxfTag& tag);
    // Tells that the whole text is ASCII: values then need no UTF-8 decoding.
    void setAsciiOnly(bool ascii) { m_asciiOnly = ascii; }
    OdDbDatabase& database() { return m_database; }
    const QString& fileName() const { return m_fileName; }
    // The subclass marker (100) most recently read in the current object.
    std::string_view subclass() const { return m_subclass; }
    void setSubclass(std::string_view name) { m_subclass = name; }

private:
    OdDbDatabase& m_database;
    QString m_fileName;
    std::string_view m_subclass;
    bool m_asciiOnly = false;
    // Names by their bytes in a table of open addressing (power-of-two size, at most half
    // full): every entity looks up its layer among thousands, and a hash of whole words
    // with a mask beats the general map's byte-wise hash and division. A slot keeps only
    // the name (null when free) and its hash: a drawing with a layer per page has tens of
    // thousands, and the bytes compare with the name itself.
    struct NameSlot {
        QString name;
        uint64_t hash = 0;
    };
    bool spells(const QString& name, const OdDxfTag& tag) const;
    std::vector<NameSlot> m_names = std::vector<NameSlot>(64);
    size_t m_nameCount = 0;
    void growNames();
    // Short texts seen lately, by hash: values such as "FIO" repeat on thousands of
    // objects and then share one string; a slot simply takes the newest text, so unique
    // values cost a comparison and no memory of their own.
    struct RecentText {
        std::string bytes;
        OdDbStoredText text;
    };
    static constexpr size_t kRecentTexts = 256, kRecentTextLength = 24;
    mutable std::vector<RecentText> m_recentTexts = std::vector<RecentText>(kRecentTexts);
};

// DXF text being written: kept whole in memory, or, with a sink, handed to it a
// megabyte at a time, so that saving a large drawing neither holds the whole file nor
// keeps moving it to larger memory as it grows.
class OdDxfOut {
public:
    // Versions before 2007 write texts in the code page, others in UTF-8.
    explicit OdDxfOut(int version, QIODevice* sink = nullptr, OdDxfCodePage codePage = {})
        : m_version(version), m_sink(sink), m_codePage(std::move(codePage))
    {
        m_data.reserve(sink ? kSinkChunk + kSinkChunk / 4 : 1 << 16);
    }
    int version() const { return m_version; }
    bool isR12() const { return m_version < 1012; }
    bool hasUtf8() const { return m_version >= 1021; }
    const OdDxfCodePage& codePage() const { return m_codePage; }

    void subclass(const char* marker) { if (!isR12()) text(100, marker); }
    void text(int code, const char* ascii);
    void text(int code, QStringView value);
    void utf8(int code, std::string_view value);   // already UTF-8 (raw tags)
    // A layer name; characters other programs refuse in names (<>/\":;?*|=') become "_".
    void layerName(int code, const QString& name);
    void integer(int code, int64_t value);
    void real(int code, double value);
    void point(int code, const OdGePoint3d& p) { real(code, p.x); real(code + 10, p.y); real(code + 20, p.z); }
    void point2d(int code, double x, double y) { real(code, x); real(code + 10, y); }
    void vector(int code, const OdGeVector3d& v) { real(code, v.x); real(code + 10, v.y); real(code + 20, v.z); }
    // A normal written only when it is not the Z axis.
    void normal(int code, const OdGeVector3d& v) { if (!(v == OdGeVector3d::kZAxis())) vector(code, v); }
    void handle(int code, OdDbHandle h);
    void handle(int code, const OdDbStub* stub) { handle(code, stub ? stub->handle : OdDbHandle()); }
    void raw(const OdDbRawTags& tags);
    void typed(std::span<const OdDbTypedValue> values);

    // What is written: the whole text, or with a sink what is left to hand it (none).
    QByteArray finish();

private:
    static constexpr qsizetype kSinkChunk = 1 << 20;
    void code(int code);
    void handToSink();
    int m_version;
    QIODevice* m_sink;
    OdDxfCodePage m_codePage;
    QByteArray m_data;
};
