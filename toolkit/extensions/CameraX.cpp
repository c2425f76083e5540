/*
 * Edits and tests a camera's culling mask, where bit n stands for layer n. The name forms turn the
 * name into a one-bit mask and hand it to the mask forms.
 */
#include "toolkit/extensions/CameraX.h"

#include "engine/core/Layers.h"
#include "engine/render/Camera.h"

namespace PellmarkTools::Core::Extensions {

uint32_t CameraX::MaskOf(std::string_view layerName) {
    // The & 31u keeps the shift below 32, since shifting a 32-bit value further is undefined.
    // Layer 5 gives 32.
    return 1u << (static_cast<unsigned>(Layers::NameToLayer(layerName)) & 31u);
}

void CameraX::LayerCullingShow(Camera& camera, uint32_t mask) {
    camera.cullingMask |= mask;
}

void CameraX::LayerCullingShow(Camera& camera, std::string_view layerName) {
    LayerCullingShow(camera, MaskOf(layerName));
}

void CameraX::LayerCullingHide(Camera& camera, uint32_t mask) {
    camera.cullingMask &= ~mask;
}

void CameraX::LayerCullingHide(Camera& camera, std::string_view layerName) {
    LayerCullingHide(camera, MaskOf(layerName));
}

bool CameraX::LayerCullingIncludes(const Camera& camera, uint32_t mask) {
    // One shared layer is enough: mask 6 against a culling mask of 2 shares 2, which is above 0.
    return static_cast<int32_t>(camera.cullingMask & mask) > 0;
}

bool CameraX::LayerCullingIncludes(const Camera& camera, std::string_view layerName) {
    return LayerCullingIncludes(camera, MaskOf(layerName));
}

}  // namespace PellmarkTools::Core::Extensions
