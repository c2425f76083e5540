#pragma once

#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Assets.h"
#include "engine/core/Color.h"
#include "engine/core/EnumRegistry.h"
#include "engine/core/FieldInfo.h"
#include "engine/core/GameObject.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Ref.h"
#include "engine/core/SerializeContext.h"
#include "engine/core/Templates.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "engine/core/Vector4.h"

// How one field type is read from a file, written to one and copied into a clone. A type that
// has no specialisation cannot be registered as a field (a compile error says so).
template <typename T, typename = void>
struct FieldTraits;

// Builds the field list of a record type (a plain struct with `static void Reflect(
// StructFields<S>&)`) or a component type.
template <typename Owner>
class StructFields {
public:
    // Adds a field stored in the given member.
    template <typename M>
    StructFields& Field(const char* name, M Owner::*member) {
        FieldInfo f;
        f.name = name;
        f.read = [member](void* o, const nlohmann::json& j, LoadContext& ctx) {
            FieldTraits<M>::Read(static_cast<Owner*>(o)->*member, j, ctx);
        };
        f.write = [member](const void* o, SaveContext& ctx) {
            return FieldTraits<M>::Write(static_cast<const Owner*>(o)->*member, ctx);
        };
        f.copy = [member](void* d, const void* s, CloneContext& ctx) {
            FieldTraits<M>::Copy(static_cast<Owner*>(d)->*member,
                                 static_cast<const Owner*>(s)->*member, ctx);
        };
        _fields.push_back(std::move(f));
        return *this;
    }
    const std::vector<FieldInfo>& Fields() const { return _fields; }

private:
    std::vector<FieldInfo> _fields;
};

namespace field_detail {

// The fields of a record type, built once.
template <typename S>
const std::vector<FieldInfo>& RecordFields() {
    static const std::vector<FieldInfo> fields = [] {
        StructFields<S> b;
        S::Reflect(b);
        return b.Fields();
    }();
    return fields;
}

template <typename S, typename = void>
struct IsRecord : std::false_type {};
template <typename S>
struct IsRecord<S, std::void_t<decltype(S::Reflect(std::declval<StructFields<S>&>()))>>
    : std::true_type {};

const char* KindName(const nlohmann::json& j);

bool ReadFloats(const nlohmann::json& j, float* out, int n, LoadContext& ctx);

}  // namespace field_detail

template <>
struct FieldTraits<bool> {
    static void Read(bool& v, const nlohmann::json& j, LoadContext& ctx) {
        if (j.is_boolean())
            v = j.get<bool>();
        else if (j.is_number_integer())
            v = j.get<long long>() != 0;
        else
            ctx.Fault(std::string("expected a bool, found ") + field_detail::KindName(j));
    }
    static nlohmann::json Write(const bool& v, SaveContext&) { return v; }
    static void Copy(bool& d, const bool& s, CloneContext&) { d = s; }
};

template <typename T>
struct FieldTraits<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
    static void Read(T& v, const nlohmann::json& j, LoadContext& ctx) {
        if (j.is_number_integer())
            v = static_cast<T>(j.get<long long>());
        else if (j.is_number_float() &&
                 j.get<double>() == static_cast<double>(static_cast<long long>(j.get<double>())))
            v = static_cast<T>(j.get<double>());
        else
            ctx.Fault(std::string("expected an integer, found ") + field_detail::KindName(j));
    }
    static nlohmann::json Write(const T& v, SaveContext&) { return v; }
    static void Copy(T& d, const T& s, CloneContext&) { d = s; }
};

template <typename T>
struct FieldTraits<T, std::enable_if_t<std::is_floating_point_v<T>>> {
    static void Read(T& v, const nlohmann::json& j, LoadContext& ctx) {
        if (j.is_number())
            v = static_cast<T>(j.get<double>());
        else
            ctx.Fault(std::string("expected a number, found ") + field_detail::KindName(j));
    }
    static nlohmann::json Write(const T& v, SaveContext&) { return v; }
    static void Copy(T& d, const T& s, CloneContext&) { d = s; }
};

template <>
struct FieldTraits<std::string> {
    static void Read(std::string& v, const nlohmann::json& j, LoadContext& ctx) {
        if (j.is_string())
            v = j.get<std::string>();
        else
            ctx.Fault(std::string("expected a text, found ") + field_detail::KindName(j));
    }
    static nlohmann::json Write(const std::string& v, SaveContext&) { return v; }
    static void Copy(std::string& d, const std::string& s, CloneContext&) { d = s; }
};

template <typename E>
struct FieldTraits<E, std::enable_if_t<std::is_enum_v<E>>> {
    static void Read(E& v, const nlohmann::json& j, LoadContext& ctx) {
        if (j.is_string()) {
            if (!EnumRegistry::Parse<E>(j.get<std::string>(), v))
                ctx.Fault("unknown enumeration member '" + j.get<std::string>() + "'");
        } else if (j.is_number_integer()) {
            v = static_cast<E>(j.get<long long>());
        } else {
            ctx.Fault(std::string("expected an enumeration member, found ") +
                      field_detail::KindName(j));
        }
    }
    static nlohmann::json Write(const E& v, SaveContext&) { return EnumRegistry::Name(v); }
    static void Copy(E& d, const E& s, CloneContext&) { d = s; }
};

template <>
struct FieldTraits<Vector2> {
    static void Read(Vector2& v, const nlohmann::json& j, LoadContext& ctx) {
        float f[2];
        if (field_detail::ReadFloats(j, f, 2, ctx)) v = {f[0], f[1]};
    }
    static nlohmann::json Write(const Vector2& v, SaveContext&) { return {v.x, v.y}; }
    static void Copy(Vector2& d, const Vector2& s, CloneContext&) { d = s; }
};

template <>
struct FieldTraits<Vector3> {
    static void Read(Vector3& v, const nlohmann::json& j, LoadContext& ctx) {
        float f[3];
        if (field_detail::ReadFloats(j, f, 3, ctx)) v = {f[0], f[1], f[2]};
    }
    static nlohmann::json Write(const Vector3& v, SaveContext&) { return {v.x, v.y, v.z}; }
    static void Copy(Vector3& d, const Vector3& s, CloneContext&) { d = s; }
};

template <>
struct FieldTraits<Vector4> {
    static void Read(Vector4& v, const nlohmann::json& j, LoadContext& ctx) {
        float f[4];
        if (field_detail::ReadFloats(j, f, 4, ctx)) v = {f[0], f[1], f[2], f[3]};
    }
    static nlohmann::json Write(const Vector4& v, SaveContext&) { return {v.x, v.y, v.z, v.w}; }
    static void Copy(Vector4& d, const Vector4& s, CloneContext&) { d = s; }
};

// Rotations are written as Euler angles in degrees; four numbers are read as a quaternion.
template <>
struct FieldTraits<Quaternion> {
    static void Read(Quaternion& v, const nlohmann::json& j, LoadContext& ctx) {
        float f[4];
        if (j.is_array() && j.size() == 4) {
            if (field_detail::ReadFloats(j, f, 4, ctx))
                v = Quaternion{f[0], f[1], f[2], f[3]}.Normalized();
            return;
        }
        if (field_detail::ReadFloats(j, f, 3, ctx)) v = Quaternion::Euler(f[0], f[1], f[2]);
    }
    static nlohmann::json Write(const Quaternion& v, SaveContext&) {
        Vector3 e = v.EulerAngles();
        return {e.x, e.y, e.z};
    }
    static void Copy(Quaternion& d, const Quaternion& s, CloneContext&) { d = s; }
};

// Colours are "#RRGGBB", "#RRGGBBAA" or [r, g, b] / [r, g, b, a] in 0..1.
template <>
struct FieldTraits<Color> {
    static void Read(Color& v, const nlohmann::json& j, LoadContext& ctx) {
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
    static nlohmann::json Write(const Color& v, SaveContext&) { return {v.r, v.g, v.b, v.a}; }
    static void Copy(Color& d, const Color& s, CloneContext&) { d = s; }
};

template <typename T>
struct FieldTraits<std::vector<T>> {
    static void Read(std::vector<T>& v, const nlohmann::json& j, LoadContext& ctx) {
        if (!j.is_array()) {
            ctx.Fault(std::string("expected a list, found ") + field_detail::KindName(j));
            return;
        }
        v.clear();
        v.resize(j.size());
        for (size_t i = 0; i < j.size(); ++i) FieldTraits<T>::Read(v[i], j[i], ctx);
    }
    static nlohmann::json Write(const std::vector<T>& v, SaveContext& ctx) {
        nlohmann::json out = nlohmann::json::array();
        for (const T& e : v) out.push_back(FieldTraits<T>::Write(e, ctx));
        return out;
    }
    static void Copy(std::vector<T>& d, const std::vector<T>& s, CloneContext& ctx) {
        d.clear();
        d.resize(s.size());
        for (size_t i = 0; i < s.size(); ++i) FieldTraits<T>::Copy(d[i], s[i], ctx);
    }
};

// References to objects: {"ref": id} names an object of the same file, {"template": name} the
// root of a template, null nothing. A component reference finds the component on that object.
template <typename T>
struct FieldTraits<Ref<T>> {
    static T* Target(GameObject* go) {
        if (!go) return nullptr;
        if constexpr (std::is_same_v<T, GameObject>) {
            return go;
        } else {
            return go->template GetComponent<T>();
        }
    }
    static void Read(Ref<T>& v, const nlohmann::json& j, LoadContext& ctx) {
        if (j.is_null()) {
            v.Reset();
            return;
        }
        if (j.is_object() && j.contains("ref") && j["ref"].is_number_integer()) {
            Ref<T>* slot = &v;
            std::string typeName = typeid(T).name();
            ctx.AddFixup(j["ref"].get<int>(), [slot, &ctx](GameObject* go) {
                if (!go) return;
                T* t = Target(go);
                if (!t)
                    ctx.Fault("referenced object '" + go->Name() +
                              "' lacks the component the field needs");
                *slot = t;
            });
            return;
        }
        if (j.is_object() && j.contains("template") && j["template"].is_string()) {
            GameObject* proto = Templates::Prototype(j["template"].get<std::string>());
            if (!proto) {
                ctx.Fault("unknown template '" + j["template"].get<std::string>() + "'");
                return;
            }
            T* t = Target(proto);
            if (!t)
                ctx.Fault("template '" + j["template"].get<std::string>() +
                          "' lacks the component the field needs");
            v = t;
            return;
        }
        ctx.Fault(
            std::string("expected a reference ({\"ref\": id} or {\"template\": name}), found ") +
            field_detail::KindName(j));
    }
    static nlohmann::json Write(const Ref<T>& v, SaveContext& ctx) {
        T* t = v.Get();
        if (!t) return nullptr;
        GameObject* go;
        if constexpr (std::is_same_v<T, GameObject>)
            go = t;
        else
            go = &t->gameObject();
        int id = ctx.IdOf(go);
        if (id >= 0) return {{"ref", id}};
        if (!go->TemplateName().empty()) return {{"template", go->TemplateName()}};
        return nullptr;
    }
    static void Copy(Ref<T>& d, const Ref<T>& s, CloneContext& ctx) {
        T* t = s.Get();
        d = t ? static_cast<T*>(ctx.Remap(t)) : nullptr;
    }
};

// Shared assets by name.
template <typename T>
struct FieldTraits<std::shared_ptr<T>, std::enable_if_t<std::is_base_of_v<Asset, T>>> {
    static void Read(std::shared_ptr<T>& v, const nlohmann::json& j, LoadContext& ctx) {
        if (j.is_null()) {
            v.reset();
            return;
        }
        if (!j.is_string()) {
            ctx.Fault(std::string("expected an asset name, found ") + field_detail::KindName(j));
            return;
        }
        v = Assets::Get<T>(j.get<std::string>());
        if (!v) ctx.Fault("unknown asset '" + j.get<std::string>() + "'");
    }
    static nlohmann::json Write(const std::shared_ptr<T>& v, SaveContext&) {
        if (!v) return nullptr;
        return v->AssetName();
    }
    static void Copy(std::shared_ptr<T>& d, const std::shared_ptr<T>& s, CloneContext&) { d = s; }
};

// Record types: plain structs that list their fields in a static Reflect function.
template <typename S>
struct FieldTraits<S, std::enable_if_t<field_detail::IsRecord<S>::value>> {
    static void Read(S& v, const nlohmann::json& j, LoadContext& ctx) {
        if (!j.is_object()) {
            ctx.Fault(std::string("expected a record, found ") + field_detail::KindName(j));
            return;
        }
        std::string outer = ctx.FieldName();
        for (auto it = j.begin(); it != j.end(); ++it) {
            const FieldInfo* f = nullptr;
            for (const FieldInfo& fi : field_detail::RecordFields<S>())
                if (fi.name == it.key()) f = &fi;
            ctx.FieldName() = outer + "." + it.key();
            if (!f)
                ctx.Fault("unknown field");
            else
                f->read(&v, it.value(), ctx);
        }
        ctx.FieldName() = outer;
    }
    static nlohmann::json Write(const S& v, SaveContext& ctx) {
        nlohmann::json out = nlohmann::json::object();
        for (const FieldInfo& f : field_detail::RecordFields<S>()) out[f.name] = f.write(&v, ctx);
        return out;
    }
    static void Copy(S& d, const S& s, CloneContext& ctx) {
        for (const FieldInfo& f : field_detail::RecordFields<S>()) f.copy(&d, &s, ctx);
    }
};
