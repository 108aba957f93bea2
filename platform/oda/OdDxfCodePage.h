#pragma once
// The code page of DXF files before 2007, named by the header variable $DWGCODEPAGE
// ("ANSI_1250", "ANSI_932" ...): their texts are read and written in it, and a
// character it lacks is written as \U+XXXX.
#include <QByteArray>
#include <QString>
#include <QStringView>
#include <utility>
#include <vector>

class OdDbDatabase;
class QTextCodec;

class OdDxfCodePage {
public:
    // Windows-1252, the code page of files that name none.
    OdDxfCodePage();
    // The code page that name stands for; Windows-1252 for a missing or unknown name.
    static OdDxfCodePage named(QStringView name);
    // The code page of a drawing: its $DWGCODEPAGE as read, else Windows-1252.
    static OdDxfCodePage of(const OdDbDatabase& database);

    // The name written to $DWGCODEPAGE ("ANSI_1252").
    QString name() const { return QStringLiteral("ANSI_%1").arg(m_number); }
    int number() const { return m_number; }
    QString decode(const QByteArray& bytes) const;
    // Appends the text in this code page; characters outside it as \U+XXXX.
    void append(QByteArray& out, QStringView text) const;

private:
    explicit OdDxfCodePage(int number);
    void appendEncoded(QByteArray& out, QStringView character) const;

    int m_number;
    QTextCodec* m_codec;
    // Single-byte code pages: the character of each byte from 0x80, sorted by character,
    // so a character is found without asking the codec.
    std::vector<std::pair<char16_t, char>> m_highBytes;
};
