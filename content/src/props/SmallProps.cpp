/*
 * Builds small breakable props from a colour scheme. Each builder opens a PropDraft, asks it for
 * one mesh builder per fragment, fills those with lathe-turned sectors or simple blocks and posts,
 * then adds colliders, tuning and dust before returning the finished model. A round body is a
 * single TurnedShape cut by angle, and in places by height as well, so neighbouring fragments meet
 * on the same profile. The draft is local to the call, so builders share no state and can run in
 * any order. Sizes are in metres, with the prop standing on y = 0.
 */
#include "content/src/props/SmallProps.h"

#include "content/src/props/PropDraft.h"
#include "content/src/props/PropShapes.h"
#include "content/src/props/PropStyle.h"

namespace {

using Shapes = PropShapes;

// China and glass shatter into pale sparkles.
void ChinaDust(PropDraft& d, const Color& tint) {
    // The second colour is the prop's own tint shaded up by a quarter, so the dust still hints at
    // what broke.
    d.Dust(Color::FromHex("#FFFFFF"), Shapes::Shade(tint, 1.25f));
}

// Breaks a turned shape into sectors, each split at a height that alternates between two
// values so the shards interlock like a real break.
void Shatter(PropDraft& d, const TurnedShape& shape, int sectors, float offset, float lowCut,
             float highCut, float top, float density) {
    // Four sectors give a step of 90 degrees.
    float step = 360.0f / static_cast<float>(sectors);
    for (int i = 0; i < sectors; ++i) {
        // Angles are not wrapped back to zero: with offset 20 and four sectors, the last one runs
        // from 290 to 380 degrees.
        float a0 = offset + step * static_cast<float>(i), a1 = a0 + step;
        // Use an even sector count. With an odd one, the first and last sectors would both take
        // lowCut, and the break would run level across the joint between them.
        float cut = i % 2 == 0 ? lowCut : highCut;
        // Both pieces use the same cut, so they meet without a gap. Each sector yields two pieces,
        // and top has to equal the last profile height or the rim is lost.
        PropShapes::TurnedPiece(d.Piece(density), shape, a0, a1, 0.0f, cut);
        PropShapes::TurnedPiece(d.Piece(density), shape, a0, a1, cut, top);
    }
}

}  // namespace

PropModel SmallProps::Vase(const PropStyle& s) {
    PropDraft d("Vase");
    TurnedShape v;
    // Profile points are radius then height, from the foot upwards. The belly is widest at 0.17,
    // the neck narrows to 0.065 and the lip opens again to 0.095.
    v.profile = {{0.09f, 0.0f},   {0.15f, 0.08f},  {0.17f, 0.18f}, {0.14f, 0.3f},
                 {0.075f, 0.38f}, {0.065f, 0.44f}, {0.095f, 0.5f}};
    v.wall = 0.014f;
    v.base = 0.03f;
    v.outside = s.accent[0];
    v.inside = Shapes::Shade(s.accent[0], 0.62f);
    // A band colours the surface from its height up to the next band, so accent[2] makes a stripe
    // from 0.2 to 0.25, and the last entry runs on to the lip.
    v.bands = {{0.2f, s.accent[2]}, {0.25f, s.accent[0]}, {0.47f, s.light}};
    // The low cut at 0.22 falls inside the stripe, so on every other sector the stripe itself is
    // broken.
    Shatter(d, v, 4, 20.0f, 0.22f, 0.3f, 0.5f, 0.3f);
    // Two stacked boxes follow the outline: the belly from 0 to 0.3 and the neck from 0.3 to 0.5.
    // Each is 2 cm narrower than the widest radius it covers.
    d.Collider({0, 0.15f, 0}, {0.32f, 0.3f, 0.32f});
    d.Collider({0, 0.4f, 0}, {0.17f, 0.2f, 0.17f});
    // Tuning takes the hit points first and then the mass in kilograms.
    d.Tuning(4, 1.1f, BreakableTypes::SmallObject).Glossy();
    ChinaDust(d, s.accent[0]);
    return d.Finish();
}

PropModel SmallProps::Urn(const PropStyle& s) {
    PropDraft d("Urn");
    TurnedShape u;
    u.profile = {{0.1f, 0.0f},   {0.14f, 0.03f}, {0.2f, 0.14f}, {0.21f, 0.24f},
                 {0.16f, 0.36f}, {0.11f, 0.4f},  {0.12f, 0.44f}};
    u.wall = 0.015f;
    u.base = 0.03f;
    u.outside = s.accent[3];
    u.inside = Shapes::Shade(s.accent[3], 0.62f);
    // Two light stripes, 0.12 to 0.15 and 0.3 to 0.33. Each needs a second entry that switches
    // back to the body colour.
    u.bands = {{0.12f, s.light}, {0.15f, s.accent[3]}, {0.3f, s.light}, {0.33f, s.accent[3]}};
    Shatter(d, u, 4, 35.0f, 0.2f, 0.27f, 0.44f, 0.3f);
    TurnedShape lid;
    // The lid has its own profile starting at zero and is lifted into place below. Its 0.125 edge
    // is slightly wider than the 0.12 mouth, so it rests on the lip.
    lid.profile = {{0.125f, 0.0f}, {0.13f, 0.015f}, {0.09f, 0.04f}, {0.03f, 0.065f}};
    lid.outside = s.accent[3];
    lid.inside = Shapes::Shade(s.accent[3], 0.62f);
    {
        // Lid and knob go into the same builder, so they come off as one fragment.
        MeshBuilder& b = d.Piece();
        b.PushTransform({0, 0.44f, 0});
        PropShapes::TurnedPiece(b, lid, 0.0f, 360.0f, 0.0f, 0.065f);
        b.PopTransform();
        // The lid transform is popped first because the knob is placed in prop space. The lid ends
        // at 0.505 and the knob starts at 0.49, so it is sunk 1.5 cm into the lid.
        b.SetColor(s.light).PushTransform({0, 0.52f, 0}).Sphere(0.03f, 10, 6).PopTransform();
    }
    d.Collider({0, 0.22f, 0}, {0.4f, 0.44f, 0.4f});
    // This box covers the lid from 0.44 to 0.525; the tip of the knob, at 0.55, stands out of it.
    d.Collider({0, 0.4825f, 0}, {0.26f, 0.085f, 0.26f});
    d.Tuning(5, 1.4f, BreakableTypes::SmallObject).Glossy();
    ChinaDust(d, s.accent[3]);
    return d.Finish();
}

PropModel SmallProps::FruitBowl(const PropStyle& s) {
    PropDraft d("FruitBowl");
    TurnedShape bowl;
    bowl.profile = {{0.08f, 0.0f}, {0.16f, 0.05f}, {0.2f, 0.1f}, {0.21f, 0.11f}};
    bowl.wall = 0.012f;
    bowl.base = 0.015f;
    bowl.outside = s.accent[1];
    bowl.inside = Shapes::Shade(s.accent[1], 0.65f);
    bowl.bands = {{0.095f, s.light}};
    // The shards run the full height with no cross cut, starting at 10 degrees, so the last one
    // spans 280 to 370.
    for (int i = 0; i < 4; ++i)
        PropShapes::TurnedPiece(d.Piece(0.3f), bowl, 90.0f * i + 10.0f, 90.0f * (i + 1) + 10.0f,
                                0.0f, 0.11f);
    const Color fruit[] = {Color::FromHex("#E63946"), Color::FromHex("#F4A261"),
                           Color::FromHex("#90BE6D")};
    // Fruit centres lie at about rim height, so roughly half of each ball shows above the bowl.
    // Spots and colours are paired by index and must stay the same length as the loop.
    const Vector3 spot[] = {
        {-0.055f, 0.11f, -0.02f}, {0.06f, 0.11f, -0.03f}, {0.0f, 0.115f, 0.07f}};
    for (int i = 0; i < 3; ++i) {
        // A fruit and its stalk are one fragment. The stalk spans 0.052 to 0.072 above the fruit's
        // centre, so its foot is buried in the 0.058 ball.
        MeshBuilder& b = d.Piece(0.6f);
        b.SetColor(fruit[i]).PushTransform(spot[i]).Sphere(0.058f, 12, 8).PopTransform();
        Shapes::Post(b, spot[i] + Vector3(0, 0.062f, 0), 0.006f, 0.02f, Color::FromHex("#6B4A2F"),
                     6);
    }
    // The box covers the bowl alone, up to the rim at 0.11; the fruit above it adds no collider.
    d.Collider({0, 0.055f, 0}, {0.42f, 0.11f, 0.42f});
    d.Tuning(4, 1.2f, BreakableTypes::SmallObject).Glossy();
    ChinaDust(d, s.accent[1]);
    return d.Finish();
}

PropModel SmallProps::Plant(const PropStyle& s) {
    PropDraft d("Plant");
    TurnedShape pot;
    pot.profile = {{0.12f, 0.0f}, {0.16f, 0.22f}, {0.185f, 0.23f}, {0.185f, 0.28f}};
    pot.wall = 0.02f;
    pot.base = 0.03f;
    pot.outside = s.clay;
    pot.inside = Shapes::Shade(s.clay, 0.65f);
    pot.bands = {{0.22f, Shapes::Shade(s.clay, 1.1f)}};
    // Six sectors of 60 degrees, the last from 315 to 375.
    for (int i = 0; i < 6; ++i)
        PropShapes::TurnedPiece(d.Piece(0.3f), pot, 15.0f + 60.0f * i, 75.0f + 60.0f * i, 0.0f,
                                0.28f);
    {
        // Soil and stem form one fragment. The soil disc lies from 0.24 to 0.27, just under the
        // rim at 0.28. The stem runs from 0.265 to 0.335, so it starts inside the soil and ends
        // inside the bush.
        MeshBuilder& b = d.Piece();
        Shapes::Post(b, {0, 0.255f, 0}, 0.14f, 0.03f, Color::FromHex("#6B4A2F"), 14);
        Shapes::Post(b, {0, 0.3f, 0}, 0.018f, 0.07f, s.woodDark, 8);
    }
    TurnedShape bush;
    bush.profile = {{0.05f, 0.0f}, {0.13f, 0.05f}, {0.17f, 0.13f},
                    {0.17f, 0.2f}, {0.13f, 0.28f}, {0.05f, 0.33f}};
    bush.sides = 8;
    bush.outside = s.leaf;
    bush.inside = Shapes::Shade(s.leaf, 0.7f);
    // With the base colour these give three greens, lighter towards the top, which suggests light
    // from above without a texture.
    bush.bands = {{0.13f, Shapes::Shade(s.leaf, 1.12f)}, {0.2f, Shapes::Shade(s.leaf, 1.22f)}};
    for (int i = 0; i < 3; ++i) {
        MeshBuilder& b = d.Piece();
        // The bush profile starts at zero, so it is raised to occupy 0.33 to 0.66, the same span
        // as the second collider below.
        b.PushTransform({0, 0.33f, 0});
        PropShapes::TurnedPiece(b, bush, 120.0f * i, 120.0f * (i + 1), 0.0f, 0.33f);
        b.PopTransform();
    }
    d.Collider({0, 0.14f, 0}, {0.34f, 0.28f, 0.34f});
    d.Collider({0, 0.495f, 0}, {0.32f, 0.33f, 0.32f});
    d.Tuning(6, 2.5f, BreakableTypes::SmallObject);
    d.Dust(Color::FromHex("#E9D3B8"), Shapes::Shade(s.leaf, 1.3f));
    return d.Finish();
}

PropModel SmallProps::Bottle(const PropStyle& s) {
    PropDraft d("Bottle");
    TurnedShape g;
    g.profile = {{0.055f, 0.0f},  {0.062f, 0.015f}, {0.062f, 0.17f}, {0.05f, 0.215f},
                 {0.024f, 0.26f}, {0.02f, 0.32f},   {0.024f, 0.33f}, {0.024f, 0.34f}};
    g.wall = 0.006f;
    g.base = 0.01f;
    g.sides = 12;
    Color glass = s.accent[2];
    g.outside = glass;
    g.inside = Shapes::Shade(glass, 0.65f);
    // The label is the light band from 0.06 to 0.14; the entry at 0.318 colours the mouth up to
    // the top.
    g.bands = {{0.06f, s.light}, {0.14f, glass}, {0.318f, s.accent[1]}};
    for (int i = 0; i < 3; ++i) {
        float a0 = 10.0f + 120.0f * i, a1 = a0 + 120.0f;
        // The cuts run 0.1, 0.14, 0.1, so two sectors tear through the label and one breaks along
        // its upper edge.
        float cut = i % 2 == 0 ? 0.1f : 0.14f;
        PropShapes::TurnedPiece(d.Piece(0.3f), g, a0, a1, 0.0f, cut);
        PropShapes::TurnedPiece(d.Piece(0.3f), g, a0, a1, cut, 0.22f);
    }
    // The neck stays whole as a full ring. It starts at 0.22, exactly where the body shards stop,
    // so the two heights must change together.
    PropShapes::TurnedPiece(d.Piece(0.5f), g, 0.0f, 360.0f, 0.22f, 0.34f);
    d.Collider({0, 0.11f, 0}, {0.124f, 0.22f, 0.124f});
    d.Collider({0, 0.28f, 0}, {0.05f, 0.12f, 0.05f});
    d.Tuning(3, 0.8f, BreakableTypes::SmallObject).Glossy();
    ChinaDust(d, glass);
    return d.Finish();
}

PropModel SmallProps::Cup(const PropStyle& s) {
    PropDraft d("Cup");
    TurnedShape c;
    c.profile = {{0.058f, 0.0f}, {0.066f, 0.012f}, {0.066f, 0.14f}};
    c.wall = 0.009f;
    c.base = 0.012f;
    c.outside = s.accent[1];
    c.inside = Shapes::Shade(s.accent[1], 0.65f);
    c.bands = {{0.1f, s.light}, {0.115f, s.accent[1]}};
    for (int i = 0; i < 4; ++i)
        PropShapes::TurnedPiece(d.Piece(0.4f), c, 90.0f * i, 90.0f * (i + 1), 0.0f, 0.14f);
    // The ring is turned upright. Its centre is only 0.016 outside the 0.066 wall while its radius
    // is 0.032, so its near side runs into the cup and leaves no gap.
    d.Piece()
        .SetColor(s.accent[1])
        .PushTransform({0.082f, 0.072f, 0}, {90, 0, 0})
        .Torus(0.032f, 0.01f, 14, 6)
        .PopTransform();
    d.Collider({0, 0.07f, 0}, {0.132f, 0.14f, 0.132f});
    d.Collider({0.09f, 0.072f, 0}, {0.05f, 0.08f, 0.02f});
    d.Tuning(3, 0.4f, BreakableTypes::SmallObject).Glossy();
    ChinaDust(d, s.accent[1]);
    return d.Finish();
}

PropModel SmallProps::PlateStack(const PropStyle& s) {
    PropDraft d("PlateStack");
    TurnedShape plate;
    plate.profile = {{0.075f, 0.0f}, {0.13f, 0.008f}, {0.15f, 0.018f}, {0.155f, 0.024f}};
    plate.sides = 18;
    plate.outside = s.light;
    plate.inside = Shapes::Shade(s.light, 0.8f);
    plate.bands = {{0.014f, s.accent[3]}, {0.021f, s.light}};
    for (int i = 0; i < 5; ++i) {
        // Plates 0.024 tall at a pitch of 0.025 stay 1 mm apart. The fifth ends at 0.1 + 0.024 =
        // 0.124, the height of the collider.
        float y = 0.025f * static_cast<float>(i);
        // Plates 0 to 2 are whole and plates 3 and 4 are halves, which makes 3 + 4 = 7 fragments.
        int parts = i < 3 ? 1 : 2;
        for (int k = 0; k < parts; ++k) {
            MeshBuilder& b = d.Piece();
            b.PushTransform({0, y, 0});
            // The halves are also turned by 60 degrees per plate: plate 3 splits at 180 and 360,
            // plate 4 at 240 and 420, so their break lines do not line up.
            if (parts == 1)
                PropShapes::TurnedPiece(b, plate, 0.0f, 360.0f, 0.0f, 0.024f);
            else
                PropShapes::TurnedPiece(b, plate, 60.0f * i + 180.0f * k,
                                        60.0f * i + 180.0f * (k + 1), 0.0f, 0.024f);
            b.PopTransform();
        }
    }
    d.Collider({0, 0.062f, 0}, {0.3f, 0.124f, 0.3f});
    d.Tuning(5, 1.2f, BreakableTypes::SmallObject).Glossy();
    // The dust takes the colour of the rim stripe, not the pale body.
    ChinaDust(d, s.accent[3]);
    return d.Finish();
}

PropModel SmallProps::Crate(const PropStyle& s) {
    PropDraft d("Crate");
    // Plank centres: boards 0.165 high at a pitch of 0.185 leave 2 cm slots, and the top board
    // ends at 0.54, where the lid begins.
    const float planks[] = {0.0875f, 0.2725f, 0.4575f};
    const Color batten = s.woodDark;
    // Front and back panels. The battens are set at 1.1 times the panel depth, so they start 4.5
    // mm inside the outer face at 0.275 and stand proud of it, to 0.2905.
    for (float z : {-0.255f, 0.255f}) {
        MeshBuilder& b = d.Piece();
        for (float y : planks) Shapes::Block(b, {0, y, z}, {0.55f, 0.165f, 0.04f}, 0.008f, s.wood);
        for (float x : {-0.245f, 0.245f})
            Shapes::Block(b, {x, 0.27f, z * 1.1f}, {0.06f, 0.54f, 0.02f}, 0.006f, batten);
    }
    // The side boards are 0.468 long to fit between the front and back panels, whose inner faces
    // are 0.47 apart.
    for (float x : {-0.255f, 0.255f}) {
        MeshBuilder& b = d.Piece();
        for (float y : planks) Shapes::Block(b, {x, y, 0}, {0.04f, 0.165f, 0.468f}, 0.008f, s.wood);
    }
    {
        MeshBuilder& b = d.Piece();
        for (float z : {-0.185f, 0.0f, 0.185f})
            Shapes::Block(b, {0, 0.555f, z}, {0.55f, 0.03f, 0.175f}, 0.008f, s.wood);
    }
    Shapes::Block(d.Piece(), {0, 0.02f, 0}, {0.468f, 0.03f, 0.468f}, 0.006f, batten);
    // The height ends at the lid's top, 0.57, and the depth of 0.59 takes in the battens on both
    // faces.
    d.Collider({0, 0.285f, 0}, {0.55f, 0.57f, 0.59f});
    d.Surface({0, 0.57f, 0}, {0.5f, 0.5f});
    d.Tuning(12, 2.4f, BreakableTypes::SmallObject);
    d.Dust(Shapes::Shade(s.wood, 1.15f), Color::FromHex("#EAD9C2"));
    return d.Finish();
}

PropModel SmallProps::Barrel(const PropStyle& s) {
    PropDraft d("Barrel");
    TurnedShape b;
    b.profile = {{0.2f, 0.0f}, {0.23f, 0.12f}, {0.245f, 0.3f}, {0.23f, 0.48f}, {0.2f, 0.6f}};
    b.wall = 0.03f;
    b.sides = 24;
    b.outside = s.wood;
    b.inside = Shapes::Shade(s.wood, 0.65f);
    // The dark hoops, 0.07 to 0.11 and 0.49 to 0.53, mirror each other about the middle at 0.3.
    b.bands = {{0.07f, s.dark}, {0.11f, s.wood}, {0.49f, s.dark}, {0.53f, s.wood}};
    // Staves run full height, so the barrel comes apart along its length and not across it.
    for (int i = 0; i < 8; ++i)
        PropShapes::TurnedPiece(d.Piece(0.25f), b, 45.0f * i, 45.0f * (i + 1), 0.0f, 0.6f);
    // The end discs sit just inside the rims, the upper from 0.5625 to 0.5875 and the lower from
    // 0.0225 to 0.0475.
    Shapes::Post(d.Piece(), {0, 0.575f, 0}, 0.16f, 0.025f, s.woodDark, 16);
    Shapes::Post(d.Piece(), {0, 0.035f, 0}, 0.16f, 0.025f, s.woodDark, 16);
    d.Collider({0, 0.3f, 0}, {0.46f, 0.6f, 0.46f});
    d.Surface({0, 0.6f, 0}, {0.3f, 0.3f});
    d.Tuning(20, 9, BreakableTypes::SmallObject);
    d.Dust(Shapes::Shade(s.wood, 1.15f), Color::FromHex("#EAD9C2"));
    return d.Finish();
}

PropModel SmallProps::ExplosiveBarrel(const PropStyle&) {
    PropDraft d("ExplosiveBarrel");
    const Color red = Color::FromHex("#D7263D");
    const Color rim = Shapes::Shade(red, 0.78f);
    const Color yellow = Color::FromHex("#FFC914");
    const Color black = Color::FromHex("#26262E");
    // A drum 0.45 m across its two rolling hoops, with beaded chimes, 0.655 m tall.
    const float body = 0.213f, top = 0.655f;
    TurnedShape drum;
    drum.profile = {{0.207f, 0.0f},  {0.219f, 0.02f}, {body, 0.04f},    {body, 0.2f},
                    {0.223f, 0.22f}, {body, 0.24f},   {body, 0.42f},    {0.223f, 0.44f},
                    {body, 0.46f},   {body, 0.615f},  {0.219f, 0.635f}, {0.21f, top}};
    drum.wall = 0.012f;
    drum.base = 0.02f;
    drum.sides = 20;
    drum.outside = rim;
    drum.inside = Shapes::Shade(red, 0.5f);
    // These heights are shared by the yellow bands and the stripes. They must stay on the straight
    // stretches of the profile, because the stripes are laid at one constant radius.
    const float bands[2][2] = {{0.07f, 0.17f}, {0.49f, 0.59f}};
    drum.bands = {{0.04f, red}, {bands[0][0], yellow}, {bands[0][1], red},
                  {0.2f, rim},  {0.24f, red},          {0.42f, rim},
                  {0.46f, red}, {bands[1][0], yellow}, {bands[1][1], red},
                  {0.615f, rim}};

    // The black stripes of the hazard bands, slanting the same way all round (drawn once
    // more a turn on, for the sector that runs past 360 degrees).
    auto stripes = [&](MeshBuilder& b, float a0, float a1, float y0, float y1) {
        // A stripe every 30 degrees is about 0.112 m of arc at this radius, so a 0.055 m stripe
        // leaves black and yellow nearly equal.
        const int count = 12;
        const float period = 360.0f / count, width = 0.055f;
        for (const auto& band : bands) {
            // For a band 0.1 high the slant is 0.06: the lower edge runs from -0.0575 to -0.0025
            // and the upper from 0.0025 to 0.0575, the same width moved sideways.
            float h = band[1] - band[0], slant = h * 0.6f;
            std::vector<Vector2> stripe{{-0.5f * (width + slant), band[0]},
                                        {0.5f * (width - slant), band[0]},
                                        {0.5f * (width + slant), band[1]},
                                        {-0.5f * (width - slant), band[1]}};
            // Without the second turn, the sector from 315 to 405 degrees would have no stripes
            // beyond 360.
            for (int k = 0; k < count; ++k)
                for (float turn : {0.0f, 360.0f})
                    Shapes::Wrapped(b, stripe, body + 0.0015f, period * k + turn, black, a0, a1, y0,
                                    y1);
        }
    };
    // A warning triangle with an exclamation mark, front and back, filling the space between
    // the hoops.
    auto warnings = [&](MeshBuilder& b, float a0, float a1, float y0, float y1) {
        const float base = 0.252f, side = 0.185f, inner = 0.75f;
        // 0.866 is the height of an equilateral triangle of side 1. The sign reaches from 0.252 to
        // about 0.412, between the hoops, and cy is its centroid.
        const float h = side * 0.866f, cy = base + h / 3.0f;
        // Scaling about the centroid keeps the black border equally wide on all three sides.
        auto triangle = [&](float scale) {
            return std::vector<Vector2>{{-0.5f * side * scale, cy - h / 3.0f * scale},
                                        {0.5f * side * scale, cy - h / 3.0f * scale},
                                        {0.0f, cy + 2.0f * h / 3.0f * scale}};
        };
        // Heights as fractions of the yellow triangle, from its base.
        auto at = [&](float f) { return cy + h * inner * (f - 1.0f / 3.0f); };
        const std::vector<Vector2> bar{{-0.0055f, at(0.23f)},
                                       {0.0055f, at(0.23f)},
                                       {0.0085f, at(0.76f)},
                                       {-0.0085f, at(0.76f)}};
        const float d0 = at(0.06f), d1 = at(0.17f), dm = (d0 + d1) * 0.5f;
        const std::vector<Vector2> dot{{-0.0055f, d0}, {0.0055f, d0},  {0.0068f, dm},
                                       {0.0055f, d1},  {-0.0055f, d1}, {-0.0068f, dm}};
        // The sectors run from 45 to 405 degrees, so the back one is at 360.
        for (float centre : {180.0f, 360.0f}) {
            // Each layer lies 1 mm further out than the one it covers, so the colours do not
            // flicker through each other. Bar and dot do not overlap and can share a radius.
            Shapes::Wrapped(b, triangle(1.0f), body + 0.0015f, centre, black, a0, a1, y0, y1);
            Shapes::Wrapped(b, triangle(inner), body + 0.0025f, centre, yellow, a0, a1, y0, y1);
            Shapes::Wrapped(b, bar, body + 0.0035f, centre, black, a0, a1, y0, y1);
            Shapes::Wrapped(b, dot, body + 0.0035f, centre, black, a0, a1, y0, y1);
        }
    };

    // Four shell sectors, each torn once at a hoop, alternating high and low so the pieces
    // interlock; the marks break with the sheet they are painted on.
    for (int i = 0; i < 4; ++i) {
        // Starting at 45 degrees puts the signs at 180 and 360 in the middle of sectors 1 and 3.
        // Both are cut at 0.42, above the sign's tip, so neither sign is torn.
        float a0 = 45.0f + 90.0f * static_cast<float>(i), a1 = a0 + 90.0f;
        float cut = i % 2 == 0 ? 0.24f : 0.42f;
        for (auto [y0, y1] : {std::pair{0.0f, cut}, std::pair{cut, top}}) {
            MeshBuilder& b = d.Piece(0.25f);
            PropShapes::TurnedPiece(b, drum, a0, a1, y0, y1);
            stripes(b, a0, a1, y0, y1);
            warnings(b, a0, a1, y0, y1);
        }
    }
    {
        // The lid sits just below the rim, its bungs flush with it.
        MeshBuilder& b = d.Piece();
        // The lid's radius of 0.198 equals the rim's 0.21 less the 0.012 wall.
        Shapes::Post(b, {0, 0.641f, 0}, 0.198f, 0.018f, Shapes::Shade(red, 0.9f), 20, 0.003f);
        Shapes::Post(b, {0.11f, 0.6525f, 0.07f}, 0.034f, 0.005f, yellow, 14, 0.002f);
        Shapes::Post(b, {-0.12f, 0.6525f, 0.08f}, 0.022f, 0.005f, yellow, 12, 0.002f);
    }
    d.Collider({0, top * 0.5f, 0}, {0.44f, top, 0.44f});
    d.Surface({0, top, 0}, {0.3f, 0.3f});
    // Few hit points, so a medium throw or a nearby blast sets it off; at five kilograms its
    // contact with the floor at load takes about a fifth of them, well short of a crack.
    d.Tuning(10, 5, BreakableTypes::SmallObject);
    // A blast of three and a half metres covers about half a room: one barrel clears its
    // corner, and only barrels standing together set each other off. Its push is about three
    // times a thrown bomb's: pieces fly, but not so fast that debris levels the whole room.
    d.Blast(240.0f, 3.5f, 12.0f);
    d.Dust(Color::FromHex("#FFD23F"), Color::FromHex("#FF6A1C"));
    d.DustBurst(2.5f, Color(0.3f, 0.28f, 0.27f, 1.0f));
    return d.Finish();
}

PropModel SmallProps::Bin(const PropStyle& s) {
    PropDraft d("Bin");
    TurnedShape c;
    c.profile = {{0.13f, 0.0f}, {0.16f, 0.4f}};
    c.wall = 0.01f;
    c.base = 0.015f;
    c.outside = s.accent[3];
    c.inside = Shapes::Shade(s.accent[3], 0.62f);
    c.bands = {{0.37f, s.metal}};
    for (int i = 0; i < 4; ++i)
        PropShapes::TurnedPiece(d.Piece(0.3f), c, 30.0f + 90.0f * i, 120.0f + 90.0f * i, 0.0f,
                                0.4f);
    {
        // The lid overhangs the 0.16 rim by 8 mm and its grip sinks 2.5 mm into it; both belong to
        // one fragment.
        MeshBuilder& b = d.Piece();
        Shapes::Post(b, {0, 0.415f, 0}, 0.168f, 0.03f, s.metal, 18, 0.008f);
        Shapes::Block(b, {0, 0.44f, 0}, {0.1f, 0.025f, 0.03f}, 0.01f, s.dark);
    }
    d.Collider({0, 0.215f, 0}, {0.33f, 0.43f, 0.33f});
    d.Tuning(6, 2, BreakableTypes::SmallObject);
    d.Dust(Color::FromHex("#F1F3F5"), Shapes::Shade(s.accent[3], 1.2f));
    return d.Finish();
}
