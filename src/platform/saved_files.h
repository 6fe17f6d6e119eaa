// The files the game writes for the player (config.ini, scoreNote.dat): plain files in the save
// place, never archived. A name is found in any letter case, as a copy made on a system that
// ignores case has it; a file spelled exactly wins, and a rewrite keeps the name it was found
// under.
#pragma once

#include <cstddef>
#include <filesystem>

#include "platform/data_files.h"

namespace mf {

class SavedFiles {
  public:
    virtual ~SavedFiles() = default;

    // Reads at most `capacity` bytes; returns the count read or -1 when the file is missing.
    virtual long ReadSavedFile(const char* name, void* buffer, std::size_t capacity) = 0;
    // Opens a saved file for reading line by line through DataFiles, like FileOpen.
    virtual FileHandle OpenSavedFile(const char* name) = 0;
    // Replaces the file as a whole; on failure the previous file is left as it was.
    virtual int WriteSavedFile(const char* name, const void* data, std::size_t size) = 0;
    // Where the saved files are written (the player's own directory for an installed game);
    // screenshots and replays go there too.
    virtual const std::filesystem::path& SaveDir() const = 0;
};

}  // namespace mf
