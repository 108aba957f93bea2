// What a block's name says it draws: terminals, contacts, page controls and
// components, one table of names against the four classes.
#include <gtest/gtest.h>

#include "src/model/BlockNameClasses.h"

namespace {

struct NameCase {
    const char* name;
    bool terminal;
    bool contact;
    bool control;
    bool component;
};

TEST(BlockNameClasses, EachNameFallsInTheClassesItsPrefixGives)
{
    const NameCase cases[] = {
        // name, then terminal, contact, control, component
        {"BORNE_2.5MM", true, false, false, false},
        {"BOR-SAK4", true, false, false, false},
        {"NA-13-14", false, true, false, true},
        {"NF-21-22", false, true, false, true},
        {"NAF-11-12-14", false, true, false, true},
        {"BT-START", false, true, false, true},
        {"BLK_CTR_DERIVACAO", false, false, true, false},
        {"BLK_CTR", false, false, true, false},
        {"MOTOR_3F", false, false, false, true},
        {"", false, false, false, true},
        // Prefixes compare with case and at the start only.
        {"borne_2.5mm", false, false, false, true},
        {"Bor-SAK4", false, false, false, true},
        {"na-13-14", false, false, false, true},
        {"blk_ctr_derivacao", false, false, false, true},
        {"X_BORNE", false, false, false, true},
        {"RELE_NA-13", false, false, false, true},
        // Near misses of a prefix are not the class.
        {"BORN", false, false, false, true},
        {"BOR_SAK4", false, false, false, true},
        {"NA_13", false, false, false, true},
        {"BLK_CT", false, false, false, true},
    };
    for (const NameCase& c : cases) {
        const QString name = QString::fromUtf8(c.name);
        SCOPED_TRACE(c.name);
        EXPECT_EQ(vx::IsTerminalBlockName(name), c.terminal);
        EXPECT_EQ(vx::IsContactBlockName(name), c.contact);
        EXPECT_EQ(vx::IsControlBlockName(name), c.control);
        EXPECT_EQ(vx::IsComponentBlockName(name), c.component);
    }
}

}  // namespace
