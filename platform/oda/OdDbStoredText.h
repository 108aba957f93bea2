#pragma once
// A text an object holds. The texts a reader makes lie in its database's arena, laid
// out the way Qt lays out its literals, and cost no allocation of their own: a large
// drawing has one or two unique texts per component, and an allocation each made about
// half of the pages its reading touched fresh. Every other text is a plain QString.
// A copy is always a plain QString, so that it may outlive the database; a move, and
// share() for objects of the same database, hand on the arena's memory.
#include <QString>
#include <QStringView>
#include <optional>
#include <string_view>

class OdDbObjectArena;

class OdDbStoredText {
public:
    OdDbStoredText() = default;
    OdDbStoredText(const QString& text) : m_text(text) {}
    OdDbStoredText(QString&& text) noexcept : m_text(std::move(text)) {}
    OdDbStoredText(const OdDbStoredText& other) : m_text(other.toString()) {}
    OdDbStoredText(OdDbStoredText&&) noexcept = default;
    OdDbStoredText& operator=(const OdDbStoredText& other)
    {
        m_text = other.toString();
        return *this;
    }
    OdDbStoredText& operator=(OdDbStoredText&&) noexcept = default;

    // The text of ASCII bytes in the arena; nothing when a byte is not ASCII.
    static std::optional<OdDbStoredText> fromAsciiInArena(OdDbObjectArena& arena, std::string_view bytes);
    // The same text for another object of the same database, without a copy.
    OdDbStoredText share() const
    {
        OdDbStoredText shared;
        shared.m_text = m_text;
        return shared;
    }

    QString toString() const { return inArena() ? QString(m_text.constData(), m_text.size()) : m_text; }
    QStringView view() const { return m_text; }
    friend bool operator==(const OdDbStoredText& a, const OdDbStoredText& b) { return a.view() == b.view(); }

private:
    // An arena text has no capacity of its own (Qt reports none), while a QString that
    // owns its memory has room for at least its size. A literal has none either:
    // copying one costs little.
    bool inArena() const { return m_text.capacity() < m_text.size(); }
    QString m_text;
};
