/*
 * Wraps a vector in virtual list operations, so that a registered class can be a list and its
 * subclasses can override single operations. Positions are checked before the vector is touched,
 * and a bad one throws and leaves the list unchanged.
 */
#pragma once

#include <vector>

#include "core/util/marks/inspector_marks.h"
#include "engine/base/containers.h"
#include "engine/base/exception.h"
#include "engine/reflect/register.h"

namespace Core {

// Lets a list be held or recognised without naming its element type.
class ListableBase : public virtual Object {};

/// The base of a registered class that is a list. A bad index throws `OutOfRangeException`.
template <class T>
class Listable : public ListableBase {
public:
    QUOR_TEMPLATE_TYPE(Listable) {
        type.Abstract();
        QUOR_FIELD(m_List).Mark(FlattenAttribute());
    }

    virtual const T& operator[](int index) const { return At(m_List, index); }
    virtual void Set(int index, T item) { At(m_List, index) = std::move(item); }
    virtual int IndexOf(const T& item) const { return engine::IndexOf(m_List, item); }

    virtual void Insert(int index, T item) {
        // An index equal to the count appends. Any other goes through `At` just for its check:
        // with three items, 3 appends and 4 throws.
        if (index != Count()) At(m_List, index);
        m_List.insert(m_List.begin() + index, std::move(item));
    }

    virtual void RemoveAt(int index) {
        // Called for its check alone, since erasing past the end of a vector is undefined.
        At(m_List, index);
        m_List.erase(m_List.begin() + index);
    }

    virtual int Count() const { return CountOf(m_List); }
    virtual bool IsReadOnly() const { return false; }
    virtual void Add(T item) { m_List.push_back(std::move(item)); }
    virtual void Clear() { m_List.clear(); }
    virtual bool Contains(const T& item) const { return ContainsItem(m_List, item); }

    virtual void CopyTo(std::vector<T>& array, int arrayIndex) const {
        // The negative test must come first: the sum is unsigned, so -1 with three items would
        // wrap to 2 and could pass. The array is not grown.
        if (arrayIndex < 0 || arrayIndex + m_List.size() > array.size()) {
            throw engine::OutOfRangeException("The list does not fit into the array");
        }
        std::copy(m_List.begin(), m_List.end(), array.begin() + arrayIndex);
    }

    virtual bool Remove(const T& item) { return RemoveFirst(m_List, item); }

    // Iteration is read-only, and adding or removing items during it can invalidate the iterators.
    auto begin() const { return m_List.begin(); }
    auto end() const { return m_List.end(); }

protected:
    Listable() = default;

private:
    std::vector<T> m_List;
};

} // namespace Core
