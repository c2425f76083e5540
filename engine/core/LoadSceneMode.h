#pragma once

// How a scene load treats the scenes already open.
enum class LoadSceneMode {
    Single,    // unload every open scene (persistent objects stay), then load
    Additive,  // add the scene beside the open ones
};
