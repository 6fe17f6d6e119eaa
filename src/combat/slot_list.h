// The definition tables loaded from a list file (effects, bullets, weapons): each listed name is
// loaded into the next free slot, and a name that fails to load takes no slot, so the loaded
// definitions always stand together from the first slot.
#pragma once

#include <string>
#include <vector>

#include "core/types.h"
#include "media/media.h"
#include "media/tagged_file.h"

namespace mf {

// load(slot, name) returns 0 on success; reset(slot) empties a slot a failed load left behind.
// Returns how many names the list held.
template <class Def, int N, class Load, class Reset>
int LoadSlotList(Media& m, const std::string& listPath, Def (&slots)[N], Load load, Reset reset) {
    std::vector<NameField> names(N);
    const int count = ReadListFile(m.files, m.line, listPath, names.data(), N);
    int next = 0;
    for (int i = 0; i < N && names[static_cast<std::size_t>(i)].isSet; ++i) {
        Def& slot = slots[next];
        if (load(slot, names[static_cast<std::size_t>(i)].text) == 0) {
            ++next;
        } else {
            reset(slot);
        }
    }
    return count;
}

}  // namespace mf
