#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Engine.h"
#include "engine/render/Renderer.h"

namespace {

EngineConfig Headless() {
    EngineConfig cfg;
    cfg.fixedFrameTime = 1.0f / 60.0f;
    cfg.headless = true;
    return cfg;
}

// The engine keeps the list of renderers made while it runs: the module wins, else the newest
// one still alive; a renderer that outlives its engine is never the next engine's.
TEST(ActiveRendererTest, TheEngineKeepsItsOwnRenderers) {
    EXPECT_EQ(Renderer::Active(), nullptr) << "no engine, no renderer";
    auto first = std::make_unique<Engine>(Headless());
    EXPECT_EQ(Renderer::Active(), nullptr);
    auto older = std::make_unique<Renderer>();
    auto newer = std::make_unique<Renderer>();
    EXPECT_EQ(Renderer::Active(), newer.get());
    newer.reset();
    EXPECT_EQ(Renderer::Active(), older.get()) << "the newest one still alive";
    Renderer& module = first->Module<Renderer>();
    EXPECT_EQ(Renderer::Active(), &module);

    // `older` outlives the engine it was made in.
    first.reset();
    EXPECT_EQ(Renderer::Active(), nullptr);
    Engine second(Headless());
    EXPECT_EQ(Renderer::Active(), nullptr) << "a renderer of an earlier engine is not this one's";
    older.reset();
    EXPECT_EQ(Renderer::Active(), nullptr);
    Renderer mine;
    EXPECT_EQ(Renderer::Active(), &mine);
}

}  // namespace
