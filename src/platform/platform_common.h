// What both backends share: the data-file layer, the saved files, the random generator, the
// frame counter, scripted input, colours and the blend state. A backend adds drawing, sound and
// real devices.
#pragma once

#include <cstdint>
#include <filesystem>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "platform/file_layer.h"
#include "platform/input_recorder.h"
#include "platform/input_script.h"
#include "platform/platform.h"

namespace mf {

struct PlatformOptions {
    std::filesystem::path root = ".";
    bool headless = false;
    int frameLimit = 0;                                    // 0 = run until closed
    std::vector<std::pair<int, std::string>> screenshots;  // frame, PNG path
    bool scriptedInput = false;
    std::vector<InputEvent> inputEvents;
    std::uint32_t seed = 0;
    std::string recordAudioPath;  // headless only: the mixed sound as a WAV file
    // Where config.ini and scoreNote.dat are kept (empty: in root), where an older run may have
    // left them (read until written anew; empty for none), and whether the place may have to be
    // made on the first write.
    std::filesystem::path saveDir;
    std::filesystem::path oldSaveDir;
    bool createSaveDir = false;
    std::string recordInputPath;  // --record-input: the run's input written as a script
    // Headless: paint every this many frames as a window would (0: only the screenshots' frames).
    int paintEvery = 0;
};

class PlatformCommon : public Platform {
  public:
    explicit PlatformCommon(const PlatformOptions& options);

    FileHandle FileOpen(const char* path) override;
    void FileClose(FileHandle handle) override;
    int FileSeek(FileHandle handle, long offset, int origin) override;
    int FileAtEnd(FileHandle handle) override;
    int FileReadLine(char* buffer, int size, FileHandle handle) override;
    void SetArchiveExtension(const char* extension) override;
    void SetArchiveKey(const char* key) override;

    long ReadSavedFile(const char* name, void* buffer, std::size_t capacity) override;
    FileHandle OpenSavedFile(const char* name) override;
    int WriteSavedFile(const char* name, const void* data, std::size_t size) override;

    void SampleInput() override;
    int GetMouseButtons() override;
    int GetWheelDelta(bool clear) override;
    void GetKeyboardState(std::uint8_t keys[256]) override;
    void GetMousePosition(int* x, int* y) override;
    void SetMousePosition(int x, int y) override;

    // Colours and the blend state are plain numbers to both backends; only how a draw uses
    // them differs.
    int MakeColor(int red, int green, int blue) override;
    void SetBlendMode(int mode, int parameter) override;
    void GetBlendMode(int* mode, int* parameter) override;

    int Random(int n) override;
    std::uint64_t RandomDraws() const override { return randomDraws_; }
    void RewindRandom(std::uint64_t draws) override;

    // Frames counted by SampleInput; the picture in the back buffer belongs to this frame.
    int frame() const { return frame_; }
    int FrameNumber() override { return frame_; }
    FileLayer& files() { return files_; }
    // The scripted state (tests may also set it directly).
    InputSnapshot& scriptedInput() { return scripted_; }
    void QueueInput(const std::vector<InputEvent>& events) override { script_.Append(events); }
    bool closeRequested() const { return closed_; }

    // Everything the game has read as input so far, as an input script with its seed.
    const std::string& InputRecording() const override { return recorder_.text(); }
    // False once the run outgrew what memory keeps of it (see InputRecorder).
    bool InputRecordingComplete() const override { return recorder_.complete(); }
    // Streams the recording to a file as it grows; false when the file cannot be written.
    bool RecordInputTo(const std::string& path) { return recorder_.StreamTo(path); }
    // Flags a replay of this run needs besides the seed (named in the recording's header).
    void SetReplayFlags(const std::string& flags) { recorder_.SetReplayFlags(flags); }
    // Memory keeps only the recording's header (a stream still gets every line).
    void KeepNoInputRecording() { recorder_.SetKeepLimit(0); }
    // Where the saved files are written (the player's own directory for an installed game).
    const std::filesystem::path& SaveDir() const override;
    // Where a saved file would be read from (any letter case; see SavedFiles), or empty.
    std::filesystem::path FindSavedFile(const char* name) const;
    // Writes the picture of this frame as a PNG once it is drawn (backends that draw).
    void RequestScreenshot(const std::filesystem::path& path) override {
        requestedShots_.emplace_back(frame_, path);
    }

  protected:
    // Real devices, for backends that have them: called by SampleInput when input is not
    // scripted.
    virtual void SampleDevices() {}
    virtual int DeviceMouseButtons() { return 0; }
    virtual int DeviceWheel(bool clear);
    virtual void DeviceKeys(std::uint8_t keys[256]);
    virtual void DeviceMousePosition(int* x, int* y);
    virtual void DeviceSetMousePosition(int, int) {}

    // The window's close button: ends the run, and the recording says so.
    void WindowClosed();

    // Whether a screenshot is due for the picture of this frame.
    bool AnyScreenshotForFrame(int frame) const;
    // Says which requested screenshots were never taken (the run ended first).
    void ReportMissedScreenshots() const;

    PlatformOptions options_;
    FileLayer files_;
    InputScript script_;
    InputSnapshot scripted_;
    bool scripted_input_ = false;
    bool closed_ = false;
    int frame_ = 0;
    InputRecorder recorder_;
    bool closeRecorded_ = false;
    std::vector<std::pair<int, std::filesystem::path>> requestedShots_;  // frame, PNG path
    std::vector<bool> shotTaken_;
    std::mt19937 rng_;
    std::uint64_t randomDraws_ = 0;
    // The blend state every draw is made in; the parameter is always within 0..255.
    int blendMode_ = kBlendAlpha;
    int blendParam_ = 255;
};

// A saved file's name is a bare file name in the root directory.
bool IsPlainFileName(const char* name);

// LoadImageGrid's arguments: somewhere to put the handles, at least one cell of a positive size,
// and a grid of columns x rows with room for all of them.
bool IsValidGridRequest(int count, int columns, int rows, int width, int height,
                        const ImageHandle* handles);
// Whether the first `count` cells of the grid, in reading order, lie inside the picture.
bool GridFitsPicture(int count, int columns, int width, int height, int pictureWidth,
                     int pictureHeight);

}  // namespace mf
