// Pictures are decoded when they are first needed, not when they are loaded: loading reads the
// file and its size, and a decoder pool (when there is one) decodes in the background meanwhile.
// A scene can thus load every picture it will show without waiting for all of them, and the
// first frame waits only for the pictures it draws.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace mf {

// One PNG file: its bytes until decoded, then its RGBA pixels (straight alpha, row by row).
class PictureSheet {
  public:
    // Takes the file's bytes; false (and nothing kept) when they do not start like a PNG of an
    // acceptable size.
    static std::shared_ptr<PictureSheet> FromFile(std::vector<std::uint8_t> bytes,
                                                  std::string name);

    int width() const { return width_; }
    int height() const { return height_; }
    const std::string& name() const { return name_; }

    // The pixels, decoding them here if nobody has begun to (or waiting for the pool's decode);
    // null when the file does not decode. The same answer every time.
    const std::uint8_t* Pixels();
    // Decodes now unless somebody already has or is (the pool's side).
    void DecodeIfWaiting();

    PictureSheet(std::vector<std::uint8_t> bytes, std::string name, int width, int height);

  private:
    enum class State { kWaiting, kDecoding, kDecoded, kFailed };
    void Decode(std::unique_lock<std::mutex>& lock);

    std::mutex mutex_;
    std::condition_variable done_;
    State state_ = State::kWaiting;
    std::vector<std::uint8_t> bytes_;
    std::unique_ptr<std::uint8_t[]> pixels_;
    std::string name_;
    int width_ = 0;
    int height_ = 0;
};

// Background threads that decode sheets in the order they were loaded. A sheet let go before
// its turn is skipped.
class PictureDecoder {
  public:
    explicit PictureDecoder(int threads);
    ~PictureDecoder();
    PictureDecoder(const PictureDecoder&) = delete;
    PictureDecoder& operator=(const PictureDecoder&) = delete;

    void Add(const std::shared_ptr<PictureSheet>& sheet);
    // Ahead of everything added with Add, behind what came through AddFirst before it.
    void AddFirst(const std::shared_ptr<PictureSheet>& sheet);
    // Drops whatever is still waiting (its sheets decode on demand if they are ever needed).
    void Clear();
    int threads() const { return static_cast<int>(workers_.size()); }

  private:
    void Work();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::weak_ptr<PictureSheet>> queue_;
    std::size_t firstCount_ = 0;  // how many at the queue's front came through AddFirst
    bool stopping_ = false;
    std::vector<std::thread> workers_;
};

}  // namespace mf
