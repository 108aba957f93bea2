#pragma once
// A text an object holds. The texts a reader makes lie in its database's arena and cost
// no allocation of their own: a large drawing has one or two unique texts per component,
// and an allocation each made about half of the pages its reading touched fresh. Such a
// text is only characters and a length in the arena; every other text is a plain
// QString. Either becomes a QString where it leaves the object (toString()). A copy is
// always a plain QString, so that it may outlive the database; a move, and share() for
// objects of the same database, hand on the arena's characters.
#include <QString>
#include <QStringView>
#include <cstdint>
#include <new>
#include <optional>
#include <string_view>
#include <utility>

class OdDbObjectArena;

class OdDbStoredText {
public:
    OdDbStoredText() noexcept { new (&m_owned) QString(); }
    OdDbStoredText(const QString& text) { new (&m_owned) QString(text); }
    OdDbStoredText(QString&& text) noexcept { new (&m_owned) QString(std::move(text)); }
    OdDbStoredText(const OdDbStoredText& other) { new (&m_owned) QString(other.toString()); }
    OdDbStoredText(OdDbStoredText&& other) noexcept { take(std::move(other)); }
    OdDbStoredText& operator=(const OdDbStoredText& other)
    {
        if (this != &other) {
            QString copy = other.toString();
            reset();
            new (&m_owned) QString(std::move(copy));
        }
        return *this;
    }
    OdDbStoredText& operator=(OdDbStoredText&& other) noexcept
    {
        if (this != &other) {
            reset();
            take(std::move(other));
        }
        return *this;
    }
    ~OdDbStoredText() { reset(); }

    // The text of ASCII bytes in the arena; nothing when a byte is not ASCII.
    static std::optional<OdDbStoredText> fromAsciiInArena(OdDbObjectArena& arena, std::string_view bytes);
    // The same text for another object of the same database, without a copy.
    OdDbStoredText share() const
    {
        if (!isInArena())
            return OdDbStoredText(m_owned);
        OdDbStoredText shared;
        shared.point(m_arenaChars, m_arenaSize);
        return shared;
    }

    QString toString() const
    {
        return isInArena() ? QString(reinterpret_cast<const QChar*>(m_arenaChars), qsizetype(m_arenaSize)) : m_owned;
    }
    QStringView view() const { return isInArena() ? QStringView(m_arenaChars, qsizetype(m_arenaSize)) : QStringView(m_owned); }
    // Whether the characters lie in an arena.
    bool isInArena() const { return m_arenaSize != kOwned; }
    friend bool operator==(const OdDbStoredText& a, const OdDbStoredText& b) { return a.view() == b.view(); }

private:
    static constexpr uint32_t kOwned = UINT32_MAX;
    void reset() noexcept
    {
        if (!isInArena())
            m_owned.~QString();
        m_arenaSize = kOwned;
    }
    // Takes other's text; this holds none.
    void take(OdDbStoredText&& other) noexcept
    {
        if (other.isInArena()) {
            m_arenaChars = other.m_arenaChars;
            m_arenaSize = other.m_arenaSize;
        } else {
            new (&m_owned) QString(std::move(other.m_owned));
            m_arenaSize = kOwned;
        }
    }
    // Makes this the arena's characters; it holds no text of its own afterwards.
    void point(const char16_t* characters, uint32_t size) noexcept
    {
        reset();
        m_arenaChars = characters;
        m_arenaSize = size;
    }

    union {
        QString m_owned;          // when the text is not in an arena
        const char16_t* m_arenaChars;   // the arena's characters
    };
    uint32_t m_arenaSize = kOwned;
};
