/*
 * Decodes PNG sheets lazily, and optionally ahead of need on worker threads. Each sheet guards a
 * four-state machine with its own mutex. Whoever first finds it waiting, a worker through
 * DecodeIfWaiting or a caller through Pixels, decodes it outside the lock. Any other caller of
 * Pixels waits on done_ until the sheet is decoded or failed. The pool holds weak pointers in a
 * queue whose first firstCount_ entries are priority ones, so queued work never keeps a sheet
 * alive.
 */
#include "platform/picture_decoder.h"

#include <new>
#include <utility>

#include "platform/png_codec.h"

namespace mf {

std::shared_ptr<PictureSheet> PictureSheet::FromFile(std::vector<std::uint8_t> bytes,
                                                     std::string name) {
    int width = 0;
    int height = 0;
    // Only the size is read here, so loading costs no decode; on a bad header no sheet is built.
    if (!PngSize(bytes.data(), bytes.size(), width, height)) return nullptr;
    return std::make_shared<PictureSheet>(std::move(bytes), std::move(name), width, height);
}

PictureSheet::PictureSheet(std::vector<std::uint8_t> bytes, std::string name, int width, int height)
    : bytes_(std::move(bytes)), name_(std::move(name)), width_(width), height_(height) {}

void PictureSheet::Decode(std::unique_lock<std::mutex>& lock) {
    // Marking kDecoding before unlocking stops a second thread from starting the same decode.
    // Pixels waits instead, and DecodeIfWaiting returns at once.
    state_ = State::kDecoding;
    lock.unlock();
    // Every byte is written by the decoder before anything reads it: no zero fill.
    const std::size_t size = static_cast<std::size_t>(width_) * height_ * 4;
    // nothrow turns an allocation failure into kFailed rather than an exception escaping a worker
    // thread.
    std::unique_ptr<std::uint8_t[]> pixels(new (std::nothrow) std::uint8_t[size]);
    const bool ok = pixels != nullptr &&
                    DecodePngInto(bytes_.data(), bytes_.size(), width_, height_, pixels.get());
    lock.lock();
    if (ok) pixels_ = std::move(pixels);
    state_ = ok ? State::kDecoded : State::kFailed;
    // Swapping with an empty vector releases the capacity, which clear would keep. The state never
    // returns to kWaiting, so the bytes are never read again.
    std::vector<std::uint8_t>().swap(bytes_);  // the file is not needed any more
    done_.notify_all();
}

const std::uint8_t* PictureSheet::Pixels() {
    std::unique_lock<std::mutex> lock(mutex_);
    if (state_ == State::kWaiting) Decode(lock);
    // The predicate also covers spurious wakeups, and it is already true when this thread did the
    // decode itself.
    done_.wait(lock, [this] { return state_ == State::kDecoded || state_ == State::kFailed; });
    return state_ == State::kDecoded ? pixels_.get() : nullptr;
}

void PictureSheet::DecodeIfWaiting() {
    std::unique_lock<std::mutex> lock(mutex_);
    if (state_ == State::kWaiting) Decode(lock);
}

PictureDecoder::PictureDecoder(int threads) {
    // With zero threads no worker exists, so Add and AddFirst do nothing and every decode happens
    // in Pixels.
    for (int i = 0; i < threads; ++i) workers_.emplace_back([this] { Work(); });
}

PictureDecoder::~PictureDecoder() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
        // Dropping pending entries lets the workers exit at once. A worker in the middle of a
        // decode finishes that sheet before the join returns.
        queue_.clear();
    }
    wake_.notify_all();
    for (std::thread& t : workers_) t.join();
}

void PictureDecoder::Add(const std::shared_ptr<PictureSheet>& sheet) {
    if (workers_.empty() || sheet == nullptr) return;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        queue_.push_back(sheet);
    }
    wake_.notify_one();
}

void PictureDecoder::AddFirst(const std::shared_ptr<PictureSheet>& sheet) {
    if (workers_.empty() || sheet == nullptr) return;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Its place further back is skipped once it is decoded.
        queue_.insert(queue_.begin() + static_cast<std::ptrdiff_t>(firstCount_), sheet);
        ++firstCount_;
    }
    wake_.notify_one();
}

void PictureDecoder::Clear() {
    std::lock_guard<std::mutex> lock(mutex_);
    queue_.clear();
    firstCount_ = 0;
}

void PictureDecoder::Work() {
    for (;;) {
        std::shared_ptr<PictureSheet> sheet;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
            if (stopping_) return;
            // An expired weak pointer locks to null, so a sheet released before its turn is
            // skipped. The local shared_ptr keeps a live sheet alive through its decode.
            sheet = queue_.front().lock();
            queue_.pop_front();
            // Pops come from the front, where the priority entries are, so the count falls with
            // each one and stays zero once only Add entries remain.
            if (firstCount_ > 0) --firstCount_;
        }
        if (sheet != nullptr) sheet->DecodeIfWaiting();
    }
}

}  // namespace mf
