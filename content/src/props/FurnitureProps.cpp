/*
 * Builds furniture models out of simple solids at fixed measures, coloured from the given style.
 * Each function opens a PropDraft, fills one mesh builder per breakable piece, adds collider boxes
 * for the whole prop, sets tuning and dust, and returns what Finish gives. Solids drawn into the
 * same builder belong to one piece and come off together. Heights are worked out so that parts
 * rest on each other from y = 0 up, so a changed size has to be carried into the neighbouring
 * parts, the colliders and the surface.
 */
#include "content/src/props/FurnitureProps.h"

#include "content/src/props/PropDraft.h"
#include "content/src/props/PropShapes.h"
#include "content/src/props/PropStyle.h"

namespace {

using Shapes = PropShapes;

// Wood dust is warm and brown; fabric dust is pale.
void WoodDust(PropDraft& d, const PropStyle& s) {
    d.Dust(Shapes::Shade(s.wood, 1.15f), Color::FromHex("#EAD9C2"));
}

}  // namespace

// Stacks the parts by height: the legs fill y 0 to 0.44, the seat 0.44 to 0.51 and the back posts
// 0.51 to 1.01. The posts share the x and z of the rear legs, so the back looks like their
// continuation.
PropModel FurnitureProps::Chair(const PropStyle& s) {
    PropDraft d("Chair");
    const Color seat = s.accent[2];
    for (float x : {-0.19f, 0.19f})
        for (float z : {-0.19f, 0.19f})
            Shapes::Block(d.Piece(), {x, 0.22f, z}, {0.055f, 0.44f, 0.055f}, 0.012f, s.wood);
    Shapes::Block(d.Piece(), {0, 0.475f, 0}, {0.5f, 0.07f, 0.5f}, 0.025f, seat, 2);
    for (float x : {-0.19f, 0.19f})
        Shapes::Block(d.Piece(), {x, 0.76f, 0.19f}, {0.055f, 0.5f, 0.055f}, 0.012f, s.wood);
    Shapes::Block(d.Piece(), {0, 0.93f, 0.19f}, {0.325f, 0.15f, 0.05f}, 0.015f, seat);
    Shapes::Block(d.Piece(), {0, 0.71f, 0.19f}, {0.325f, 0.07f, 0.04f}, 0.012f, s.wood);
    d.Collider({0, 0.475f, 0}, {0.5f, 0.07f, 0.5f});
    for (float x : {-0.19f, 0.19f})
        for (float z : {-0.19f, 0.19f}) d.Collider({x, 0.22f, z}, {0.055f, 0.44f, 0.055f});
    d.Collider({0, 0.76f, 0.19f}, {0.435f, 0.5f, 0.055f});
    // Lies at the seat's top, 0.475 + 0.035 = 0.51. It is shifted forward so that its rear edge,
    // -0.03 + 0.175 = 0.145, stays clear of the posts, which begin at z 0.1625.
    d.Surface({0, 0.51f, -0.03f}, {0.4f, 0.35f});
    d.Tuning(12, 5, BreakableTypes::Furniture);
    WoodDust(d, s);
    return d.Finish();
}

// The top's underside is at 0.745 - 0.035 = 0.71, which is the full height of the legs, so
// thickness and leg height have to change together.
PropModel FurnitureProps::Table(const PropStyle& s) {
    PropDraft d("Table");
    // Each board is 0.648 wide around x 0.325, so it starts 0.001 from the middle. The slit of
    // 0.002 keeps the boards from sharing a face, and the single collider below ignores it.
    for (float x : {-0.325f, 0.325f})
        Shapes::Block(d.Piece(), {x, 0.745f, 0}, {0.648f, 0.07f, 0.8f}, 0.02f, s.wood);
    for (float x : {-0.56f, 0.56f})
        for (float z : {-0.31f, 0.31f})
            Shapes::Block(d.Piece(), {x, 0.355f, z}, {0.07f, 0.71f, 0.07f}, 0.015f, s.woodDark);
    d.Collider({0, 0.745f, 0}, {1.3f, 0.07f, 0.8f});
    for (float x : {-0.56f, 0.56f})
        for (float z : {-0.31f, 0.31f}) d.Collider({x, 0.355f, z}, {0.07f, 0.71f, 0.07f});
    d.Surface({0, 0.78f, 0}, {1.2f, 0.7f});
    d.Tuning(25, 8, BreakableTypes::Furniture);
    WoodDust(d, s);
    return d.Finish();
}

// Base, back and seat are split down the middle into mirrored halves, with side -1 and 1 flipping
// x. The base spans y 0.08 to 0.42 above its short legs, and back, arms and cushions start at
// 0.42.
PropModel FurnitureProps::Sofa(const PropStyle& s) {
    PropDraft d("Sofa");
    const Color body = s.accent[1], cushion = s.accent[3];
    for (float side : {-1.0f, 1.0f}) {
        MeshBuilder& b = d.Piece();
        Shapes::Block(b, {side * 0.475f, 0.25f, 0}, {0.948f, 0.34f, 0.85f}, 0.05f, body, 2);
        for (float z : {-0.34f, 0.34f})
            Shapes::Post(b, {side * 0.82f, 0.04f, z}, 0.04f, 0.08f, s.woodDark, 8);
    }
    for (float side : {-1.0f, 1.0f})
        Shapes::Block(d.Piece(), {side * 0.475f, 0.67f, 0.305f}, {0.948f, 0.5f, 0.24f}, 0.07f, body,
                      2);
    for (float side : {-1.0f, 1.0f})
        Shapes::Block(d.Piece(), {side * 0.85f, 0.56f, -0.12f}, {0.2f, 0.28f, 0.61f}, 0.07f, body,
                      2);
    for (float side : {-1.0f, 1.0f})
        Shapes::Block(d.Piece(), {side * 0.36f, 0.485f, -0.11f}, {0.71f, 0.13f, 0.6f}, 0.05f,
                      cushion, 2);
    d.Collider({0, 0.21f, 0}, {1.9f, 0.42f, 0.85f});
    d.Collider({0, 0.67f, 0.305f}, {1.9f, 0.5f, 0.24f});
    for (float side : {-1.0f, 1.0f})
        d.Collider({side * 0.85f, 0.56f, -0.12f}, {0.2f, 0.28f, 0.61f});
    d.Collider({0, 0.485f, -0.11f}, {1.42f, 0.13f, 0.6f});
    d.Surface({0, 0.55f, -0.12f}, {1.3f, 0.45f});
    d.Tuning(40, 16, BreakableTypes::Furniture);
    // Upholstery sheds pale dust tinted by the cushion, so WoodDust is not used here.
    d.Dust(Color::FromHex("#F4EEE6"), Shapes::Shade(cushion, 1.2f));
    return d.Finish();
}

PropModel FurnitureProps::Armchair(const PropStyle& s) {
    PropDraft d("Armchair");
    const Color body = s.accent[3], cushion = s.accent[2];
    {
        MeshBuilder& b = d.Piece();
        Shapes::Block(b, {0, 0.25f, 0}, {0.95f, 0.34f, 0.82f}, 0.05f, body, 2);
        for (float x : {-0.38f, 0.38f})
            for (float z : {-0.32f, 0.32f})
                Shapes::Post(b, {x, 0.04f, z}, 0.035f, 0.08f, s.woodDark, 8);
    }
    Shapes::Block(d.Piece(), {0, 0.7f, 0.29f}, {0.95f, 0.56f, 0.24f}, 0.07f, body, 2);
    for (float side : {-1.0f, 1.0f})
        Shapes::Block(d.Piece(), {side * 0.385f, 0.56f, -0.12f}, {0.18f, 0.28f, 0.58f}, 0.07f, body,
                      2);
    Shapes::Block(d.Piece(), {0, 0.485f, -0.12f}, {0.58f, 0.13f, 0.56f}, 0.05f, cushion, 2);
    d.Collider({0, 0.21f, 0}, {0.95f, 0.42f, 0.82f});
    d.Collider({0, 0.7f, 0.29f}, {0.95f, 0.56f, 0.24f});
    for (float side : {-1.0f, 1.0f})
        d.Collider({side * 0.385f, 0.56f, -0.12f}, {0.18f, 0.28f, 0.58f});
    d.Collider({0, 0.485f, -0.12f}, {0.58f, 0.13f, 0.56f});
    d.Tuning(25, 10, BreakableTypes::Furniture);
    d.Dust(Color::FromHex("#F4EEE6"), Shapes::Shade(body, 1.2f));
    return d.Finish();
}

PropModel FurnitureProps::CoffeeTable(const PropStyle& s) {
    PropDraft d("CoffeeTable");
    for (float x : {-0.25f, 0.25f})
        Shapes::Block(d.Piece(), {x, 0.43f, 0}, {0.498f, 0.06f, 0.56f}, 0.02f, s.wood);
    for (float x : {-0.42f, 0.42f})
        for (float z : {-0.2f, 0.2f}) {
            MeshBuilder& b = d.Piece();
            b.SetColor(s.woodDark)
                .PushTransform({x, 0.2f, z})
                .TaperedCylinder(0.022f, 0.034f, 0.4f, 10)
                .PopTransform();
        }
    Shapes::Block(d.Piece(), {0, 0.14f, 0}, {0.79f, 0.03f, 0.38f}, 0.01f, s.accent[0]);
    d.Collider({0, 0.43f, 0}, {1.0f, 0.06f, 0.56f});
    // The tapered legs get straight boxes as wide as the thicker end: 2 * 0.034 = 0.068.
    for (float x : {-0.42f, 0.42f})
        for (float z : {-0.2f, 0.2f}) d.Collider({x, 0.2f, z}, {0.068f, 0.4f, 0.068f});
    d.Collider({0, 0.14f, 0}, {0.79f, 0.03f, 0.38f});
    d.Surface({0, 0.46f, 0}, {0.9f, 0.46f});
    d.Tuning(15, 4.5f, BreakableTypes::Furniture);
    WoodDust(d, s);
    return d.Finish();
}

PropModel FurnitureProps::Bookshelf(const PropStyle& s) {
    PropDraft d("Bookshelf");
    for (float x : {-0.43f, 0.43f})
        Shapes::Block(d.Piece(), {x, 0.9f, 0}, {0.04f, 1.8f, 0.32f}, 0.01f, s.wood);
    // Centres of the boards, each 0.035 thick. The last is placed so that its top meets the top of
    // the sides: 1.7825 + 0.0175 = 1.8.
    const float boards[] = {0.05f, 0.48f, 0.91f, 1.34f, 1.7825f};
    for (float y : boards)
        Shapes::Block(d.Piece(), {0, y, -0.015f}, {0.818f, 0.035f, 0.29f}, 0.008f, s.wood);
    Shapes::Block(d.Piece(0.3f), {0, 0.9f, 0.145f}, {0.818f, 1.8f, 0.028f}, 0.006f, s.woodDark);
    // A row of books on each of the four lower boards: mixed widths, heights and accents.
    for (int row = 0; row < 4; ++row) {
        MeshBuilder& b = d.Piece(0.6f);
        float floorY = boards[row] + 0.0175f;
        float x = -0.395f;
        // Books are added until the running edge x reaches a limit that drops by 0.06 per row,
        // from 0.3 to 0.12. The check comes before a book is placed and the widest is 0.063, so
        // the lowest row ends below 0.363, short of the side panel at 0.41.
        for (int i = 0; x < 0.3f - row * 0.06f; ++i) {
            // Scrambles book and row into 0 to 10, which then picks width, height and colour, the
            // same on each build. The second book of the lowest row has k = 7: width 0.045 + 3 *
            // 0.006 = 0.063, and 35 % 7 = 0 leaves the height at 0.24. The tallest possible book
            // is 0.33, which fits the 0.395 between boards.
            int k = (i * 7 + row * 3) % 11;
            float w = 0.045f + 0.006f * static_cast<float>(k % 4);
            float h = 0.24f + 0.015f * static_cast<float>((k * 5) % 7);
            Color c = s.accent[(i + row) % 4];
            if (k % 5 == 0) c = s.light;
            b.SetColor(c)
                .PushTransform({x + w * 0.5f, floorY + h * 0.5f, -0.02f})
                .Box({w - 0.004f, h, 0.22f})
                .PopTransform();
            // The step uses the full width while the box is 0.004 narrower, which leaves a thin
            // gap between neighbours.
            x += w;
        }
    }
    d.Collider({0, 0.9f, 0}, {0.9f, 1.8f, 0.32f});
    d.Surface({0, 1.8f, 0}, {0.8f, 0.28f});
    d.Tuning(35, 15, BreakableTypes::Furniture);
    WoodDust(d, s);
    return d.Finish();
}

PropModel FurnitureProps::Wardrobe(const PropStyle& s) {
    PropDraft d("Wardrobe");
    Shapes::Block(d.Piece(), {0, 0.04f, 0.01f}, {1.06f, 0.08f, 0.56f}, 0.01f, s.woodDark);
    for (float x : {-0.525f, 0.525f})
        Shapes::Block(d.Piece(), {x, 1.01f, 0}, {0.05f, 1.86f, 0.6f}, 0.012f, s.wood);
    Shapes::Block(d.Piece(), {0, 1.97f, 0}, {1.14f, 0.06f, 0.64f}, 0.015f, s.wood);
    Shapes::Block(d.Piece(0.2f), {0, 1.01f, 0.28f}, {0.998f, 1.86f, 0.03f}, 0.006f, s.woodDark);
    for (float side : {-1.0f, 1.0f}) {
        // Door, raised panel and handle break off as one. They are layered towards -Z, with front
        // faces at -0.285, -0.295 and -0.315, so that none is hidden in the one behind.
        MeshBuilder& b = d.Piece();
        Shapes::Block(b, {side * 0.25f, 1.01f, -0.265f}, {0.496f, 1.84f, 0.04f}, 0.012f,
                      s.accent[3]);
        Shapes::Block(b, {side * 0.25f, 1.01f, -0.289f}, {0.36f, 1.5f, 0.012f}, 0.004f,
                      Shapes::Shade(s.accent[3], 1.12f));
        Shapes::Block(b, {side * 0.04f, 1.05f, -0.3f}, {0.03f, 0.2f, 0.03f}, 0.01f, s.metal);
    }
    d.Collider({0, 1.0f, 0}, {1.1f, 2.0f, 0.6f});
    d.Surface({0, 2.0f, 0}, {1.0f, 0.5f});
    d.Tuning(60, 26, BreakableTypes::Furniture);
    WoodDust(d, s);
    return d.Finish();
}

PropModel FurnitureProps::Stool(const PropStyle& s) {
    PropDraft d("Stool");
    Shapes::Post(d.Piece(), {0, 0.52f, 0}, 0.19f, 0.06f, s.accent[0], 16, 0.015f);
    for (float x : {-0.115f, 0.115f})
        for (float z : {-0.115f, 0.115f}) {
            MeshBuilder& b = d.Piece();
            b.SetColor(s.wood)
                .PushTransform({x, 0.245f, z})
                .TaperedCylinder(0.02f, 0.026f, 0.49f, 8)
                .PopTransform();
        }
    // The ring passes through the leg centres: 0.115 * sqrt(2) is about 0.163. Moving the legs
    // calls for a new radius.
    d.Piece(0.2f)
        .SetColor(s.woodDark)
        .PushTransform({0, 0.17f, 0})
        .Torus(0.163f, 0.011f, 16, 6)
        .PopTransform();
    d.Collider({0, 0.52f, 0}, {0.38f, 0.06f, 0.38f});
    d.Collider({0, 0.245f, 0}, {0.28f, 0.49f, 0.28f});
    // The square has to fit on a round seat: its half diagonal, 0.13 * sqrt(2) or about 0.184,
    // stays below the radius of 0.19.
    d.Surface({0, 0.55f, 0}, {0.26f, 0.26f});
    d.Tuning(8, 3, BreakableTypes::Furniture);
    WoodDust(d, s);
    return d.Finish();
}

// The feet lift the bottom and sides to y 0.06, and the sides carry the top from 0.51 to 0.55. The
// feet belong to the bottom's piece.
PropModel FurnitureProps::Cabinet(const PropStyle& s) {
    PropDraft d("Cabinet");
    Shapes::Block(d.Piece(), {0, 0.53f, 0}, {1.44f, 0.04f, 0.47f}, 0.012f, s.wood);
    {
        MeshBuilder& b = d.Piece();
        Shapes::Block(b, {0, 0.075f, 0}, {1.32f, 0.03f, 0.42f}, 0.008f, s.wood);
        for (float x : {-0.62f, 0.62f})
            for (float z : {-0.17f, 0.17f})
                Shapes::Post(b, {x, 0.03f, z}, 0.025f, 0.06f, s.woodDark, 8);
    }
    for (float x : {-0.68f, 0.68f})
        Shapes::Block(d.Piece(), {x, 0.285f, 0}, {0.04f, 0.45f, 0.44f}, 0.01f, s.wood);
    for (float side : {-1.0f, 1.0f}) {
        MeshBuilder& b = d.Piece();
        Shapes::Block(b, {side * 0.33f, 0.295f, -0.205f}, {0.654f, 0.41f, 0.03f}, 0.01f,
                      s.accent[0]);
        Shapes::Post(b, {side * 0.06f, 0.33f, -0.23f}, 0.018f, 0.02f, s.metal, 10);
    }
    Shapes::Block(d.Piece(0.3f), {0, 0.3f, 0.2f}, {1.318f, 0.41f, 0.02f}, 0.005f, s.woodDark);
    d.Collider({0, 0.275f, 0}, {1.44f, 0.55f, 0.47f});
    d.Surface({0, 0.55f, 0}, {1.34f, 0.4f});
    d.Tuning(30, 11, BreakableTypes::Furniture);
    WoodDust(d, s);
    return d.Finish();
}

// The top rests at 0.71 on the pedestal at one end and a thin panel at the other. Each has its own
// collider, which leaves the knee space between x -0.635 and 0.25 open.
PropModel FurnitureProps::Desk(const PropStyle& s) {
    PropDraft d("Desk");
    for (float x : {-0.35f, 0.35f})
        Shapes::Block(d.Piece(), {x, 0.735f, 0}, {0.698f, 0.05f, 0.7f}, 0.015f, s.wood);
    Shapes::Block(d.Piece(), {0.46f, 0.355f, 0.01f}, {0.42f, 0.71f, 0.64f}, 0.015f, s.light);
    for (float y : {0.19f, 0.53f}) {
        MeshBuilder& b = d.Piece();
        Shapes::Block(b, {0.46f, y, -0.325f}, {0.38f, 0.3f, 0.025f}, 0.008f, s.accent[0]);
        Shapes::Block(b, {0.46f, y + 0.08f, -0.345f}, {0.14f, 0.025f, 0.02f}, 0.008f, s.metal);
    }
    Shapes::Block(d.Piece(), {-0.66f, 0.355f, 0}, {0.05f, 0.71f, 0.64f}, 0.012f, s.light);
    d.Collider({0, 0.735f, 0}, {1.4f, 0.05f, 0.7f});
    d.Collider({0.46f, 0.355f, 0.01f}, {0.42f, 0.71f, 0.64f});
    d.Collider({-0.66f, 0.355f, 0}, {0.05f, 0.71f, 0.64f});
    d.Surface({0, 0.76f, 0}, {1.3f, 0.6f});
    d.Tuning(30, 13, BreakableTypes::Furniture);
    WoodDust(d, s);
    return d.Finish();
}

PropModel FurnitureProps::OfficeChair(const PropStyle& s) {
    PropDraft d("OfficeChair");
    {
        MeshBuilder& b = d.Piece(0.4f);
        Shapes::Post(b, {0, 0.075f, 0}, 0.06f, 0.05f, s.dark, 12);
        for (int i = 0; i < 5; ++i) {
            float yaw = 72.0f * static_cast<float>(i);
            b.PushTransform({0, 0, 0}, {0, yaw, 0});
            Shapes::Block(b, {0, 0.075f, 0.15f}, {0.05f, 0.04f, 0.3f}, 0.012f, s.dark);
            // The castor is placed inside the yaw pushed above, so its z offset points along the
            // spoke. With radius 0.03 at height 0.03 it touches the floor. Both transforms must be
            // popped in each round, or the next spoke would inherit this one's turn.
            b.SetColor(s.dark).PushTransform({0, 0.03f, 0.28f}).Sphere(0.03f, 8, 6).PopTransform();
            b.PopTransform();
        }
    }
    Shapes::Post(d.Piece(), {0, 0.26f, 0}, 0.025f, 0.32f, s.metal, 10);
    Shapes::Block(d.Piece(), {0, 0.465f, 0}, {0.5f, 0.09f, 0.48f}, 0.04f, s.accent[0], 2);
    Shapes::Block(d.Piece(), {0, 0.56f, 0.2f}, {0.06f, 0.1f, 0.06f}, 0.015f, s.dark);
    Shapes::Block(d.Piece(), {0, 0.86f, 0.23f}, {0.46f, 0.5f, 0.07f}, 0.05f, s.accent[0], 2);
    for (float side : {-1.0f, 1.0f}) {
        MeshBuilder& b = d.Piece();
        Shapes::Block(b, {side * 0.265f, 0.6f, -0.02f}, {0.04f, 0.18f, 0.04f}, 0.01f, s.dark);
        Shapes::Block(b, {side * 0.265f, 0.7f, -0.02f}, {0.06f, 0.03f, 0.28f}, 0.012f, s.dark);
    }
    d.Collider({0, 0.05f, 0}, {0.6f, 0.1f, 0.6f});
    d.Collider({0, 0.265f, 0}, {0.06f, 0.33f, 0.06f});
    d.Collider({0, 0.465f, 0}, {0.5f, 0.09f, 0.48f});
    d.Collider({0, 0.86f, 0.23f}, {0.46f, 0.5f, 0.07f});
    d.Tuning(14, 6, BreakableTypes::Furniture);
    d.Dust(Color::FromHex("#EEF1F4"), Shapes::Shade(s.accent[0], 1.2f));
    return d.Finish();
}

PropModel FurnitureProps::Bed(const PropStyle& s) {
    PropDraft d("Bed");
    // The head is at +Z (against the wall), the foot towards the player.
    for (float x : {-0.47f, 0.47f})
        Shapes::Block(d.Piece(), {x, 0.22f, 0.0f}, {0.06f, 0.2f, 1.96f}, 0.012f, s.wood);
    Shapes::Block(d.Piece(), {0, 0.55f, 0.98f}, {1.0f, 1.1f, 0.06f}, 0.02f, s.woodDark, 2);
    // A low footboard, so a sleeper reads whole from the front of the room.
    Shapes::Block(d.Piece(), {0, 0.26f, -0.98f}, {1.0f, 0.52f, 0.06f}, 0.02f, s.woodDark, 2);
    // The halves are 0.92 long around z 0.45, so they overlap by 0.02 in the middle and show no
    // slit.
    for (float z : {-0.45f, 0.45f})
        Shapes::Block(d.Piece(0.6f), {0, 0.38f, z}, {0.88f, 0.2f, 0.92f}, 0.06f,
                      Color::FromHex("#F6F2EA"), 2);
    Shapes::Block(d.Piece(0.3f), {0, 0.53f, 0.72f}, {0.62f, 0.12f, 0.32f}, 0.05f,
                  Shapes::Shade(s.light, 1.0f), 2);
    {
        MeshBuilder& b = d.Piece(0.4f);
        Shapes::Block(b, {0, 0.5f, -0.3f}, {0.92f, 0.06f, 1.0f}, 0.025f, s.accent[1], 2);
        Shapes::Block(b, {0, 0.54f, 0.16f}, {0.92f, 0.04f, 0.16f}, 0.02f,
                      Shapes::Shade(s.accent[1], 1.15f));
    }
    for (float x : {-0.44f, 0.44f})
        Shapes::Block(d.Piece(), {x, 0.06f, 0.0f}, {0.07f, 0.12f, 1.9f}, 0.01f, s.woodDark);
    d.Collider({0, 0.265f, 0}, {1.0f, 0.53f, 1.96f});
    d.Collider({0, 0.55f, 0.98f}, {1.0f, 1.1f, 0.06f});
    d.Collider({0, 0.26f, -0.98f}, {1.0f, 0.52f, 0.06f});
    // On top of the blanket at 0.5 + 0.03 = 0.53 and towards the foot, well away from the pillow,
    // which begins at z 0.56.
    d.Surface({0, 0.53f, -0.35f}, {0.8f, 0.9f});
    d.Tuning(45, 24, BreakableTypes::Furniture);
    d.Dust(Color::FromHex("#F4EEE6"), Shapes::Shade(s.wood, 1.15f));
    return d.Finish();
}

// The walls stand from y 0.1 to 0.62 on feet of 0.1. The end panels are 0.62 long to fit between
// the side panels, whose inner faces are at z 0.31 on either side.
PropModel FurnitureProps::Bathtub(const PropStyle& s) {
    PropDraft d("Bathtub");
    const Color enamel = Color::FromHex("#F7F8FA");
    const Color rim = Shapes::Shade(s.accent[0], 1.0f);
    for (float z : {-0.34f, 0.34f}) {
        MeshBuilder& b = d.Piece(0.3f);
        Shapes::Block(b, {0, 0.36f, z}, {1.6f, 0.52f, 0.06f}, 0.025f, enamel, 2);
        Shapes::Block(b, {0, 0.63f, z}, {1.64f, 0.04f, 0.09f}, 0.015f, rim);
    }
    for (float x : {-0.78f, 0.78f})
        Shapes::Block(d.Piece(0.3f), {x, 0.36f, 0}, {0.06f, 0.52f, 0.62f}, 0.025f, enamel, 2);
    {
        MeshBuilder& b = d.Piece(0.3f);
        Shapes::Block(b, {0, 0.12f, 0}, {1.5f, 0.05f, 0.62f}, 0.02f, enamel);
        Shapes::Block(b, {0, 0.15f, 0}, {1.44f, 0.012f, 0.56f}, 0.0f, Color::FromHex("#9FD3FF"));
    }
    {
        MeshBuilder& b = d.Piece();
        Shapes::Post(b, {0.7f, 0.72f, 0.0f}, 0.025f, 0.14f, s.metal, 8);
        // The cylinder stands along Y by default, so the 90 degree turn around Z lays it along X.
        // It spans x 0.57 to 0.71, from over the basin back to the upright at 0.7.
        b.SetColor(s.metal)
            .PushTransform({0.64f, 0.79f, 0.0f}, {0.0f, 0.0f, 90.0f})
            .Cylinder(0.02f, 0.14f, 8)
            .PopTransform();
    }
    for (float x : {-0.66f, 0.66f}) {
        MeshBuilder& b = d.Piece();
        for (float z : {-0.26f, 0.26f}) Shapes::Post(b, {x, 0.05f, z}, 0.04f, 0.1f, s.metal, 8);
    }
    // The hollow is closed off: one box from the floor to 0.66 covers the walls, basin and feet.
    d.Collider({0, 0.33f, 0}, {1.64f, 0.66f, 0.72f});
    d.Tuning(40, 22, BreakableTypes::Furniture);
    d.Dust(Color::FromHex("#FFFFFF"), Color::FromHex("#DDE6EE"));
    return d.Finish();
}
