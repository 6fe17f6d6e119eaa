#include "platform/audio/ogg.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/audio/mixer.h"
#include "testkit/testkit.h"

namespace mf {
namespace {

std::vector<float> ReadAll(OggDecoder& decoder) {
    std::vector<float> out;
    float block[2 * 512];
    for (int n; (n = decoder.Read(block, 512)) > 0;) out.insert(out.end(), block, block + n * 2);
    return out;
}

// A chained file is one stream after the other, and its links may differ in their channel count.
// Each link is read with its own channels: a mono link plays on both sides, and nothing reads a
// second channel it does not have (a stereo link first used to make that happen).
TEST(OggTest, EachLinkOfAChainedFileIsReadWithItsOwnChannels) {
    const int frames = 4410;  // a tenth of a second each
    const auto stereo = test::MakeOgg(test::SineWave(300.0, 0.3, frames, kMixRate, 2), 2, kMixRate);
    const auto mono =
        test::MakeOgg(test::SineWave(500.0, 0.5, frames, kMixRate, 1), 1, kMixRate, 99);
    for (const bool stereoFirst : {true, false}) {
        SCOPED_TRACE(stereoFirst ? "stereo, then mono" : "mono, then stereo");
        std::vector<std::uint8_t> bytes = stereoFirst ? stereo : mono;
        const auto& second = stereoFirst ? mono : stereo;
        bytes.insert(bytes.end(), second.begin(), second.end());
        OggDecoder decoder;
        ASSERT_TRUE(decoder.Open(bytes.data(), bytes.size(), kMixRate));
        ASSERT_TRUE(decoder.Seek(0));  // from the start, as every play begins
        const std::vector<float> out = ReadAll(decoder);
        ASSERT_NEAR(static_cast<double>(out.size() / 2), 2.0 * frames, 20.0);
        // The middle of the mono link: the same on both sides, and the tone is there.
        const std::size_t from = stereoFirst ? frames + 1000 : 1000;
        float peak = 0.0f;
        for (std::size_t i = from; i < from + 2000; ++i) {
            EXPECT_EQ(out[i * 2], out[i * 2 + 1]) << i;
            peak = std::max(peak, out[i * 2]);
        }
        EXPECT_GT(peak, 0.4f);
    }
}

}  // namespace
}  // namespace mf
