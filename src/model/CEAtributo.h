#pragma once
// The attribute record the drawing-access operations produce, and the list of
// such records with its lookups by tag and by tag role.
#include <QString>
#include <memory>
#include <vector>

#include "platform/oda/OdDbObjectId.h"
#include "platform/oda/OdGe.h"
#include "src/model/TagVocabulary.h"

namespace vx {

struct CEAtributo {
    QString tag;        // the tag that was asked for, not the one stored in the drawing
    QString prompt;     // of the attribute definition; empty unless asked for
    QString text;       // trimmed text string
    QString spareText;  // always empty
    OdDbObjectId id;
    bool flag = false;  // the attribute's invisibility
};

// Owns its records; "remove" operations hand a record back to the caller instead
// of destroying it.
class CEListaAtributos {
public:
    CEListaAtributos() = default;
    ~CEListaAtributos() { DestroyAll(); }
    CEListaAtributos(const CEListaAtributos&) = delete;
    CEListaAtributos& operator=(const CEListaAtributos&) = delete;

    void Add(std::unique_ptr<CEAtributo> record) { m_records.push_back(std::move(record)); }
    int Count() const { return static_cast<int>(m_records.size()); }
    CEAtributo* At(int index) const { return m_records.at(static_cast<size_t>(index)).get(); }

    // First record whose tag equals the text, both upper-cased; null when none.
    CEAtributo* FindByTag(const QString& tag) const;
    std::unique_ptr<CEAtributo> RemoveByTag(const QString& tag);

    // First record whose tag plays the role (IsTag); null when none. Meant for
    // Relation, Strip, Number, ContactPosition, PinIdentifier and Cable.
    CEAtributo* FirstOfRole(TagRole role) const;
    // Takes every record of the role out, keeping the others in order.
    std::vector<std::unique_ptr<CEAtributo>> RemoveAllOfRole(TagRole role);

    // Destroys the records from the last to the first and empties the list.
    void DestroyAll();

private:
    std::vector<std::unique_ptr<CEAtributo>> m_records;
};

// Position of the record's attribute; the origin when its id cannot be opened.
OdGePoint3d AttributePosition(const CEAtributo& record);

}  // namespace vx
