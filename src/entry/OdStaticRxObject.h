#pragma once
// A module object that lives as long as its loader wants it: taking and
// dropping references does nothing, it is destroyed only by deleteModule.
template <class Base>
class OdStaticRxObject : public Base {
public:
    void addRef() override {}
    void release() override {}
    long numRefs() const override { return 1; }
};
