#pragma once

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

// A fresh headless engine per test over the committed content folder, with the generated
// assets registered; frames are one physics step (0.02 s) long.
class ContentTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Replaces the engine with a fresh one (nothing of the old one is left).
    void Restart();
    // A static floor box whose top is at y = 0.
    GameObject* MakeFloor();
    // A group (BreakableParent) under a new root, for props to stand in.
    GameObject* MakeGroup();
    // An instance of the named template under parent (null when it does not load).
    GameObject* Spawn(const std::string& templateName, GameObject* parent);
    // The template names of every file under templates/<folder> of the content folder.
    static std::vector<std::string> TemplateFiles(const std::string& folder);

    std::unique_ptr<Engine> engine;
};
