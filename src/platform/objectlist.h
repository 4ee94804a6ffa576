#pragma once

#include "errors.h"

#include <QString>
#include <algorithm>
#include <memory>
#include <vector>

namespace platform {

// Owning list of objects: the list frees its items. Items() with an index
// outside 0 .. Count() - 1 raises EArgumentOutOfRange with "List index out of
// bounds (<index>)".
template <typename T> class TObjectList {
public:
    TObjectList() = default;
    TObjectList(const TObjectList&) = delete;
    TObjectList& operator=(const TObjectList&) = delete;
    TObjectList(TObjectList&&) noexcept = default;
    TObjectList& operator=(TObjectList&&) noexcept = default;
    virtual ~TObjectList() = default;

    // Creates an item with its default constructor, appends it and returns it.
    T* New() { return Add(std::make_unique<T>()); }
    T* Add() { return New(); }
    // Takes ownership of `item` and appends it.
    T* Add(std::unique_ptr<T> item) {
        m_items.push_back(std::move(item));
        return m_items.back().get();
    }
    T* Items(int index) const { return m_items[checked(index)].get(); }
    T* operator[](int index) const { return Items(index); }
    // Frees the item at `index` and puts `item` in its place.
    void SetItem(int index, std::unique_ptr<T> item) { m_items[checked(index)] = std::move(item); }
    // Takes ownership of `item` and puts it at `index` (0 .. Count()).
    void Insert(int index, std::unique_ptr<T> item) {
        if (index < 0 || index > Count())
            throw EArgumentOutOfRange(QStringLiteral("List index out of bounds (%1)").arg(index));
        m_items.insert(m_items.begin() + index, std::move(item));
    }
    // Stable sort by `less` on the items.
    template <typename Less> void Sort(Less less) {
        std::stable_sort(m_items.begin(), m_items.end(),
                         [&](const std::unique_ptr<T>& a, const std::unique_ptr<T>& b) { return less(*a, *b); });
    }
    void Delete(int index) { m_items.erase(m_items.begin() + checked(index)); }
    T* First() const { return Items(0); }
    T* Last() const { return Items(Count() - 1); }
    int Count() const { return static_cast<int>(m_items.size()); }
    bool IsEmpty() const { return m_items.empty(); }
    void Clear() { m_items.clear(); }

    auto begin() const { return m_items.begin(); }
    auto end() const { return m_items.end(); }

private:
    std::size_t checked(int index) const {
        if (index < 0 || index >= Count())
            throw EArgumentOutOfRange(QStringLiteral("List index out of bounds (%1)").arg(index));
        return static_cast<std::size_t>(index);
    }

    std::vector<std::unique_ptr<T>> m_items;
};

} // namespace platform
