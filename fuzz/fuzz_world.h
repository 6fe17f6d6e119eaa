// What the fuzz targets share: a temporary copy of the shipped text files that the game reads as
// its data tree, the pictures and sounds of the shipped data faked by size so nothing is decoded
// unless a target asks for it, and a way to reuse one block of memory for each input's records.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "platform/recording/recording_platform.h"

namespace mf::fuzz {

namespace fs = std::filesystem;

struct FakePicture {
    std::string path;  // the game's path, "data\graphic\plain\x.png"
    int width = 0;
    int height = 0;
};

// A data tree in a temporary directory named after the process (in memory when /dev/shm is
// there), removed when the process ends in order. A run that ends on a crash or a timeout (each
// input of a -fork run is a process of its own) leaves its tree behind; the next run removes it.
struct DataTree {
    fs::path root;  // stands for the program's directory: data\ lies below it
    std::vector<FakePicture> pictures;
    std::vector<std::string> sounds;
    // Once ServeFromMemory has read them: the tree's text files, which every platform made on
    // the tree serves from memory instead of the disk.
    std::shared_ptr<RecordingPlatform::FileTable> files;
    fs::path data() const { return root / "data"; }
};

// Where the shipped data is: MF_SOURCE_DIR in the environment, else the source tree the target
// was built from.
fs::path SourceData();

// The game's backslash form of a path relative to the data directory.
std::string GamePath(const fs::path& relative);

// A native path below root for a game path ("data\audio\se\x.wav").
fs::path NativePath(const fs::path& root, const std::string& gamePath);

void WriteBytes(const fs::path& file, const std::uint8_t* data, std::size_t size);
void WriteText(const fs::path& file, const std::string& text);

// Copies the shipped text files into a fresh tree, leaving out those `skip` names (relative to
// the data directory); pictures and sounds are listed to be faked instead of copied.
DataTree MakeDataTree(const std::function<bool(const fs::path& relative)>& skip = {});

// Rewrites the tree's effect list with just the appear and death effects its unit files name:
// the main game loads the whole table on every entry, and the rest would only slow each input.
void KeepUnitEffects(const fs::path& data);

// Reads every text file of the tree into its file table, once its files are as the target
// wants them. Platforms on the tree then read files from the table without a system call; a
// name the table lacks is missing, as it is on the disk, and the shipped pictures and sounds
// stay faked by size. A target whose reader is the file layer itself leaves its tree on the disk.
void ServeFromMemory(DataTree& tree);

// Puts the bytes at a game path of the tree: into its file table when it has one (every platform
// on the tree sees them at its next open), else into a file on the disk.
void PutFile(const DataTree& tree, const std::string& gamePath, const std::uint8_t* data,
             std::size_t size);

// A recording platform on the tree, with the same seed every time, loose files only, the
// tree's pictures and sounds faked, and its text files served from memory once read.
std::unique_ptr<RecordingPlatform> MakePlatform(const DataTree& tree);

// One block of memory that holds a fresh T for each input. Records this large would otherwise be
// mapped afresh by the sanitizer's allocator for every input, and the page faults cost more than
// the rest of the input together.
template <class T>
class Reused {
  public:
    static_assert(alignof(T) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__);
    ~Reused() { Drop(); }
    template <class... Args>
    T& Make(Args&&... args) {
        Drop();
        object_ = new (storage_.get()) T(std::forward<Args>(args)...);
        return *object_;
    }
    void Drop() {
        if (object_ != nullptr) object_->~T();
        object_ = nullptr;
    }

  private:
    std::unique_ptr<std::byte[]> storage_{new std::byte[sizeof(T)]};
    T* object_ = nullptr;
};

}  // namespace mf::fuzz
