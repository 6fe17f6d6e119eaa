// Live objects of one kind (effects, and later units, bullets and items) kept as plain records
// in one contiguous vector, in the order they were spawned.
//
// - What a pass over the list spawns waits in a spawn buffer and joins the list when the pass
//   ends, so the pass never sees the vector move under it.
// - An object is killed by setting its `dead` flag; RemoveDead drops the dead once per frame and
//   keeps the order of the rest.
// - A reference that must outlive a frame is a Handle (slot and generation). Get returns null
//   once the object was removed, however the vector moved in between; never keep a pointer.
#pragma once

#include <algorithm>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace mf {

struct Handle {
    std::uint32_t slot = 0;
    std::uint32_t generation = 0;  // 0: no object
    bool IsSet() const { return generation != 0; }
    friend bool operator==(const Handle&, const Handle&) = default;
};

template <class T>
class LiveList {
  public:
    void Reserve(std::size_t count) {
        items_.reserve(count);
        itemSlots_.reserve(count);
        slots_.reserve(count);
    }

    // Adds an object and returns its handle, good at once (also while it waits in the spawn
    // buffer of a running pass).
    Handle Add(const T& item) {
        const std::uint32_t slot = TakeSlot();
        Slot& s = slots_[slot];
        if (inPass_) {
            s.buffered = true;
            s.index = static_cast<std::uint32_t>(spawned_.size());
            spawned_.push_back(item);
            spawnedSlots_.push_back(slot);
        } else {
            s.buffered = false;
            s.index = static_cast<std::uint32_t>(items_.size());
            items_.push_back(item);
            itemSlots_.push_back(slot);
        }
        return Handle{slot, s.generation};
    }

    // The object behind a handle, or null when it is gone. The pointer is good until the next
    // Add, RemoveDead or Clear.
    T* Get(Handle h) {
        if (!h.IsSet() || h.slot >= slots_.size()) return nullptr;
        const Slot& s = slots_[h.slot];
        if (!s.used || s.generation != h.generation) return nullptr;
        return s.buffered ? &spawned_[s.index] : &items_[s.index];
    }
    const T* Get(Handle h) const { return const_cast<LiveList*>(this)->Get(h); }

    // A pass is one loop over the list; spawns during it are appended when it ends.
    void BeginPass() { inPass_ = true; }
    void EndPass() {
        inPass_ = false;
        for (std::size_t i = 0; i < spawned_.size(); ++i) {
            Slot& s = slots_[spawnedSlots_[i]];
            s.buffered = false;
            s.index = static_cast<std::uint32_t>(items_.size());
            items_.push_back(spawned_[i]);
            itemSlots_.push_back(spawnedSlots_[i]);
        }
        spawned_.clear();
        spawnedSlots_.clear();
    }

    // Drops every object whose dead flag is set; the others keep their order and handles.
    void RemoveDead() {
        assert(!inPass_ && "removing while a pass walks the list");
        std::size_t kept = 0;
        for (std::size_t i = 0; i < items_.size(); ++i) {
            const std::uint32_t slot = itemSlots_[i];
            if (items_[i].dead) {
                FreeSlot(slot);
                continue;
            }
            if (kept != i) {
                items_[kept] = items_[i];
                itemSlots_[kept] = slot;
            }
            slots_[slot].index = static_cast<std::uint32_t>(kept);
            ++kept;
        }
        items_.resize(kept);
        itemSlots_.resize(kept);
    }

    // Puts the list in ascending order of key(object), keeping the order of equal keys; handles
    // stay good. key must give a strict weak order (no NaN). A list already in order is only
    // walked once.
    template <class KeyFn>
    void StableSortBy(KeyFn key) {
        assert(!inPass_ && "sorting while a pass walks the list");
        bool sorted = true;
        for (std::size_t i = 1; i < items_.size() && sorted; ++i) {
            if (key(items_[i]) < key(items_[i - 1])) sorted = false;
        }
        if (sorted) return;
        order_.resize(items_.size());
        for (std::size_t i = 0; i < order_.size(); ++i) order_[i] = static_cast<std::uint32_t>(i);
        std::stable_sort(order_.begin(), order_.end(), [&](std::uint32_t a, std::uint32_t b) {
            return key(items_[a]) < key(items_[b]);
        });
        scratch_.clear();
        scratchSlots_.clear();
        scratch_.reserve(items_.size());
        scratchSlots_.reserve(items_.size());
        for (std::uint32_t from : order_) {
            scratch_.push_back(std::move(items_[from]));
            scratchSlots_.push_back(itemSlots_[from]);
            slots_[itemSlots_[from]].index = static_cast<std::uint32_t>(scratch_.size() - 1);
        }
        items_.swap(scratch_);
        itemSlots_.swap(scratchSlots_);
    }

    // The handle of the object at a list position.
    Handle HandleAt(std::size_t i) const {
        const std::uint32_t slot = itemSlots_[i];
        return Handle{slot, slots_[slot].generation};
    }

    // Removes everything, the spawn buffer included; every handle reads as gone.
    void Clear() {
        assert(!inPass_ && "clearing while a pass walks the list");
        for (std::uint32_t slot : itemSlots_) FreeSlot(slot);
        for (std::uint32_t slot : spawnedSlots_) FreeSlot(slot);
        items_.clear();
        itemSlots_.clear();
        spawned_.clear();
        spawnedSlots_.clear();
    }

    // The objects in the list (not those waiting in the spawn buffer), in spawn order.
    std::size_t size() const { return items_.size(); }
    bool empty() const { return items_.empty(); }
    T& operator[](std::size_t i) { return items_[i]; }
    const T& operator[](std::size_t i) const { return items_[i]; }
    T& front() { return items_.front(); }
    T& back() { return items_.back(); }
    typename std::vector<T>::iterator begin() { return items_.begin(); }
    typename std::vector<T>::iterator end() { return items_.end(); }
    typename std::vector<T>::const_iterator begin() const { return items_.begin(); }
    typename std::vector<T>::const_iterator end() const { return items_.end(); }

  private:
    struct Slot {
        std::uint32_t index = 0;  // into items_, or into spawned_ while buffered
        std::uint32_t generation = 1;
        bool used = false;
        bool buffered = false;
    };

    std::uint32_t TakeSlot() {
        std::uint32_t slot;
        if (!freeSlots_.empty()) {
            slot = freeSlots_.back();
            freeSlots_.pop_back();
        } else {
            slot = static_cast<std::uint32_t>(slots_.size());
            slots_.push_back(Slot{});
        }
        slots_[slot].used = true;
        return slot;
    }

    void FreeSlot(std::uint32_t slot) {
        Slot& s = slots_[slot];
        s.used = false;
        s.generation += 1;
        if (s.generation == 0) s.generation = 1;  // 0 is "no object"
        freeSlots_.push_back(slot);
    }

    std::vector<T> items_;
    std::vector<std::uint32_t> itemSlots_;  // the slot of each object, parallel to items_
    std::vector<T> spawned_;
    std::vector<std::uint32_t> spawnedSlots_;
    std::vector<Slot> slots_;
    std::vector<std::uint32_t> order_;  // scratch of StableSortBy
    std::vector<T> scratch_;
    std::vector<std::uint32_t> scratchSlots_;
    std::vector<std::uint32_t> freeSlots_;
    bool inPass_ = false;
};

}  // namespace mf
