/*
 * Checks materials, textures and meshes as plain data, with no window or renderer. A material
 * answers from its own values first and from its shader's defaults otherwise, and two materials
 * are compared by the state that results. Bad input is reported to the log and comes back as null,
 * false or a fallback, so a LogCapture is created before the call whose message is checked.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Texture.h"

namespace {

TEST(MaterialTest, PropertiesFallBackToShaderDefaults) {
    Material m;
    EXPECT_EQ(m.shader(), Shader::Standard());
    EXPECT_TRUE(m.HasProperty("_BaseColor"));
    EXPECT_TRUE(m.HasProperty("_EmissionColor"));
    // The standard shader has no such map, but the Room shader below does.
    EXPECT_FALSE(m.HasProperty("_TopMap"));
    EXPECT_EQ(m.GetColor("_EmissionColor"), Color::Black());
    EXPECT_EQ(m.color(), Color::White());
    EXPECT_FLOAT_EQ(m.GetFloat("_Smoothness"), 0.25f);
    EXPECT_EQ(m.GetTexture("_BaseMap"), Texture::White());
    // A name that neither the material nor its shader knows has no default to fall back to.
    EXPECT_EQ(m.GetTexture("_Nothing"), nullptr);

    auto tex = Texture::Create(2, 2, Color::Red());
    m.SetTexture("_BaseMap", tex);
    EXPECT_EQ(m.mainTexture(), tex);
    // Setting null removes the material's own value rather than storing an empty one.
    m.SetTexture("_BaseMap", nullptr);
    EXPECT_EQ(m.mainTexture(), Texture::White()) << "clearing goes back to the default";

    // Room materials know the three maps; a value set on another shader counts as a property.
    auto room = Material::Create("Room");
    EXPECT_TRUE(room->HasProperty("_TopMap") && room->HasProperty("_SideMap") &&
                room->HasProperty("_FrontMap"));
    Material wall;
    // This material has the standard shader, which does not declare the map; the stored value
    // alone makes it a property.
    wall.SetTexture("_FrontMap", tex);
    EXPECT_TRUE(wall.HasProperty("_FrontMap"));
    EXPECT_FALSE(wall.HasProperty("_SideMap"));
}

TEST(MaterialTest, ClonesAreIndependentAndStateDecidesBatching) {
    auto a = Material::WithColor(Color::FromHex("#E4572E"));
    a->SetAssetName("Prop");
    a->EnableKeyword("_EMISSION");
    std::shared_ptr<Material> b = a->Clone();
    EXPECT_EQ(b->AssetName(), "Prop (Instance)");
    EXPECT_TRUE(b->IsKeywordEnabled("_EMISSION"));
    // The clone has another asset name and still counts as the same state, so names take no part
    // in the comparison.
    EXPECT_TRUE(a->SameState(*b));
    // Equal states must have equal hashes, or a lookup by hash would miss materials that could
    // share a batch.
    EXPECT_EQ(a->StateHash(), b->StateHash());

    b->SetColor("_EmissionColor", Color(0.5f, 0.5f, 0.5f, 1));
    EXPECT_EQ(a->GetColor("_EmissionColor"), Color::Black());
    EXPECT_FALSE(a->SameState(*b));
    EXPECT_NE(a->StateHash(), b->StateHash());
    b->SetColor("_EmissionColor", Color::Black());
    EXPECT_TRUE(a->SameState(*b)) << "a value equal to the default is the same state";

    // Keywords the shader does not know make no variant.
    b->EnableKeyword("_UNKNOWN");
    EXPECT_TRUE(a->SameState(*b));
    b->DisableKeyword("_EMISSION");
    EXPECT_FALSE(a->SameState(*b));
    // The keyword goes back on first, so the blend mode is the only thing left that can make the
    // states differ.
    b->EnableKeyword("_EMISSION");
    b->SetBlend(BlendMode::Additive);
    EXPECT_FALSE(a->SameState(*b));
    // Additive blending moves the clone from queue 2000 to 3000 without the queue being set, and
    // the source keeps its own.
    EXPECT_EQ(b->RenderQueue(), 3000);
    EXPECT_EQ(a->RenderQueue(), 2000);
}

TEST(MaterialTest, UnknownShadersAreReported) {
    LogCapture log;
    EXPECT_EQ(Shader::Find("NoSuchShader"), nullptr);
    // Unlike Find, Create does not return null here but falls back to the standard shader. Each of
    // the two calls logs once, hence the count of 2.
    auto m = Material::Create("NoSuchShader");
    EXPECT_EQ(m->shader(), Shader::Standard());
    EXPECT_EQ(log.Count("unknown shader 'NoSuchShader'"), 2);
}

TEST(TextureTest, PixelsFormatsAndBadInput) {
    auto t = Texture::Create(4, 2, Color::Blue());
    t->SetPixel(3, 1, Color::Red());
    t->SetPixel(9, 9, Color::Green());  // outside: ignored
    // Had the write at (9, 9) been clamped like a read, it would have turned this corner green.
    EXPECT_EQ(t->GetPixel(3, 1), Color::Red());
    EXPECT_EQ(t->GetPixel(0, 0), Color::Blue());
    EXPECT_EQ(t->GetPixel(50, 50), Color::Red()) << "reads clamp to the edge";
    uint64_t v = t->Version();
    t->Apply();
    EXPECT_GT(t->Version(), v);

    auto glyphs = Texture::Create(2, 2, Color(1, 1, 1, 0), TextureFormat::Alpha8);
    // Alpha8 keeps one byte per pixel, the alpha. The grey is lost and reads come back as white
    // with the stored alpha.
    glyphs->SetPixel(1, 0, Color(0.3f, 0.3f, 0.3f, 1.0f));
    EXPECT_EQ(glyphs->Bytes().size(), 4u);
    EXPECT_EQ(glyphs->GetPixel(1, 0), Color(1, 1, 1, 1));

    LogCapture log;
    // A 2 x 2 image needs 2 x 2 x 4 = 16 bytes, so 15 is one short.
    EXPECT_EQ(Texture::FromBytes(2, 2, std::vector<uint8_t>(15)), nullptr);
    EXPECT_TRUE(log.Contains("15 bytes do not make a 2x2 image"));
    // Starts like a PNG signature but goes on with junk, so the decoder itself has to refuse it.
    const uint8_t garbage[] = {0x89, 'P', 'N', 'G', 1, 2, 3, 4, 5, 6};
    EXPECT_EQ(Texture::Decode(garbage, sizeof(garbage), "broken.png"), nullptr);
    EXPECT_TRUE(log.Contains("cannot decode broken.png"));
    EXPECT_EQ(Texture::Load("/no/such/file.png"), nullptr);
    EXPECT_TRUE(log.Contains("cannot open /no/such/file.png"));
}

TEST(TextureTest, DeferredPixelsAreMadeOnceOnFirstUse) {
    int painted = 0;
    const std::vector<uint8_t> pixels = {10, 20, 30, 255, 40, 50, 60, 255};
    // The source captures by reference and runs at the first read, so the counter and the pixels
    // must live until then.
    auto t = Texture::Deferred(2, 1, [&] {
        ++painted;
        return pixels;
    });
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->Width(), 2);
    EXPECT_FALSE(t->PixelsMade());
    EXPECT_EQ(painted, 0) << "nothing is painted before a read";
    EXPECT_EQ(t->GetPixel(1, 0), Color::FromBytes(40, 50, 60, 255));
    EXPECT_EQ(t->Bytes(), pixels) << "the pixels are the source's, byte for byte";
    t->SetPixel(0, 0, Color::Red());
    // Still 1 after two reads and a write: the source ran for the first read and not again.
    EXPECT_EQ(painted, 1);

    // Writes before any read land on the made pixels, not on an empty image.
    auto w = Texture::Deferred(2, 1, [&] { return pixels; });
    w->SetPixel(0, 0, Color::Blue());
    EXPECT_EQ(w->GetPixel(0, 0), Color::Blue());
    EXPECT_EQ(w->GetPixel(1, 0), Color::FromBytes(40, 50, 60, 255));

    LogCapture log;
    // The count cannot be checked yet because the source has not run, so the texture is created.
    // The Bytes call below runs it, finds 5 bytes instead of 64 and logs that.
    auto bad = Texture::Deferred(4, 4, [] { return std::vector<uint8_t>(5); });
    ASSERT_NE(bad, nullptr);
    EXPECT_EQ(bad->Bytes().size(), 64u) << "a wrong count leaves the image clear";
    EXPECT_EQ(bad->GetPixel(2, 2), Color::Clear());
    EXPECT_TRUE(log.Contains("gave 5 bytes for a 4x4 image"));
    // A zero width is known at once, so this is refused at creation.
    EXPECT_EQ(Texture::Deferred(0, 4, [] { return std::vector<uint8_t>(); }), nullptr);
}

TEST(MeshTest, BadGeometryIsReportedOncePerChange) {
    auto m = Mesh::Create();
    m->SetAssetName("Broken");
    m->SetVertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    m->SetIndices({0, 1, 7});
    LogCapture log;
    EXPECT_FALSE(m->Validate());
    // The second call fails again but adds no log line, as the mesh has not changed since the
    // first.
    EXPECT_FALSE(m->Validate());
    EXPECT_EQ(log.Count("Mesh Broken: index 7 is out of range"), 1);
    m->SetIndices({0, 2, 1});
    EXPECT_TRUE(m->Validate());
    // One colour for three vertices; the counts must match once colours are given.
    m->SetColors({Color::Red()});
    EXPECT_FALSE(m->Validate());
    EXPECT_TRUE(log.Contains("colour count differs"));

    // Normals from the winding: Cross(b - a, c - a) points out of the front face.
    m->SetColors({});
    m->RecalculateNormals();
    EXPECT_NEAR(m->Normals()[0].z, -1.0f, 1e-6f);
    EXPECT_EQ(m->GetBounds().Size(), Vector3(1, 1, 0));
}

}  // namespace
