#pragma once

#include <cstdint>
#include <string_view>

class Camera;

namespace PellmarkTools::Core::Extensions {

// Shows and hides layers in a camera's culling mask. The name forms stand for the single bit of
// the named layer (the project's layer names); a name that names no layer is layer -1, whose low
// five bits select layer 31.
class CameraX {
public:
    // Adds the mask's layers to those the camera draws.
    static void LayerCullingShow(Camera& camera, uint32_t mask);
    static void LayerCullingShow(Camera& camera, std::string_view layerName);
    // Removes the mask's layers from those the camera draws.
    static void LayerCullingHide(Camera& camera, uint32_t mask);
    static void LayerCullingHide(Camera& camera, std::string_view layerName);
    // True when the shared bits, read as a signed 32-bit number, are above 0 (so layer 31 alone
    // does not count).
    static bool LayerCullingIncludes(const Camera& camera, uint32_t mask);
    static bool LayerCullingIncludes(const Camera& camera, std::string_view layerName);

private:
    static uint32_t MaskOf(std::string_view layerName);
};

}  // namespace PellmarkTools::Core::Extensions
