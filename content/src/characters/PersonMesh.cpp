/*
 * Builds a person as one mesh out of simple shapes, each moved by a single bone. The entry point
 * picks a bone in a Parts collector, lets the helpers add shapes relative to it, and repeats this
 * for hips, spine, head, arms and legs. Parts places the vertices in rig space and tags them with
 * the bone that was current when they were added, so a bone must be chosen before its shapes, and
 * a last flush must come before the mesh is finished. Weights and inverse rest positions are then
 * handed to the mesh.
 */
#include "content/src/characters/PersonMesh.h"

#include <vector>

#include "content/src/characters/CharacterLook.h"
#include "content/src/characters/PersonSkeleton.h"
#include "engine/core/Matrix4.h"
#include "engine/render/BoneWeight.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshBuilder.h"

namespace {

using S = PersonSkeleton;
using Look = CharacterLook;

// Scales the three colour channels and keeps the alpha. Factors below 1 darken: 0.8 turns a
// channel of 0.5 into 0.4.
Color Shade(const Color& c, float f) {
    return {c.r * f, c.g * f, c.b * f, c.a};
}

// Adds geometry for one bone at a time and remembers which vertices follow which bone.
class Parts {
public:
    // Collects the vertices of all bones in one buffer, so the finished figure is a single mesh.
    MeshBuilder b;
    // One entry per vertex, in vertex order. It lags behind the builder while shapes are being
    // added and catches up in Flush.
    std::vector<BoneWeight> weights;

    // Starts the parts of a bone: shapes are placed relative to its rest position.
    void Bone(int pBone) {
        // The vertices still waiting belong to the previous bone, so they must be tagged before
        // _bone changes; otherwise they would follow the new one.
        Flush();
        _bone = pBone;
        // Puts the shapes in rig space at the rest pose. For ArmL the origin becomes x -0.23, y
        // 0.95 + 0.08 + 0.37 = 1.40.
        b.SetTransform(Matrix4::Translate(S::RestPosition(pBone)));
    }
    // Gives each vertex added since the last flush to the current bone with full weight, so a part
    // moves rigidly. Afterwards weights and vertices are equal in number, and a second call in a
    // row adds nothing.
    void Flush() {
        while (static_cast<int>(weights.size()) < b.VertexCount()) {
            BoneWeight w;
            w.bone[0] = _bone;
            w.weight[0] = 1.0f;
            weights.push_back(w);
        }
    }
    // A shape at an offset from the bone, turned by euler degrees.
    template <typename F>
    void At(const Vector3& offset, const Vector3& euler, const Color& c, F shape) {
        // The push stacks on the bone's transform and the pop restores it, so one shape's offset
        // never carries into the next. The shape may push further transforms itself, as long as it
        // pops them.
        b.PushTransform(offset, euler);
        b.SetColor(c);
        shape(b);
        b.PopTransform();
    }

private:
    // Bone that untagged vertices will be given to. It starts at 0, which is Hips, so shapes added
    // before the first Bone call would follow the hips.
    int _bone = 0;
};

// Expects Head to be the current bone. Face, hair and hat are layered by letting larger or further
// shifted shapes poke through the skull; nothing is cut away, so changing a radius or an offset
// can bury a detail or uncover one.
void Head(Parts& p, const Look& l) {
    const float r = S::kHeadRadius;
    // Centre of the skull. The head bone sits at the bottom of the ball, so the centre is one
    // radius above it and nods swing the whole head around its base.
    const Vector3 c{0.0f, r, 0.0f};
    p.At(c, {}, l.skin, [&](MeshBuilder& b) { b.Sphere(r, 20, 14); });
    // Ears, nose, eyes: a friendly face that reads from across the room.
    for (float s : {-1.0f, 1.0f})
        p.At(c + Vector3{s * r * 0.96f, -0.01f, 0.0f}, {}, Shade(l.skin, 0.92f),
             [](MeshBuilder& b) { b.Sphere(0.045f, 8, 6); });
    p.At(c + Vector3{0.0f, -0.03f, r * 0.97f}, {}, Shade(l.skin, 0.9f),
         [](MeshBuilder& b) { b.Sphere(0.04f, 8, 6); });
    const Color eye = Color::FromHex("#1E1E28");
    for (float s : {-1.0f, 1.0f}) {
        // The white reaches z 0.18 + 0.04 = 0.22 and the pupil 0.208 + 0.02 = 0.228, so the pupil
        // stands 0.008 m proud. Moving one without the other can hide it.
        p.At(c + Vector3{s * 0.075f, 0.035f, r * 0.9f}, {}, Color::White(),
             [](MeshBuilder& b) { b.Sphere(0.04f, 10, 8); });
        p.At(c + Vector3{s * 0.075f, 0.035f, r * 0.9f + 0.028f}, {}, eye,
             [](MeshBuilder& b) { b.Sphere(0.02f, 8, 6); });
    }
    // A small smile.
    p.At(c + Vector3{0.0f, -0.095f, r * 0.86f}, {90.0f, 0.0f, 0.0f}, Shade(l.skin, 0.6f),
         [](MeshBuilder& b) {
             b.Box({0.08f, 0.012f, 0.018f});
         });

    // Hair is a slightly larger ball shifted up and back. At a height of 0.04 its front is at z
    // 0.183 while the skull's is near 0.196, so the face stays bare while the crown and back are
    // covered.
    switch (l.hairStyle) {
        case Look::Hair::None:
            break;
        case Look::Hair::Short:
            p.At(c + Vector3{0.0f, 0.04f, -0.025f}, {}, l.hair,
                 [&](MeshBuilder& b) { b.Sphere(r * 1.04f, 18, 12); });
            break;
        case Look::Hair::Spiky:
        case Look::Hair::Wild: {
            const bool wild = l.hairStyle == Look::Hair::Wild;
            p.At(c + Vector3{0.0f, 0.04f, -0.025f}, {}, l.hair,
                 [&](MeshBuilder& b) { b.Sphere(r * 1.03f, 16, 10); });
            const int n = wild ? 9 : 7;
            for (int i = 0; i < n; ++i) {
                // Spreads the spikes evenly from -70 to 70 degrees. Dividing by n - 1 puts one on
                // each end: with 7 spikes the step is about 23.3 degrees and the fourth stands at
                // 0. At least two spikes are needed, or this divides by zero.
                const float a = -70.0f + 140.0f * static_cast<float>(i) / static_cast<float>(n - 1);
                const float len = wild ? 0.2f : 0.12f;
                p.At(c + Vector3{0.0f, 0.02f, -0.02f}, {wild ? -25.0f : -10.0f, 0.0f, a}, l.hair,
                     [&](MeshBuilder& b) {
                         // Applied inside the turn made by At, so the spike moves out along its
                         // own tilted axis: 0.2 + 0.12 * 0.35 = 0.242 m for the short ones, 0.27 m
                         // for the wild ones.
                         b.PushTransform({0.0f, r + len * 0.35f, 0.0f});
                         b.Cone(0.06f, len, 6);
                         b.PopTransform();
                     });
            }
            break;
        }
        case Look::Hair::Long:
        case Look::Hair::Bun:
            p.At(c + Vector3{0.0f, 0.04f, -0.025f}, {}, l.hair,
                 [&](MeshBuilder& b) { b.Sphere(r * 1.04f, 18, 12); });
            // Both styles share the cap and this knot at the back of the head, so a change here
            // alters the two of them.
            p.At(c + Vector3{0.0f, r * 0.9f, -r * 0.55f}, {}, l.hair,
                 [](MeshBuilder& b) { b.Sphere(0.09f, 12, 8); });
            break;
    }

    // Face details are added on top of the nose, eyes and smile, which are built for every look.
    switch (l.face) {
        case Look::Face::Plain:
            break;
        case Look::Face::Beard:
            // The beard's front reaches z 0.08 + 0.144 = 0.224, well ahead of the smile at 0.172,
            // so a bearded face doesn't show its mouth.
            p.At(c + Vector3{0.0f, -0.09f, 0.08f}, {}, l.hair,
                 [&](MeshBuilder& b) { b.Sphere(r * 0.72f, 14, 10); });
            break;
        case Look::Face::Moustache:
            // Capsules stand upright by default, as the limbs use them; the quarter turn lays this
            // one across the lip.
            p.At(c + Vector3{0.0f, -0.065f, r * 0.93f}, {0.0f, 0.0f, 90.0f}, l.hair,
                 [](MeshBuilder& b) { b.Capsule(0.025f, 0.15f, 8, 4); });
            break;
        case Look::Face::Glasses:
            for (float s : {-1.0f, 1.0f})
                p.At(c + Vector3{s * 0.075f, 0.035f, r * 0.98f}, {90.0f, 0.0f, 0.0f}, l.accent,
                     [](MeshBuilder& b) { b.Torus(0.05f, 0.011f, 14, 6); });
            break;
        case Look::Face::EyeMask:
            // A band slightly wider than the skull, wrapped around it at eye height.
            p.At(c + Vector3{0.0f, 0.035f, 0.0f}, {}, l.accent,
                 [&](MeshBuilder& b) { b.Cylinder(r * 1.01f, 0.075f, 20); });
            for (float s : {-1.0f, 1.0f}) {
                // A second pair of eyes, set further out than the first so that it shows over the
                // band: these pupils reach z 0.235, the ones underneath 0.228.
                p.At(c + Vector3{s * 0.075f, 0.035f, r * 0.96f}, {}, Color::White(),
                     [](MeshBuilder& b) { b.Sphere(0.035f, 10, 8); });
                p.At(c + Vector3{s * 0.075f, 0.035f, r * 0.96f + 0.025f}, {},
                     Color::FromHex("#1E1E28"), [](MeshBuilder& b) { b.Sphere(0.018f, 8, 6); });
            }
            break;
        case Look::Face::Goggles:
            p.At(c + Vector3{0.0f, 0.03f, r * 0.82f}, {90.0f, 0.0f, 0.0f}, l.accent,
                 [](MeshBuilder& b) { b.Cylinder(0.13f, 0.08f, 20); });
            // The lens is centred 0.042 m ahead of the frame, just past half the frame's 0.08 m
            // depth, so it shows in front instead of being buried.
            p.At(c + Vector3{0.0f, 0.03f, r * 0.82f + 0.042f}, {90.0f, 0.0f, 0.0f}, l.accent2,
                 [](MeshBuilder& b) { b.Cylinder(0.105f, 0.01f, 20); });
            break;
    }

    // Seat of the hats, 0.15 m above the skull's centre and so 0.05 m below its crown. Hats placed
    // from here sit down on the head rather than balancing on top of it.
    const Vector3 top = c + Vector3{0.0f, r * 0.75f, 0.0f};
    // The hair isn't removed under a hat, so the round hats use larger balls than the hair cap's
    // 1.04 radii, set higher up.
    switch (l.hat) {
        case Look::Hat::None:
            break;
        case Look::Hat::Beanie:
            p.At(c + Vector3{0.0f, 0.06f, -0.01f}, {}, l.accent,
                 [&](MeshBuilder& b) { b.Sphere(r * 1.08f, 18, 12); });
            p.At(c + Vector3{0.0f, 0.05f, -0.01f}, {}, Shade(l.accent, 0.8f),
                 [&](MeshBuilder& b) { b.Cylinder(r * 1.1f, 0.06f, 20); });
            // The bobble's centre, 0.25 m above the skull's centre, lies below the beanie's crown
            // at 0.276 m, so just its upper 0.019 m sticks out.
            p.At(top + Vector3{0.0f, 0.1f, -0.01f}, {}, l.accent2,
                 [](MeshBuilder& b) { b.Sphere(0.045f, 10, 8); });
            break;
        case Look::Hat::Cap:
            p.At(c + Vector3{0.0f, 0.07f, -0.01f}, {}, l.accent,
                 [&](MeshBuilder& b) { b.Sphere(r * 1.06f, 18, 12); });
            p.At(c + Vector3{0.0f, 0.1f, r * 0.95f}, {-10.0f, 0.0f, 0.0f}, Shade(l.accent, 0.7f),
                 [](MeshBuilder& b) {
                     b.ChamferBox({0.28f, 0.025f, 0.16f}, 0.01f);
                 });
            p.At(c + Vector3{0.0f, 0.12f, r * 0.98f}, {}, l.accent2, [](MeshBuilder& b) {
                b.Box({0.06f, 0.04f, 0.02f});
            });
            break;
        case Look::Hat::WideBrim:
            // If both accents are equal, the hat takes the shirt's colour, because the band below
            // is accent2 and would vanish on it. Brim, crown and band share one tilt and must keep
            // sharing it to stay parallel.
            p.At(top + Vector3{0.0f, -0.02f, 0.0f}, {-6.0f, 0.0f, 0.0f},
                 l.accent == l.accent2 ? l.top : l.accent,
                 [&](MeshBuilder& b) { b.Cylinder(r * 1.85f, 0.025f, 24, 0.01f); });
            p.At(top + Vector3{0.0f, 0.07f, 0.0f}, {-6.0f, 0.0f, 0.0f},
                 l.accent == l.accent2 ? l.top : l.accent,
                 [&](MeshBuilder& b) { b.TaperedCylinder(r * 0.95f, r * 0.8f, 0.16f, 20); });
            // The band's radius is 0.97 of the head's against 0.95 at the base of the crown, which
            // keeps it visible on the outside.
            p.At(top + Vector3{0.0f, 0.025f, 0.0f}, {-6.0f, 0.0f, 0.0f}, l.accent2,
                 [&](MeshBuilder& b) { b.Cylinder(r * 0.97f, 0.04f, 20); });
            break;
        case Look::Hat::Toque:
            p.At(top + Vector3{0.0f, 0.04f, 0.0f}, {}, l.accent,
                 [&](MeshBuilder& b) { b.TaperedCylinder(r * 0.85f, r * 1.05f, 0.24f, 20); });
            p.At(top + Vector3{0.0f, 0.2f, 0.0f}, {}, l.accent,
                 [&](MeshBuilder& b) { b.Sphere(r * 1.1f, 16, 10); });
            break;
        case Look::Hat::Helmet:
            p.At(c + Vector3{0.0f, 0.08f, -0.01f}, {}, l.accent,
                 [&](MeshBuilder& b) { b.Sphere(r * 1.1f, 18, 12); });
            p.At(c + Vector3{0.0f, 0.04f, -0.04f}, {-8.0f, 0.0f, 0.0f}, Shade(l.accent, 0.85f),
                 [&](MeshBuilder& b) { b.Cylinder(r * 1.45f, 0.03f, 24); });
            p.At(top + Vector3{0.0f, 0.06f, 0.05f}, {}, l.accent2, [](MeshBuilder& b) {
                b.ChamferBox({0.06f, 0.1f, 0.22f}, 0.02f);
            });
            break;
        case Look::Hat::Straw:
            p.At(top + Vector3{0.0f, -0.01f, 0.0f}, {}, l.accent,
                 [&](MeshBuilder& b) { b.Cylinder(r * 1.9f, 0.02f, 24, 0.008f); });
            p.At(top + Vector3{0.0f, 0.06f, 0.0f}, {}, l.accent,
                 [&](MeshBuilder& b) { b.TaperedCylinder(r * 0.95f, r * 0.7f, 0.14f, 16); });
            p.At(top + Vector3{0.0f, 0.02f, 0.0f}, {}, l.accent2,
                 [&](MeshBuilder& b) { b.Cylinder(r * 0.97f, 0.035f, 16); });
            break;
        case Look::Hat::Beret:
            p.At(top + Vector3{0.03f, 0.03f, -0.01f}, {0.0f, 0.0f, -12.0f}, l.accent,
                 [&](MeshBuilder& b) { b.Cylinder(r * 1.05f, 0.07f, 20, 0.03f); });
            p.At(top + Vector3{0.03f, 0.08f, -0.01f}, {}, l.accent,
                 [](MeshBuilder& b) { b.Cylinder(0.015f, 0.04f, 6); });
            break;
        case Look::Hat::Crown:
            for (int i = 0; i < 7; ++i) {
                // Divides by the number of points, not by one less as the hair fan does: on a full
                // circle 360 degrees would land on the first point again. The step is about 51.4
                // degrees.
                const float a = 360.0f * static_cast<float>(i) / 7.0f;
                p.At(c, {0.0f, a, 0.0f}, i % 2 ? l.accent : l.accent2, [&](MeshBuilder& b) {
                    // At has already turned the frame around the head's axis, so the same shift up
                    // and out puts each point at its own place on the ring.
                    b.PushTransform({0.0f, r * 0.85f, r * 0.45f}, {20.0f, 0.0f, 0.0f});
                    b.Cone(0.05f, 0.2f, 5, false);
                    b.PopTransform();
                });
            }
            break;
        case Look::Hat::Hood:
            p.At(c + Vector3{0.0f, 0.02f, -0.03f}, {}, l.hair == l.skin ? l.top : l.top,
                 [&](MeshBuilder& b) { b.Sphere(r * 1.12f, 18, 12); });
            break;
    }
    // Horns are built here, not in Torso, because they have to move with the head. They are looked
    // for in extra2, so a look that wants them must name them there. The mirrored angle leans both
    // outwards.
    if (l.extra2 == Look::Extra::Horns)
        for (float s : {-1.0f, 1.0f})
            p.At(c + Vector3{s * r * 0.6f, r * 0.75f, 0.0f}, {0.0f, 0.0f, -s * 25.0f}, l.accent,
                 [](MeshBuilder& b) { b.Cone(0.05f, 0.16f, 8); });
}

// Expects Spine to be the current bone; the offsets below are measured from it.
void Torso(Parts& p, const Look& l) {
    // Neck, then a soft torso a little wider at the shoulders.
    p.At({0.0f, 0.43f, 0.0f}, {}, l.skin, [](MeshBuilder& b) { b.Cylinder(0.075f, 0.1f, 12); });
    p.At({0.0f, 0.2f, 0.0f}, {}, l.top, [](MeshBuilder& b) {
        b.ChamferBox({0.44f, 0.44f, 0.27f}, 0.1f, 2);
    });
    for (float s : {-1.0f, 1.0f})
        p.At({s * 0.2f, 0.36f, 0.0f}, {}, l.top, [](MeshBuilder& b) { b.Sphere(0.085f, 12, 8); });
    // Just past the torso's half depth of 0.135 m, so flat details placed here lie on the chest
    // instead of inside it.
    const float front = 0.136f;
    // A ring around the body, made as a slab 0.015 m wider and deeper than the torso so that it
    // shows on all four sides.
    auto band = [&](float y, float h, const Color& c) {
        p.At({0.0f, y, 0.0f}, {}, c, [&](MeshBuilder& b) {
            b.ChamferBox({0.455f, h, 0.285f}, 0.02f);
        });
    };
    // Both slots go through the same switch, and a break leaves just the switch, so the second
    // slot is still handled after the first. The same extra in both slots is built twice in the
    // same place.
    for (Look::Extra e : {l.extra, l.extra2}) switch (e) {
            case Look::Extra::Tie:
                p.At({0.0f, 0.3f, front}, {}, Color::White(), [](MeshBuilder& b) {
                    b.Prism({{-0.06f, 0.1f}, {0.06f, 0.1f}, {0.0f, -0.06f}}, 0.01f);
                });
                // Lies 0.01 m ahead of the white shirt front, so the tie is drawn over it.
                p.At({0.0f, 0.22f, front + 0.01f}, {}, l.accent, [](MeshBuilder& b) {
                    b.Prism({{-0.025f, 0.15f},
                             {0.025f, 0.15f},
                             {0.045f, -0.1f},
                             {0.0f, -0.15f},
                             {-0.045f, -0.1f}},
                            0.015f);
                });
                break;
            case Look::Extra::Stripes:
                // Stripes in the shirt's own colour couldn't be seen, so the trousers' colour
                // steps in when the two match.
                for (float y : {0.06f, 0.18f, 0.3f})
                    band(y, 0.045f, l.accent == l.top ? l.trousers : l.accent);
                break;
            case Look::Extra::Apron:
                p.At({0.0f, 0.12f, front + 0.005f}, {}, l.accent2 == l.accent ? l.accent : l.accent,
                     [](MeshBuilder& b) {
                         b.ChamferBox({0.32f, 0.3f, 0.02f}, 0.008f);
                     });
                break;
            case Look::Extra::Overalls:
                // The bib ends at 0.1 + 0.11 = 0.21 m and the straps start at 0.3 - 0.1 = 0.2 m;
                // the small overlap joins them.
                p.At({0.0f, 0.1f, front + 0.004f}, {}, l.trousers, [](MeshBuilder& b) {
                    b.ChamferBox({0.26f, 0.22f, 0.02f}, 0.008f);
                });
                for (float s : {-1.0f, 1.0f})
                    p.At({s * 0.1f, 0.3f, front + 0.004f}, {}, l.trousers, [](MeshBuilder& b) {
                        b.Box({0.05f, 0.2f, 0.02f});
                    });
                break;
            case Look::Extra::Scarf:
                p.At({0.0f, 0.42f, 0.0f}, {}, l.accent,
                     [](MeshBuilder& b) { b.Torus(0.11f, 0.045f, 16, 8); });
                p.At({0.07f, 0.28f, front + 0.02f}, {0.0f, 0.0f, 8.0f}, l.accent,
                     [](MeshBuilder& b) {
                         b.ChamferBox({0.08f, 0.22f, 0.03f}, 0.012f);
                     });
                break;
            case Look::Extra::Cape:
                p.At({0.0f, 0.12f, -0.16f}, {-6.0f, 0.0f, 0.0f}, l.accent, [](MeshBuilder& b) {
                    b.ChamferBox({0.5f, 0.62f, 0.025f}, 0.01f);
                });
                // The outer layer is slightly larger and further back than the accent one, so the
                // cape shows the darkened shirt colour from behind and the accent as its lining.
                // Both need the same tilt.
                p.At({0.0f, 0.14f, -0.175f}, {-6.0f, 0.0f, 0.0f}, Shade(l.top, 0.8f),
                     [](MeshBuilder& b) {
                         b.ChamferBox({0.52f, 0.64f, 0.02f}, 0.01f);
                     });
                for (float s : {-1.0f, 1.0f})
                    p.At({s * 0.16f, 0.48f, -0.06f}, {-15.0f, 0.0f, s * 20.0f}, l.accent,
                         [](MeshBuilder& b) {
                             b.ChamferBox({0.16f, 0.18f, 0.02f}, 0.008f);
                         });
                break;
            case Look::Extra::Patches:
                p.At({-0.1f, 0.1f, front + 0.004f}, {0.0f, 0.0f, 12.0f}, l.accent2,
                     [](MeshBuilder& b) {
                         b.Box({0.09f, 0.09f, 0.015f});
                     });
                p.At({0.12f, 0.28f, front + 0.004f}, {0.0f, 0.0f, -8.0f}, l.accent,
                     [](MeshBuilder& b) {
                         b.Box({0.07f, 0.07f, 0.015f});
                     });
                break;
            case Look::Extra::Bag:
                // The bag's front is at z -0.2 + 0.065 = -0.135, exactly the torso's back. The
                // straps below are 0.29 m deep against the torso's 0.27 m, so they show on both
                // sides of it.
                p.At({0.0f, 0.2f, -0.2f}, {}, l.accent, [](MeshBuilder& b) {
                    b.ChamferBox({0.3f, 0.34f, 0.13f}, 0.04f, 2);
                });
                for (float s : {-1.0f, 1.0f})
                    p.At({s * 0.12f, 0.3f, 0.0f}, {}, Shade(l.accent, 0.7f), [](MeshBuilder& b) {
                        b.Box({0.04f, 0.02f, 0.29f});
                    });
                break;
            // Listed so that the switch names these values too; neither adds anything to the
            // torso.
            case Look::Extra::Horns:
            case Look::Extra::None:
                break;
        }
}

// Serves both arms: left and right differ in the bones' rest positions, and the shapes are centred
// on the bone. It leaves the lower bone current, so a caller must choose a bone before adding
// more.
void Arm(Parts& p, const Look& l, int upper, int lower) {
    p.Bone(upper);
    // Runs 0.05 m past the joint at each end, so shoulder and elbow stay closed when the rigid
    // parts bend.
    p.At({0.0f, -S::kArmLength * 0.5f, 0.0f}, {}, l.sleeves,
         [](MeshBuilder& b) { b.Capsule(0.068f, S::kArmLength + 0.1f, 12, 4); });
    p.Bone(lower);
    p.At({0.0f, -S::kArmLength * 0.45f, 0.0f}, {}, l.longSleeves ? l.sleeves : l.skin,
         [](MeshBuilder& b) { b.Capsule(0.06f, S::kArmLength, 12, 4); });
    // Hands a little big, like a toy's.
    const Color hand = l.kind == CharacterTypes::Marge ? l.accent2 : l.skin;
    p.At({0.0f, -S::kArmLength - 0.03f, 0.0f}, {}, hand,
         [](MeshBuilder& b) { b.Sphere(0.072f, 12, 8); });
}

// Works like Arm. There is no foot bone, so the shoe follows the shin and the ankle never bends.
void Leg(Parts& p, const Look& l, int upper, int lower) {
    p.Bone(upper);
    p.At({0.0f, -S::kThighLength * 0.5f, 0.0f}, {}, l.trousers,
         [](MeshBuilder& b) { b.Capsule(0.09f, S::kThighLength + 0.12f, 12, 4); });
    p.Bone(lower);
    p.At({0.0f, -S::kShinLength * 0.42f, 0.0f}, {}, l.trousers,
         [](MeshBuilder& b) { b.Capsule(0.078f, S::kShinLength * 0.86f, 12, 4); });
    // The sole ends at the shin's full length, -0.46 m, and the shoe's top at -0.36 m overlaps the
    // shin capsule, which ends near -0.39 m. The forward shift gives toes towards +Z.
    p.At({0.0f, -S::kShinLength + 0.05f, 0.05f}, {}, l.shoes, [](MeshBuilder& b) {
        b.ChamferBox({0.13f, 0.1f, 0.25f}, 0.045f, 2);
    });
    if (l.kind == CharacterTypes::Scarecrow)
        p.At({0.0f, -S::kShinLength + 0.13f, 0.0f}, {}, l.hair,
             [](MeshBuilder& b) { b.Cone(0.11f, 0.09f, 8); });
}

}  // namespace

std::shared_ptr<Mesh> PersonMesh::Build(const CharacterLook& pLook) {
    Parts p;
    p.Bone(S::Hips);
    p.At({0.0f, -0.01f, 0.0f}, {}, pLook.trousers, [](MeshBuilder& b) {
        b.ChamferBox({0.38f, 0.2f, 0.25f}, 0.08f, 2);
    });
    // The belt covers the seam: measured from the hips, the torso starts at 0.06 m and the hip
    // block ends at 0.09 m, while the belt spans 0.045 to 0.095 m.
    p.At({0.0f, 0.07f, 0.0f}, {}, Shade(pLook.trousers, 0.7f), [](MeshBuilder& b) {
        b.ChamferBox({0.4f, 0.05f, 0.26f}, 0.02f);
    });
    p.Bone(S::Spine);
    Torso(p, pLook);
    p.Bone(S::Head);
    Head(p, pLook);
    Arm(p, pLook, S::ArmL, S::ForearmL);
    Arm(p, pLook, S::ArmR, S::ForearmR);
    Leg(p, pLook, S::ThighL, S::ShinL);
    Leg(p, pLook, S::ThighR, S::ShinR);
    // No further Bone call follows the last leg, so its shin and shoe would be left without
    // weights.
    p.Flush();

    std::shared_ptr<Mesh> mesh = p.b.Build();
    mesh->SetBoneWeights(std::move(p.weights));
    std::vector<Matrix4> bind;
    // The inverse of each bone's rest transform. Negating the position is enough because no bone
    // is turned at rest; a rotated rest pose would need the full inverse. All bones are listed, in
    // enum order, so the weights' indices fit.
    for (int i = 0; i < S::kCount; ++i) bind.push_back(Matrix4::Translate(-S::RestPosition(i)));
    mesh->SetBindPoses(std::move(bind));
    return mesh;
}
