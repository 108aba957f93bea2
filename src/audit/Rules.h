#pragma once
// The fifteen rule classes. Each check lives in the file of its family:
// RelationRule.cpp, TerminalRules.cpp, ComponentCatalogueRules.cpp,
// CCRegraCompRelDupl.cpp, CCRegraCompOverlay.cpp, CCRegraFabriDiff.cpp,
// WireRules.cpp, CableRules.cpp, CCRegraConexoesManuais.cpp.
#include <QHash>
#include <QString>
#include <vector>

#include "src/audit/CCRegra.h"
#include "src/audit/ListExclusions.h"

#define VX_RULE_CLASS(Name)                                   \
    class Name : public CCRegra {                             \
    public:                                                   \
        using CCRegra::CCRegra;                               \
        void Check() override;                                \
    };

VX_RULE_CLASS(CCRegraSemRel)
VX_RULE_CLASS(CCRegraBrnSemAttNum)
VX_RULE_CLASS(CCRegraBrnSemAttRegua)
VX_RULE_CLASS(CCRegraBrnAttVazio)
VX_RULE_CLASS(CCRegraCompExcluidoBD)
VX_RULE_CLASS(CCRegraAcessExcluidoBD)
VX_RULE_CLASS(CCRegraFabriDiff)
VX_RULE_CLASS(CCRegraDBWireNotFound)
VX_RULE_CLASS(CCRegraDBCableNotFound)
VX_RULE_CLASS(CCRegraConexoesManuais)

#undef VX_RULE_CLASS

// Terminals seen so far in the whole drawing, by number.
class CCRegraBrnNumDupli : public CCRegra {
public:
    using CCRegra::CCRegra;
    void Check() override;

private:
    QHash<QString, std::vector<OdDbObjectId>> m_withNumber;
};

// Components seen so far in the whole drawing, by relation.
class CCRegraCompRelDupl : public CCRegra {
public:
    using CCRegra::CCRegra;
    void Check() override;

private:
    QHash<QString, std::vector<OdDbObjectId>> m_sharingRelation;
};

class CCRegraCompOverlay : public CCRegra {
public:
    using CCRegra::CCRegra;
    void Check() override;
};

class CCRegraNImpFioLst : public CCRegra {
public:
    using CCRegra::CCRegra;
    void Check() override;

private:
    ListExclusions m_exclusions;
};

class CCRegraNImpCaboLst : public CCRegra {
public:
    using CCRegra::CCRegra;
    void Check() override;

private:
    ListExclusions m_exclusions;
};
