// The two player characters: vorsk flies after the pointer, tavik walks by the keys. Their
// units, and whether each is present, down or dead, live in the unit world (the units chase
// and hurt them there); this record will hold the rest: weapon slots, love points, the display
// pulses.
#pragma once

namespace mf {

struct CharacterPair {};

}  // namespace mf
