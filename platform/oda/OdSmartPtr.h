#pragma once
// Counted references to opened objects. Every smart pointer holds the object open;
// when the last one goes the object is closed (or deleted, if it never joined a database).
#include <cstddef>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

namespace OdDb {
enum OpenMode { kNotOpen = -1, kForRead = 0, kForWrite = 1 };
// What a copy does when the target already has a symbol-table record of the same name.
enum DuplicateRecordCloning { kDrcIgnore = 0, kDrcReplace = 1 };
}

template <class T>
class OdSmartPtr {
public:
    OdSmartPtr() = default;
    OdSmartPtr(std::nullptr_t) {}
    // Takes a new reference to obj (used by the database when opening).
    explicit OdSmartPtr(T* obj) : m_obj(obj) { if (m_obj) m_obj->addRef(); }
    OdSmartPtr(const OdSmartPtr& other) : OdSmartPtr(other.m_obj) {}
    OdSmartPtr(OdSmartPtr&& other) noexcept : m_obj(std::exchange(other.m_obj, nullptr)) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    OdSmartPtr(const OdSmartPtr<U>& other) : OdSmartPtr(static_cast<T*>(other.get())) {}
    ~OdSmartPtr() { release(); }

    OdSmartPtr& operator=(OdSmartPtr other) noexcept { std::swap(m_obj, other.m_obj); return *this; }

    // Drops this reference; the object closes when no reference is left.
    void release() { if (m_obj) std::exchange(m_obj, nullptr)->releaseRef(); }

    T* get() const { return m_obj; }
    T* operator->() const { return m_obj; }
    T& operator*() const { return *m_obj; }
    explicit operator bool() const { return m_obj != nullptr; }
    bool isNull() const { return m_obj == nullptr; }

    // The same object as class U, or a null pointer when it is not one. A class
    // nothing derives from is told by its exact type, far cheaper than a search of
    // the class tree; walks over whole drawings ask this of every object.
    template <class U> OdSmartPtr<U> cast() const
    {
        if constexpr (std::is_final_v<U>)
            return OdSmartPtr<U>(m_obj && typeid(*m_obj) == typeid(U) ? static_cast<U*>(m_obj) : nullptr);
        else
            return OdSmartPtr<U>(dynamic_cast<U*>(m_obj));
    }

private:
    T* m_obj = nullptr;
};

class OdDbObject;
using OdDbObjectPtr = OdSmartPtr<OdDbObject>;
