#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/Asset.h"
#include "engine/core/Assets.h"
#include "tests/engine/core/CoreFixture.h"

namespace {

// A small asset made in code: the value its generator gave it.
struct Made : Asset {
    int value = 0;
};

// Another type, to show names are per type.
struct Other : Asset {};

class AssetGeneratorTest : public CoreTest {
protected:
    void TearDown() override {
        // Generators live for the process: leave none behind for other tests.
        for (const char* name : {"made/a", "made/b", "made/null"}) {
            Assets::SetGenerator<Made>(name, {});
            Assets::SetGenerator<Other>(name, {});
        }
        Assets::SetLoader<Made>([](const std::string&) { return std::shared_ptr<Asset>(); });
        CoreTest::TearDown();
    }
    // Registers a generator under name that makes a Made of value and counts its runs in runs.
    static void Generate(const std::string& name, int value, int& runs) {
        Assets::SetGenerator<Made>(name, [value, &runs]() {
            ++runs;
            auto made = std::make_shared<Made>();
            made->value = value;
            return made;
        });
    }
};

TEST_F(AssetGeneratorTest, RunsOnFirstRequestOnlyAndKeepsTheResult) {
    int runsA = 0, runsB = 0;
    Generate("made/a", 7, runsA);
    Generate("made/b", 9, runsB);
    EXPECT_TRUE(Assets::HasGenerator<Made>("made/a"));
    EXPECT_FALSE(Assets::HasGenerator<Other>("made/a"));
    // Registering is not making: nothing runs until someone asks.
    EXPECT_EQ(runsA, 0);
    EXPECT_FALSE(Assets::IsMade<Made>("made/a"));

    std::shared_ptr<Made> first = Assets::Get<Made>("made/a");
    ASSERT_TRUE(first);
    EXPECT_EQ(first->value, 7);
    EXPECT_EQ(first->AssetName(), "made/a");
    EXPECT_TRUE(Assets::IsMade<Made>("made/a"));
    EXPECT_EQ(Assets::Get<Made>("made/a"), first);
    EXPECT_EQ(runsA, 1);
    // The other name was never asked for, and the same name of another type is not generated.
    EXPECT_EQ(runsB, 0);
    EXPECT_FALSE(Assets::Get<Other>("made/a"));
}

TEST_F(AssetGeneratorTest, RegisteredAssetsWinAndLoadersComeAfter) {
    int runs = 0, loads = 0;
    Generate("made/a", 1, runs);
    Assets::SetLoader<Made>([&loads](const std::string&) -> std::shared_ptr<Asset> {
        ++loads;
        auto made = std::make_shared<Made>();
        made->value = -1;
        return made;
    });
    // The generator is tried before the type's loader...
    EXPECT_EQ(Assets::Get<Made>("made/a")->value, 1);
    EXPECT_EQ(loads, 0);
    // ...the loader serves names without one...
    EXPECT_EQ(Assets::Get<Made>("made/b")->value, -1);
    EXPECT_EQ(loads, 1);
    // ...and an asset registered by name replaces what was made.
    auto own = std::make_shared<Made>();
    own->value = 42;
    Assets::Register<Made>("made/a", own);
    EXPECT_EQ(Assets::Get<Made>("made/a"), own);
    EXPECT_EQ(runs, 1);
}

TEST_F(AssetGeneratorTest, NullIsNotKeptAndClearMakesAgain) {
    int runs = 0;
    bool ready = false;
    Assets::SetGenerator<Made>("made/null", [&]() -> std::shared_ptr<Made> {
        ++runs;
        return ready ? std::make_shared<Made>() : nullptr;
    });
    EXPECT_FALSE(Assets::Get<Made>("made/null"));
    EXPECT_FALSE(Assets::IsMade<Made>("made/null"));
    ready = true;
    std::shared_ptr<Made> made = Assets::Get<Made>("made/null");
    EXPECT_TRUE(made);
    EXPECT_EQ(runs, 2);

    // Clear forgets the asset but not its generator: the next request makes a new one.
    Assets::Clear();
    EXPECT_TRUE(Assets::HasGenerator<Made>("made/null"));
    std::shared_ptr<Made> again = Assets::Get<Made>("made/null");
    EXPECT_TRUE(again);
    EXPECT_NE(again, made);
    EXPECT_EQ(runs, 3);

    // Removing the generator leaves the name unknown (no loader here).
    Assets::SetGenerator<Made>("made/null", {});
    Assets::Clear();
    EXPECT_FALSE(Assets::Get<Made>("made/null"));
}

}  // namespace
