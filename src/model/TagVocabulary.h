#pragma once
// Attribute-tag roles of electrical objects and their names in the three
// interface languages, and the rules by which a drawing's tag is recognised.
#include <QString>
#include <array>
#include <cstdint>

namespace vx {

// 1 Portuguese, 2 English, 3 Spanish; any other value picks Portuguese names.
using TagLanguage = int32_t;

enum class TagRole {
    Relation,
    Connection,
    Wire,
    Cable,
    Strip,
    Number,
    ContactPosition,
    PinIdentifier,
    Distance,
};

inline constexpr TagLanguage kTagLanguages[] = {1, 2, 3};

QString TagFor(TagRole role, TagLanguage language);
// The role's tags in the order of kTagLanguages.
const std::array<QString, 3>& TagsFor(TagRole role);
// TagFor(role, CurrentTagLanguage()): the name new attributes are written with.
QString TagFor(TagRole role);

// Whether a tag plays the role in any language (see TagVocabulary.cpp for the
// per-role rules: whole-name match, Wire's extra name, Connection's prefixes).
bool IsTag(TagRole role, const QString& tag);

// The interface language, read from IdiomaMenuSel on first use and then kept
// for the life of the module.
TagLanguage CurrentTagLanguage();

// The integer at the start of a text by the C library's wide atoi rule:
// leading white space, an optional sign, digits; no number gives 0.
int32_t LeadingInteger(const QString& text);

}  // namespace vx
