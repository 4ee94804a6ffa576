#pragma once

#include "platform/objectlist.h"

#include <memory>

namespace nfe {

// Owning list of a document group. Copying a list (copy construction,
// assignment or Assign) empties the target and fills it with new items copied
// from the source, so the copy shares no object with it; the target keeps its
// own list object.
template <typename T> class TNFeCollection : public platform::TObjectList<T> {
public:
    TNFeCollection() = default;
    TNFeCollection(const TNFeCollection& source) : platform::TObjectList<T>() { Assign(source); }
    TNFeCollection& operator=(const TNFeCollection& source) {
        Assign(source);
        return *this;
    }
    ~TNFeCollection() override = default;

    // The item at a zero-based index (the same check as Items).
    T* GetItem(int index) const { return this->Items(index); }

    void Assign(const TNFeCollection& source) {
        if (&source == this)
            return;
        this->Clear();
        for (const auto& item : source)
            this->Add(std::make_unique<T>(*item));
    }
};

} // namespace nfe
