#pragma once
// What the budget lists read from an object's extended data: its catalogue key,
// the list index of a component, a placed accessory, and the virtual object a
// drawn reference stands for.
#include <QString>
#include <optional>

class OdDbObject;

namespace vx {

// The key of "RUR_VX" element 1: the first piece when the text splits at U+000C
// into one or two non-empty pieces; nothing otherwise.
std::optional<QString> BudgetKey(const OdDbObject& object);

// The key when the object carries both "RUR_VX" and "VX_LEMAG_ORC" data and has one.
std::optional<QString> ComponentKey(const OdDbObject& object);
// "VX_LEMAG_ORC" element 3 as a 16-bit integer; 0 when missing or of another type.
int ComponentIndex(const OdDbObject& object);

struct PlacedAccessory {
    QString key;
    int index = 0;
    int quantity = 0;
};
// "VX_ORC" key, index and quantity; nothing without that data or with an empty key.
std::optional<PlacedAccessory> ReadPlacedAccessory(const OdDbObject& object);

// The handle text of the virtual object a reference represents: the first present
// of "RUR_LAYOUT_PAINEL" element 1, "RUR_VX_UNIFILAR" element 1 and
// "RUR_VX_REPRESENTACAO" element 2; nothing when it carries none of them.
std::optional<QString> RepresentedHandle(const OdDbObject& object);

}  // namespace vx
