// A scene's pictures and sounds written once, as a table of (member, name), so that the code
// that loads them and the code that frees them can never disagree.
#pragma once

#include <span>

#include "media/graphics.h"
#include "media/sound.h"

namespace mf {

struct Media;

template <class Owner>
struct AssetEntry {
    PlainImage Owner::*plain = nullptr;
    GridStrip Owner::*grid = nullptr;
    SoundEffect Owner::*sound = nullptr;
    const char* name = "";
};

template <class Owner>
constexpr AssetEntry<Owner> Asset(PlainImage Owner::*field, const char* name) {
    return {field, nullptr, nullptr, name};
}
template <class Owner>
constexpr AssetEntry<Owner> Asset(GridStrip Owner::*field, const char* name) {
    return {nullptr, field, nullptr, name};
}
template <class Owner>
constexpr AssetEntry<Owner> Asset(SoundEffect Owner::*field, const char* name) {
    return {nullptr, nullptr, field, name};
}

// Loads every entry, in table order.
template <class Owner>
void LoadAssets(Media& m, Owner& owner, std::span<const AssetEntry<Owner>> assets) {
    for (const AssetEntry<Owner>& a : assets) {
        if (a.plain != nullptr) LoadPlainImage(m, owner.*a.plain, a.name);
        if (a.grid != nullptr) LoadGridStrip(m, owner.*a.grid, a.name);
        if (a.sound != nullptr) LoadSoundEffect(m, owner.*a.sound, a.name);
    }
}

template <class Owner>
void FreeAssets(Media& m, Owner& owner, std::span<const AssetEntry<Owner>> assets) {
    for (const AssetEntry<Owner>& a : assets) {
        if (a.plain != nullptr) FreePlainImage(m, owner.*a.plain);
        if (a.grid != nullptr) FreeGridStrip(m, owner.*a.grid);
        if (a.sound != nullptr) FreeSoundEffect(m, owner.*a.sound);
    }
}

}  // namespace mf
