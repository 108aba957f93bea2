/*
 * Maps each tag role to its Portuguese, English and Spanish attribute names, picks the name for a
 * language, decides whether a drawing's tag plays a role, and reads the interface language once
 * from the settings text. The name table is indexed by TagRole's underlying value, so namesOf,
 * TagsFor and IsTag all rely on its rows following the enum's declaration order. TagFor without a
 * language goes through CurrentTagLanguage, which keeps the parsed number in a file-level
 * optional.
 */
#include "src/model/TagVocabulary.h"

#include "src/settings/Settings.h"

#include <array>
#include <optional>

namespace vx {
namespace {

struct RoleNames {
    const char16_t* portuguese;
    const char16_t* english;
    const char16_t* spanish;
};

// Indexed by TagRole.
constexpr std::array<RoleNames, 9> kRoleNames{{
    {u"RELACAO", u"TAG", u"ETIQUETA"},
    {u"LIGACAO", u"CONNECTION", u"CONEXION"},
    {u"CABO", u"WIRE", u"ALAMBRE"},
    {u"CABO", u"CABLE", u"CABLE"},
    {u"REGUA", u"STRIP", u"REGLETA"},
    {u"NUMERO", u"NUMBER", u"NUMERO"},
    {u"POSICAO_CTT", u"POSITION_CTT", u"POSICION_CTT"},
    {u"ID_PINO", u"ID_PIN", u"ID_PIN"},
    {u"DISTANCIA", u"DISTANCE", u"DISTANCIA"},
}};

const RoleNames& namesOf(TagRole role)
{
    return kRoleNames[static_cast<size_t>(role)];
}

bool equalsIgnoringCase(const QString& text, const char16_t* name)
{
    return text.compare(QString::fromUtf16(name), Qt::CaseInsensitive) == 0;
}

// Read once; a later change of language reaches tag names after a restart.
std::optional<TagLanguage> g_tagLanguage;

}  // namespace

const std::array<QString, 3>& TagsFor(TagRole role)
{
    // Made once: attribute lookups ask for tag names for every object they visit.
    static const auto tags = [] {
        // Sized from kRoleNames, so a row added to the table gets its strings without changing
        // this loop.
        std::array<std::array<QString, 3>, kRoleNames.size()> made;
        for (size_t role = 0; role < kRoleNames.size(); ++role)
            made[role] = {QString::fromUtf16(kRoleNames[role].portuguese), QString::fromUtf16(kRoleNames[role].english),
                          QString::fromUtf16(kRoleNames[role].spanish)};
        return made;
    }();
    return tags[static_cast<size_t>(role)];
}

QString TagFor(TagRole role, TagLanguage language)
{
    const auto& names = TagsFor(role);
    // Language 1 and any value other than 2 or 3 fall to the Portuguese name; for example, 0 from
    // a settings text with no leading number gives Portuguese.
    switch (language) {
    case 2:
        return names[1];
    case 3:
        return names[2];
    default:
        return names[0];
    }
}

QString TagFor(TagRole role)
{
    return TagFor(role, CurrentTagLanguage());
}

bool IsTag(TagRole role, const QString& tag)
{
    switch (role) {
    // CABO is also Cable's Portuguese name, so a tag "cabo" is recognised for both Wire and Cable.
    case TagRole::Wire: {
        // The former Portuguese name "FIO" is still accepted for wires.
        const QString upper = tag.toUpper();
        for (const char16_t* name : {u"CABO", u"FIO", u"WIRE", u"ALAMBRE"}) {
            if (equalsIgnoringCase(upper, name))
                return true;
        }
        return false;
    }
    // The match is by prefix after upper-casing, so "ligacao_x" and "CONNECTIONS" count too, but a
    // tag with leading spaces does not.
    case TagRole::Connection: {
        // Numbered connection tags (LIGACAO1, CONNECTION_2 ...) all count.
        const QString upper = tag.toUpper();
        for (const char16_t* name : {u"LIGACAO", u"CONNECTION", u"CONEXION"}) {
            if (upper.startsWith(QString::fromUtf16(name), Qt::CaseSensitive))
                return true;
        }
        return false;
    }
    default: {
        const RoleNames& names = namesOf(role);
        return equalsIgnoringCase(tag, names.portuguese) || equalsIgnoringCase(tag, names.english)
            || equalsIgnoringCase(tag, names.spanish);
    }
    }
}

// Parses in 64 bits and stops at the first value past INT32_MAX, clamping to the sign's limit. For
// example, " +42abc" gives 42, "-99999999999" gives INT32_MIN, and "abc" or "" give 0.
int32_t LeadingInteger(const QString& text)
{
    int position = 0;
    while (position < text.size() && (text[position] == u' ' || (text[position] >= u'\t' && text[position] <= u'\r')))
        ++position;
    bool negative = false;
    if (position < text.size() && (text[position] == u'+' || text[position] == u'-')) {
        negative = text[position] == u'-';
        ++position;
    }
    int64_t value = 0;
    while (position < text.size() && text[position] >= u'0' && text[position] <= u'9') {
        value = value * 10 + (text[position].unicode() - u'0');
        if (value > INT32_MAX)
            return negative ? INT32_MIN : INT32_MAX;
        ++position;
    }
    return static_cast<int32_t>(negative ? -value : value);
}

TagLanguage CurrentTagLanguage()
{
    // A settings text without a leading number caches 0, which TagFor treats as Portuguese.
    if (!g_tagLanguage)
        g_tagLanguage = LeadingInteger(GetIdiomaMenuSelText());
    return *g_tagLanguage;
}

}  // namespace vx
