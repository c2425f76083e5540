/*
 * Each setter reads an offset back, replaces one coordinate and writes the pair whole; right and
 * top are negated, so SetRight(rt, 10) stores -10 as the upper-right x.
 */
#include "toolkit/extensions/UiRectX.h"

#include "engine/ui/RectTransform.h"

namespace PellmarkTools::Core::Extensions {

void UiRectX::SetLeft(RectTransform& rt, float left) {
    rt.SetOffsetMin({left, rt.OffsetMin().y});
}

void UiRectX::SetRight(RectTransform& rt, float right) {
    rt.SetOffsetMax({-right, rt.OffsetMax().y});
}

void UiRectX::SetTop(RectTransform& rt, float top) {
    rt.SetOffsetMax({rt.OffsetMax().x, -top});
}

void UiRectX::SetBottom(RectTransform& rt, float bottom) {
    rt.SetOffsetMin({rt.OffsetMin().x, bottom});
}

}  // namespace PellmarkTools::Core::Extensions
