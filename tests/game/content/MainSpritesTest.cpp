#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "content/src/main/MainSprites.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/Texture.h"
#include "engine/ui/Sprite.h"

// The sprites know their size before anything is painted (the layout needs only that), and
// the size is the one the painter paints at: a wrong size would log and leave them clear.
TEST(MainSpritesTest, SizesAreKnownBeforePaintingAndMatchThePictures) {
    Engine engine(EngineConfig{.headless = true});
    LogCapture log;
    for (const std::string& name : MainSprites::Names()) {
        SCOPED_TRACE(name);
        std::shared_ptr<Sprite> sprite = MainSprites::Get(name);
        ASSERT_TRUE(sprite);
        const Texture& t = *sprite->texture();
        EXPECT_FALSE(t.PixelsMade()) << "nothing painted by asking for the sprite";
        EXPECT_GT(t.Width(), 0);
        EXPECT_EQ(sprite->PixelRect().width, static_cast<float>(t.Width()));
        int opaque = 0;
        for (int y = 0; y < t.Height(); y += 4)
            for (int x = 0; x < t.Width(); x += 4) opaque += t.GetPixel(x, y).a > 0.5f;
        EXPECT_GT(opaque, 0) << "the painted picture is there";
        EXPECT_TRUE(t.PixelsMade());
    }
    EXPECT_EQ(log.Count("gave"), 0) << "every painter paints at its declared size";
}
