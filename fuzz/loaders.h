// The readers of outside data that the loader targets drive, one entry per target. Each target
// is loader_main.cpp built with MF_FUZZ_LOADER naming its entry; run.sh runs them in turn.
#pragma once

#include <cstddef>
#include <cstdint>

namespace mf::fuzz {

struct Loader {
    const char* name;  // the target is NAME_fuzz
    // Once per process: builds the data tree and whatever else the loader needs.
    void (*start)();
    // One input: writes the bytes where the game will read them and drives the reader.
    void (*run)(const std::uint8_t* data, std::size_t size);
};

// The entry of that name, or null.
const Loader* FindLoader(const char* name);

}  // namespace mf::fuzz
