// Content files cut short, emptied or nested without end: every reader logs and carries on.
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/render/ImageIO.h"
#include "engine/ui/Font.h"
#include "tests/engine/core/CoreFixture.h"

namespace {

std::vector<uint8_t> ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// Lengths to cut a file of the size at: the very short ones and an even spread up to the end.
std::vector<size_t> CutLengths(size_t size) {
    std::vector<size_t> cuts = {0, 1, 4, 11, 12, 44, 100, 1000};
    for (size_t i = 1; i < 48; ++i) cuts.push_back(size * i / 48);
    cuts.push_back(size - 1);
    std::erase_if(cuts, [size](size_t n) { return n >= size; });
    return cuts;
}

class BadContentTest : public CoreTest {
protected:
    void Write(const std::string& relative, const std::string& text) {
        std::filesystem::path p = engine->ContentPath(relative);
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << text;
    }
};

TEST_F(BadContentTest, ACutFontIsRefusedWithALogLine) {
    const std::vector<uint8_t> whole = ReadBytes(RUBBLE_FONT_FILE);
    ASSERT_GT(whole.size(), 10000u);
    ASSERT_NE(Font::FromBytes(whole, "whole"), nullptr);
    // The last table may end in up to three bytes of padding; any shorter cut runs into it.
    for (size_t n : CutLengths(whole.size() - 3)) {
        SCOPED_TRACE("cut to " + std::to_string(n) + " bytes");
        LogCapture log;
        std::shared_ptr<Font> font =
            Font::FromBytes(std::vector<uint8_t>(whole.begin(), whole.begin() + n), "cut");
        EXPECT_EQ(font, nullptr);
        EXPECT_TRUE(log.Contains("Font 'cut' is not a usable TrueType font"));
    }
}

TEST_F(BadContentTest, ACutImageOrSoundIsRefusedWithoutReadingPastIt) {
    // Noisy pixels, so that the compressed pixel data is nearly all of the file.
    std::vector<uint8_t> pixels(64 * 64 * 4);
    for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<uint8_t>(i * 7919 % 251);
    const std::string png = engine->ContentPath("cut.png");
    std::filesystem::create_directories(std::filesystem::path(png).parent_path());
    ASSERT_TRUE(ImageIO::WritePng(png, 64, 64, pixels));
    const std::vector<uint8_t> image = ReadBytes(png);
    for (size_t n : CutLengths(image.size())) {
        std::vector<uint8_t> cut(image.begin(), image.begin() + n), rgba;
        int w = 0, h = 0;
        std::string error;
        // Only the last checksum and the end marker may be missing: the pixels are all there.
        bool decoded = ImageIO::Decode(cut.data(), cut.size(), rgba, w, h, error);
        if (n < image.size() - 16) {
            EXPECT_FALSE(decoded) << n;
        }
        if (decoded) {
            EXPECT_EQ(rgba.size(), pixels.size());
        }
    }

    // A mono 16-bit WAV of 400 frames.
    std::vector<uint8_t> wav = {'R', 'I', 'F',  'F',  0,   0,   0,    0,    'W',  'A', 'V',
                                'E', 'f', 'm',  't',  ' ', 16,  0,    0,    0,    1,   0,
                                1,   0,   0x44, 0xac, 0,   0,   0x88, 0x58, 1,    0,   2,
                                0,   16,  0,    'd',  'a', 't', 'a',  0x20, 0x03, 0,   0};
    wav.resize(wav.size() + 800, 0x11);
    ASSERT_EQ(AudioClip::FromWav("whole", wav, "whole.wav")->SampleFrames(), 400);
    for (size_t n : CutLengths(wav.size())) {
        LogCapture log;
        std::shared_ptr<AudioClip> clip =
            AudioClip::FromWav("cut", std::span(wav.data(), n), "cut.wav");
        ASSERT_NE(clip, nullptr);
        // Cut inside the samples keeps the whole frames before the cut; anything shorter is
        // an empty clip.
        const int kept = n > 44 ? static_cast<int>((n - 44) / 2) : 0;
        EXPECT_EQ(clip->SampleFrames(), kept) << n;
        EXPECT_TRUE(log.Contains("cut.wav")) << n;
    }
}

TEST_F(BadContentTest, ScenesCutEmptiedOrNestedWithoutEndStillLoad) {
    // Children 100 deep: the first 64 levels are built, the rest refused with a fault line;
    // 1000 deep, the file is refused whole.
    auto nested = [](int levels) {
        std::string open, close;
        for (int i = 0; i < levels; ++i) {
            open += R"({"name": "n", "children": [)";
            close += "]}";
        }
        return R"({"objects": [)" + open + close + "]}";
    };
    Write("scenes/Deep.json", nested(100));
    Write("scenes/Deepest.json", nested(1000));
    // A value nested far deeper than any object could be.
    Write("scenes/Deeper.json", R"({"objects": [{"name": "x", "extra": )" +
                                    std::string(100000, '[') + std::string(100000, ']') + "}]}");
    const std::string good = R"({"objects": [{"name": "A"}, {"name": "B"}]})";
    Write("scenes/Cut.json", good.substr(0, good.size() / 2));
    Write("scenes/Empty.json", "");

    {
        LogCapture log;
        Scene* s = SceneManager::LoadSceneNow("Deep", LoadSceneMode::Additive);
        ASSERT_NE(s, nullptr);
        ASSERT_EQ(s->RootObjects().size(), 1u);
        int depth = 1;
        for (Transform* t = &s->RootObjects()[0]->transform(); t->ChildCount() > 0;
             t = t->Children()[0])
            ++depth;
        EXPECT_EQ(depth, 64);
        EXPECT_TRUE(log.Contains("children nested deeper than 64 levels are not built"));
    }
    for (const char* name : {"Deepest", "Deeper", "Cut", "Empty"}) {
        SCOPED_TRACE(name);
        LogCapture log;
        Scene* s = SceneManager::LoadSceneNow(name, LoadSceneMode::Additive);
        ASSERT_NE(s, nullptr) << "a bad file still gives a scene";
        EXPECT_TRUE(s->RootObjects().empty());
        EXPECT_EQ(log.CountLevel(LogLevel::Error), 1);
    }
}

}  // namespace
