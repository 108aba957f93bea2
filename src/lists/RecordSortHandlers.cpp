// ordena_lista_descrit: sorts a list of records (sub-lists) by their first element.
#include "src/module/Convention.h"
#include "src/module/Handlers.h"

#include <algorithm>
#include <vector>

namespace vxfn {

namespace {

constexpr int kSortStatus = 1;   // the status the add-in's code expects of this call

struct Record {
    std::vector<resbuf*> nodes;   // its own RTLB first, its RTLE included

    // The element after the record's own RTLB (an empty record's is its RTLE).
    const resbuf* key() const { return nodes.size() > 1 ? nodes[1] : nullptr; }
};

// Keys of different kinds are ordered by kind: numbers (16- and 32-bit integers
// and reals, compared by value), then texts, then every other kind, whose
// records keep their input order. Within a kind the order is the natural one.
enum class KeyKind { Number, Text, Other };

KeyKind kindOf(const resbuf* key)
{
    switch (key ? key->restype : RTNONE) {
    case RTSHORT:
    case RTLONG:
    case RTREAL: return KeyKind::Number;
    case RTSTR: return KeyKind::Text;
    default: return KeyKind::Other;
    }
}

double numberOf(const resbuf* key)
{
    switch (key->restype) {
    case RTSHORT: return key->resval.rint;
    case RTLONG: return key->resval.rlong;
    default: return key->resval.rreal;
    }
}

// Ordinal comparison of UTF-16 code units, a proper prefix first.
bool textLess(const char16_t* left, const char16_t* right)
{
    const std::u16string_view a(left ? left : u""), b(right ? right : u"");
    return a < b;
}

bool keyLess(const resbuf* left, const resbuf* right)
{
    const KeyKind leftKind = kindOf(left), rightKind = kindOf(right);
    if (leftKind != rightKind)
        return leftKind < rightKind;
    switch (leftKind) {
    case KeyKind::Number: return numberOf(left) < numberOf(right);
    case KeyKind::Text: return textLess(left->resval.rstring, right->resval.rstring);
    case KeyKind::Other: return false;
    }
    return false;
}

// The records of the chain: every RTLB directly inside a top-level list starts
// one, and every node after it at that depth or deeper belongs to it.
std::vector<Record> splitRecords(const std::vector<resbuf*>& nodes)
{
    std::vector<Record> records;
    int depth = 0;
    for (resbuf* node : nodes) {
        if (node->restype == RTLE)
            --depth;
        if (node->restype == RTLB && depth == 1)
            records.emplace_back();
        if (depth >= 1 && !records.empty())
            records.back().nodes.push_back(node);
        if (node->restype == RTLB)
            ++depth;
    }
    return records;
}

}  // namespace

int ordena_lista_descrit()
{
    CFxFunctionServices* services = ActiveFunctionServices();
    if (!services)
        return RTERROR;
    resbuf* head = services->getArguments();
    std::vector<resbuf*> nodes;
    for (resbuf* node = head; node; node = node->next)
        nodes.push_back(node);

    std::vector<Record> records = splitRecords(nodes);
    if (records.empty()) {
        services->returnNil();
    } else {
        std::stable_sort(records.begin(), records.end(), [](const Record& left, const Record& right) {
            return keyLess(left.key(), right.key());
        });
        std::vector<resbuf*> sorted;
        for (const Record& record : records)
            sorted.insert(sorted.end(), record.nodes.begin(), record.nodes.end());
        for (size_t i = 0; i < sorted.size(); ++i)
            sorted[i]->next = i + 1 < sorted.size() ? sorted[i + 1] : nullptr;
        services->returnList(sorted.front());
    }

    // Relink the argument chain as it came, so that every node is released once.
    for (size_t i = 0; i < nodes.size(); ++i)
        nodes[i]->next = i + 1 < nodes.size() ? nodes[i + 1] : nullptr;
    services->releaseChain(head);
    return kSortStatus;
}

}  // namespace vxfn
