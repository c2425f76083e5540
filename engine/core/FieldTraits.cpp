/*
 * Converts JSON into field values and back. The field_detail helpers deal with numbers,
 * enumerations, lists, references, asset names and records, and the FieldTraits specializations
 * further down handle single value types, partly through those helpers. When a FieldTraits reader
 * reports a wrong shape through ctx.Fault, it leaves its destination as it was. References by id
 * are handed to the context as fixups, while template references are looked up at once. Records
 * are driven by a list of FieldInfo entries whose callbacks read and write one field each.
 */
#include "engine/core/FieldTraits.h"

#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

#include "engine/core/Color.h"
#include "engine/core/EnumRegistry.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Templates.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "engine/core/Vector4.h"

using nlohmann::json;

namespace field_detail {

const char* KindName(const json& j) {
    switch (j.type()) {
        case json::value_t::null:
            return "null";
        case json::value_t::object:
            return "an object";
        case json::value_t::array:
            return "a list";
        case json::value_t::string:
            return "a text";
        case json::value_t::boolean:
            return "a bool";
        case json::value_t::number_integer:
        case json::value_t::number_unsigned:
            return "an integer";
        case json::value_t::number_float:
            return "a number";
        default:
            return "something else";
    }
}

// The length must match n exactly. A non-number in the middle returns false with the earlier
// elements already stored in out, so callers read into a local array and copy it only on success.
bool ReadFloats(const json& j, float* out, int n, LoadContext& ctx) {
    if (!j.is_array() || static_cast<int>(j.size()) != n) {
        ctx.Fault("expected a list of " + std::to_string(n) + " numbers, found " + KindName(j));
        return false;
    }
    for (int i = 0; i < n; ++i) {
        if (!j[static_cast<size_t>(i)].is_number()) {
            ctx.Fault("expected a list of " + std::to_string(n) + " numbers");
            return false;
        }
        out[i] = j[static_cast<size_t>(i)].get<float>();
    }
    return true;
}

void WriteFloats(json& out, const float* values, int n) {
    out = json::array();
    for (int i = 0; i < n; ++i) out.push_back(values[i]);
}

bool ReadInteger(const json& j, long long& out, LoadContext& ctx) {
    if (j.is_number_integer()) {
        out = j.get<long long>();
        return true;
    }
    // A float without a fraction counts as an integer: 3.0 truncates to 3, which converts back to
    // 3.0 and is accepted, while 2.5 truncates to 2 and is refused.
    if (j.is_number_float() &&
        j.get<double>() == static_cast<double>(static_cast<long long>(j.get<double>()))) {
        out = static_cast<long long>(j.get<double>());
        return true;
    }
    ctx.Fault(std::string("expected an integer, found ") + KindName(j));
    return false;
}

bool ReadNumber(const json& j, double& out, LoadContext& ctx) {
    if (j.is_number()) {
        out = j.get<double>();
        return true;
    }
    // JSON has no infinities or NaN: they are written as these texts.
    if (j.is_string()) {
        const std::string& text = j.get_ref<const std::string&>();
        if (text == "Infinity" || text == "-Infinity" || text == "NaN") {
            out = text == "NaN"        ? std::numeric_limits<double>::quiet_NaN()
                  : text == "Infinity" ? std::numeric_limits<double>::infinity()
                                       : -std::numeric_limits<double>::infinity();
            return true;
        }
    }
    ctx.Fault(std::string("expected a number, found ") + KindName(j));
    return false;
}

void WriteInteger(json& out, long long v) {
    out = v;
}
void WriteUnsigned(json& out, unsigned long long v) {
    out = v;
}
// The JSON library prints a non-finite number as null, which ReadNumber refuses, so these values
// become the three texts that ReadNumber accepts.
void WriteNumber(json& out, double v) {
    if (std::isnan(v))
        out = "NaN";
    else if (std::isinf(v))
        out = v > 0 ? "Infinity" : "-Infinity";
    else
        out = v;
}
void WriteText(json& out, const std::string& v) {
    out = v;
}
void WriteNull(json& out) {
    out = nullptr;
}

bool ReadEnum(const json& j, std::type_index type, long long& out, LoadContext& ctx) {
    if (j.is_string()) {
        if (EnumRegistry::ParseErased(type, j.get<std::string>(), out)) return true;
        ctx.Fault("unknown enumeration member '" + j.get<std::string>() + "'");
        return false;
    }
    // A number is taken as it stands, without checking it against the registered members, so a
    // value that has no name can still be read.
    if (j.is_number_integer()) {
        out = j.get<long long>();
        return true;
    }
    ctx.Fault(std::string("expected an enumeration member, found ") + KindName(j));
    return false;
}

std::string EnumName(std::type_index type, long long value) {
    return EnumRegistry::NameErased(type, value);
}

bool ReadListSize(const json& j, size_t& size, LoadContext& ctx) {
    if (!j.is_array()) {
        ctx.Fault(std::string("expected a list, found ") + KindName(j));
        return false;
    }
    size = j.size();
    return true;
}

// The index must be below the size that ReadListSize gave, because indexing a const JSON array
// does no range check.
const json& ListElement(const json& j, size_t i) {
    return j[i];
}

void MakeList(json& out) {
    out = json::array();
}

// The new element starts as null for the caller to fill. The reference points into the array's own
// storage, so finish with it before appending again, which may move the elements.
json& AppendElement(json& out) {
    out.push_back(nullptr);
    return out.back();
}

// The assign callback stores the object, or the component it finds on it, and returns false when
// the object lacks what the field needs. Its result is ignored for null, since clearing a
// reference cannot fail that way.
void ReadReference(const json& j, LoadContext& ctx,
                   const std::function<bool(GameObject*)>& assign) {
    if (j.is_null()) {
        assign(nullptr);
        return;
    }
    if (j.is_object() && j.contains("ref") && j["ref"].is_number_integer()) {
        // The lambda is stored for later, so it holds its own copy of assign, but it holds ctx by
        // reference: the context must still exist when the fixup runs.
        ctx.AddFixup(j["ref"].get<int>(), [assign, &ctx](GameObject* go) {
            // A dangling id is reported by the resolver itself.
            if (!go) return;
            if (!assign(go))
                ctx.Fault("referenced object '" + go->Name() +
                          "' lacks the component the field needs");
        });
        return;
    }
    if (j.is_object() && j.contains("template") && j["template"].is_string()) {
        const std::string name = j["template"].get<std::string>();
        // The field ends up pointing at the shared prototype itself, not at a new object made from
        // it.
        GameObject* proto = Templates::Prototype(name);
        if (!proto) {
            ctx.Fault("unknown template '" + name + "'");
            return;
        }
        if (!assign(proto))
            ctx.Fault("template '" + name + "' lacks the component the field needs");
        return;
    }
    ctx.Fault(std::string("expected a reference ({\"ref\": id} or {\"template\": name}), found ") +
              KindName(j));
}

void WriteReference(json& out, const GameObject* go, SaveContext& ctx) {
    // Null is set first and stays the result both for a null reference and for an object that has
    // neither an id nor a template name.
    out = nullptr;
    if (!go) return;
    int id = ctx.IdOf(go);
    // An id wins over a template name, and a negative one means the object has none in this save.
    // The nested braces build an object, so id 5 gives {"ref": 5}.
    if (id >= 0)
        out = {{"ref", id}};
    else if (!go->TemplateName().empty())
        out = {{"template", go->TemplateName()}};
}

// Null is reported apart from a fault so that the caller can tell an empty reference from a bad
// one. The name is set only when the result is AssetRead::Name.
AssetRead ReadAssetName(const json& j, std::string& name, LoadContext& ctx) {
    if (j.is_null()) return AssetRead::Null;
    if (!j.is_string()) {
        ctx.Fault(std::string("expected an asset name, found ") + KindName(j));
        return AssetRead::Fault;
    }
    name = j.get<std::string>();
    return AssetRead::Name;
}

void UnknownAsset(const std::string& name, LoadContext& ctx) {
    ctx.Fault("unknown asset '" + name + "'");
}

void ReadRecord(void* record, const std::vector<FieldInfo>& fields, const json& j,
                LoadContext& ctx) {
    if (!j.is_object()) {
        ctx.Fault(std::string("expected a record, found ") + KindName(j));
        return;
    }
    // A copy is needed because the loop overwrites the context's field name for each key.
    std::string outer = ctx.FieldName();
    // The loop follows the keys in the file, not the field list: a field the file omits keeps its
    // current value, and an unknown key is reported without ending the loop.
    for (auto it = j.begin(); it != j.end(); ++it) {
        const FieldInfo* f = nullptr;
        for (const FieldInfo& fi : fields)
            if (fi.name == it.key()) f = &fi;
        // Faults raised while reading then carry the full path: inside "stats", the key "hp" is
        // reported as "stats.hp", and a record nested in it extends that path.
        ctx.FieldName() = outer + "." + it.key();
        if (!f)
            ctx.Fault("unknown field");
        else
            f->read(record, it.value(), ctx);
    }
    // Restored so that later faults in the enclosing record do not name the last key read here.
    ctx.FieldName() = outer;
}

void WriteRecord(const void* record, const std::vector<FieldInfo>& fields, json& out,
                 SaveContext& ctx) {
    out = json::object();
    // Indexing with a new key inserts a null value, which is the state FieldInfo's write callback
    // expects on entry.
    for (const FieldInfo& f : fields) f.write(record, out[f.name], ctx);
}

}  // namespace field_detail

// Integers are accepted too, with 0 as false and all others as true; a float such as 1.0 is a
// fault.
void FieldTraits<bool>::Read(bool& v, const json& j, LoadContext& ctx) {
    if (j.is_boolean())
        v = j.get<bool>();
    else if (j.is_number_integer())
        v = j.get<long long>() != 0;
    else
        ctx.Fault(std::string("expected a bool, found ") + field_detail::KindName(j));
}
void FieldTraits<bool>::Write(const bool& v, json& out, SaveContext&) {
    out = v;
}

void FieldTraits<std::string>::Read(std::string& v, const json& j, LoadContext& ctx) {
    if (j.is_string())
        v = j.get<std::string>();
    else
        ctx.Fault(std::string("expected a text, found ") + field_detail::KindName(j));
}
void FieldTraits<std::string>::Write(const std::string& v, json& out, SaveContext&) {
    out = v;
}

void FieldTraits<Vector2>::Read(Vector2& v, const json& j, LoadContext& ctx) {
    float f[2];
    if (field_detail::ReadFloats(j, f, 2, ctx)) v = {f[0], f[1]};
}
void FieldTraits<Vector2>::Write(const Vector2& v, json& out, SaveContext&) {
    const float f[2] = {v.x, v.y};
    field_detail::WriteFloats(out, f, 2);
}
// A vector refers to no object, so plain assignment is a full copy and the clone context has
// nothing to translate.
void FieldTraits<Vector2>::Copy(Vector2& d, const Vector2& s, CloneContext&) {
    d = s;
}

void FieldTraits<Vector3>::Read(Vector3& v, const json& j, LoadContext& ctx) {
    float f[3];
    if (field_detail::ReadFloats(j, f, 3, ctx)) v = {f[0], f[1], f[2]};
}
void FieldTraits<Vector3>::Write(const Vector3& v, json& out, SaveContext&) {
    const float f[3] = {v.x, v.y, v.z};
    field_detail::WriteFloats(out, f, 3);
}
void FieldTraits<Vector3>::Copy(Vector3& d, const Vector3& s, CloneContext&) {
    d = s;
}

void FieldTraits<Vector4>::Read(Vector4& v, const json& j, LoadContext& ctx) {
    float f[4];
    if (field_detail::ReadFloats(j, f, 4, ctx)) v = {f[0], f[1], f[2], f[3]};
}
void FieldTraits<Vector4>::Write(const Vector4& v, json& out, SaveContext&) {
    const float f[4] = {v.x, v.y, v.z, v.w};
    field_detail::WriteFloats(out, f, 4);
}
void FieldTraits<Vector4>::Copy(Vector4& d, const Vector4& s, CloneContext&) {
    d = s;
}

// The length picks the meaning: four numbers are the components x, y, z, w, and three are Euler
// angles.
void FieldTraits<Quaternion>::Read(Quaternion& v, const json& j, LoadContext& ctx) {
    float f[4];
    if (j.is_array() && j.size() == 4) {
        if (field_detail::ReadFloats(j, f, 4, ctx)) {
            const Quaternion q{f[0], f[1], f[2], f[3]};
            // A written unit rotation comes back bit for bit; anything else is made unit.
            const float n2 = f[0] * f[0] + f[1] * f[1] + f[2] * f[2] + f[3] * f[3];
            // The test uses the squared length, so no root is needed. {0, 0, 0, 2} gives 4 and is
            // scaled to {0, 0, 0, 1}, while a value within 1e-6 of 1 skips the division that could
            // change its last bits.
            v = std::fabs(n2 - 1.0f) <= 1e-6f ? q : q.Normalized();
        }
        return;
    }
    // Every other shape lands here too, so the fault for a wrong length asks for 3 numbers.
    if (field_detail::ReadFloats(j, f, 3, ctx)) v = Quaternion::Euler(f[0], f[1], f[2]);
}
void FieldTraits<Quaternion>::Write(const Quaternion& v, json& out, SaveContext&) {
    // Euler angles where they give the same rotation back exactly (what makers read and edit),
    // else the four components: a saved scene plays as the one it was saved from.
    Vector3 e = v.EulerAngles();
    // This is the same conversion that Read applies to three numbers, so the short form is used
    // only when it passes that round trip.
    if (Quaternion::Euler(e) == v) {
        const float f[3] = {e.x, e.y, e.z};
        field_detail::WriteFloats(out, f, 3);
        return;
    }
    const float f[4] = {v.x, v.y, v.z, v.w};
    field_detail::WriteFloats(out, f, 4);
}
void FieldTraits<Quaternion>::Copy(Quaternion& d, const Quaternion& s, CloneContext&) {
    d = s;
}

// Three forms are accepted: a hex text, three numbers with alpha set to 1, or four numbers with
// their own alpha. Any other shape is reported as a missing list of 4 numbers.
void FieldTraits<Color>::Read(Color& v, const json& j, LoadContext& ctx) {
    if (j.is_string()) {
        v = Color::FromHex(j.get<std::string>());
        return;
    }
    float f[4] = {0, 0, 0, 1};
    if (j.is_array() && j.size() == 3) {
        if (field_detail::ReadFloats(j, f, 3, ctx)) v = {f[0], f[1], f[2], 1.0f};
        return;
    }
    if (field_detail::ReadFloats(j, f, 4, ctx)) v = {f[0], f[1], f[2], f[3]};
}
// Four numbers are written whatever form the color was read from, so a hex text comes back as a
// list after saving.
void FieldTraits<Color>::Write(const Color& v, json& out, SaveContext&) {
    const float f[4] = {v.r, v.g, v.b, v.a};
    field_detail::WriteFloats(out, f, 4);
}
void FieldTraits<Color>::Copy(Color& d, const Color& s, CloneContext&) {
    d = s;
}
