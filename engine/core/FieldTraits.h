#pragma once

#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/Assets.h"
#include "engine/core/EnumRegistry.h"
#include "engine/core/FieldInfo.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/SerializeContext.h"

struct Color;
struct Quaternion;
struct Vector2;
struct Vector3;
struct Vector4;

// How one field type is read from a file, written to one and copied into a clone:
//   static void Read(T& v, const nlohmann::json& j, LoadContext& ctx);
//   static void Write(const T& v, nlohmann::json& out, SaveContext& ctx);
//   static void Copy(T& dst, const T& src, CloneContext& ctx);
// A type that has no specialisation cannot be registered as a field (a compile error says so).
// The readers and writers touch JSON only out of line (FieldTraits.cpp), so this header needs
// no JSON definitions; a specialisation may instead declare `static nlohmann::json Write(const
// T&, SaveContext&)`, and then its users need the full JSON header.
template <typename T, typename = void>
struct FieldTraits;

namespace field_detail {

// The JSON kind of a value for fault lines ("a list", "a text", ...).
const char* KindName(const nlohmann::json& j);
// Reads a list of exactly n numbers; a fault (and false) otherwise.
bool ReadFloats(const nlohmann::json& j, float* out, int n, LoadContext& ctx);
// Writes n numbers as a list.
void WriteFloats(nlohmann::json& out, const float* values, int n);

// Reads an integer (or a whole float); a fault (and false) otherwise.
bool ReadInteger(const nlohmann::json& j, long long& out, LoadContext& ctx);
// Reads any number; a fault (and false) otherwise.
bool ReadNumber(const nlohmann::json& j, double& out, LoadContext& ctx);
void WriteInteger(nlohmann::json& out, long long v);
void WriteUnsigned(nlohmann::json& out, unsigned long long v);
void WriteNumber(nlohmann::json& out, double v);
void WriteText(nlohmann::json& out, const std::string& v);
void WriteNull(nlohmann::json& out);

// Reads an enumeration member of the given type by name or number; a fault (and false) when it
// is neither or names no member.
bool ReadEnum(const nlohmann::json& j, std::type_index type, long long& out, LoadContext& ctx);
// The member name of an enumeration value (its number when it has none).
std::string EnumName(std::type_index type, long long value);

// A list's element count; a fault (and false) when j is not a list.
bool ReadListSize(const nlohmann::json& j, size_t& size, LoadContext& ctx);
// The list element at i (i below the size ReadListSize gave).
const nlohmann::json& ListElement(const nlohmann::json& j, size_t i);
// Makes out an empty list.
void MakeList(nlohmann::json& out);
// Appends a null element to the list out and returns it for writing.
nlohmann::json& AppendElement(nlohmann::json& out);

// Reads a reference ({"ref": id}, {"template": name} or null) and hands the object to assign,
// now or once the file's objects exist; assign returns false when the object lacks what the
// field needs (a fault line follows).
void ReadReference(const nlohmann::json& j, LoadContext& ctx,
                   const std::function<bool(GameObject*)>& assign);
// Writes a reference to go: its id in the saved set, its template, or null.
void WriteReference(nlohmann::json& out, const GameObject* go, SaveContext& ctx);

enum class AssetRead { Null, Name, Fault };
// Reads an asset name (or null); a fault when it is neither.
AssetRead ReadAssetName(const nlohmann::json& j, std::string& name, LoadContext& ctx);
// Reports an asset name that no asset answers to.
void UnknownAsset(const std::string& name, LoadContext& ctx);

// Reads a record (a JSON object) field by field; unknown keys are faults.
void ReadRecord(void* record, const std::vector<FieldInfo>& fields, const nlohmann::json& j,
                LoadContext& ctx);
// Writes a record's fields as a JSON object.
void WriteRecord(const void* record, const std::vector<FieldInfo>& fields, nlohmann::json& out,
                 SaveContext& ctx);

// Writes v into out with the traits' writer (the out-parameter form or the value form).
template <typename M>
void WriteWith(const M& v, nlohmann::json& out, SaveContext& ctx) {
    if constexpr (requires { FieldTraits<M>::Write(v, out, ctx); })
        FieldTraits<M>::Write(v, out, ctx);
    else
        out = FieldTraits<M>::Write(v, ctx);
}

// The kind of a field of type M, for tools that show and edit it.
template <typename M>
constexpr FieldInfo::Kind FieldKind() {
    using K = FieldInfo::Kind;
    if constexpr (std::is_same_v<M, bool>)
        return K::Bool;
    else if constexpr (std::is_enum_v<M>)
        return K::Enum;
    else if constexpr (std::is_integral_v<M>)
        return K::Integer;
    else if constexpr (std::is_floating_point_v<M>)
        return K::Float;
    else if constexpr (std::is_same_v<M, std::string>)
        return K::Text;
    else if constexpr (std::is_same_v<M, Vector2>)
        return K::Vector2;
    else if constexpr (std::is_same_v<M, Vector3>)
        return K::Vector3;
    else if constexpr (std::is_same_v<M, Vector4>)
        return K::Vector4;
    else if constexpr (std::is_same_v<M, Quaternion>)
        return K::Quaternion;
    else if constexpr (std::is_same_v<M, Color>)
        return K::Color;
    else
        return K::Other;
}

// The field description of a member of Owner; the owner pointers handed to it point at Base
// (the component base class, or the record itself).
template <typename Base, typename Owner, typename M>
FieldInfo MakeField(const char* name, M Owner::*member) {
    FieldInfo f;
    f.name = name;
    f.kind = FieldKind<M>();
    if constexpr (std::is_enum_v<M>) {
        f.enumNames = [] {
            std::vector<std::string> names;
            for (const auto& entry : EnumRegistry::All<M>()) names.push_back(entry.first);
            return names;
        };
    }
    f.read = [member](void* o, const nlohmann::json& j, LoadContext& ctx) {
        FieldTraits<M>::Read(static_cast<Owner*>(static_cast<Base*>(o))->*member, j, ctx);
    };
    f.write = [member](const void* o, nlohmann::json& out, SaveContext& ctx) {
        WriteWith<M>(static_cast<const Owner*>(static_cast<const Base*>(o))->*member, out, ctx);
    };
    f.copy = [member](void* d, const void* s, CloneContext& ctx) {
        FieldTraits<M>::Copy(static_cast<Owner*>(static_cast<Base*>(d))->*member,
                             static_cast<const Owner*>(static_cast<const Base*>(s))->*member, ctx);
    };
    return f;
}

}  // namespace field_detail

// Builds the field list of a record type (a plain struct with `static void Reflect(
// StructFields<S>&)`).
template <typename Owner>
class StructFields {
public:
    // Adds a field stored in the given member.
    template <typename M>
    StructFields& Field(const char* name, M Owner::*member) {
        _fields.push_back(field_detail::MakeField<Owner, Owner>(name, member));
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

// Traits of types copied by assignment.
template <typename T>
struct CopiedByValue {
    static void Copy(T& d, const T& s, CloneContext&) { d = s; }
};

}  // namespace field_detail

template <>
struct FieldTraits<bool> : field_detail::CopiedByValue<bool> {
    static void Read(bool& v, const nlohmann::json& j, LoadContext& ctx);
    static void Write(const bool& v, nlohmann::json& out, SaveContext&);
};

template <typename T>
struct FieldTraits<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>>
    : field_detail::CopiedByValue<T> {
    static void Read(T& v, const nlohmann::json& j, LoadContext& ctx) {
        long long n = 0;
        if (field_detail::ReadInteger(j, n, ctx)) v = static_cast<T>(n);
    }
    static void Write(const T& v, nlohmann::json& out, SaveContext&) {
        if constexpr (std::is_signed_v<T>)
            field_detail::WriteInteger(out, static_cast<long long>(v));
        else
            field_detail::WriteUnsigned(out, static_cast<unsigned long long>(v));
    }
};

template <typename T>
struct FieldTraits<T, std::enable_if_t<std::is_floating_point_v<T>>>
    : field_detail::CopiedByValue<T> {
    static void Read(T& v, const nlohmann::json& j, LoadContext& ctx) {
        double d = 0;
        if (field_detail::ReadNumber(j, d, ctx)) v = static_cast<T>(d);
    }
    static void Write(const T& v, nlohmann::json& out, SaveContext&) {
        field_detail::WriteNumber(out, static_cast<double>(v));
    }
};

template <>
struct FieldTraits<std::string> : field_detail::CopiedByValue<std::string> {
    static void Read(std::string& v, const nlohmann::json& j, LoadContext& ctx);
    static void Write(const std::string& v, nlohmann::json& out, SaveContext&);
};

// Enumerations are written by member name (see EnumRegistry); numbers are read as well.
template <typename E>
struct FieldTraits<E, std::enable_if_t<std::is_enum_v<E>>> : field_detail::CopiedByValue<E> {
    static void Read(E& v, const nlohmann::json& j, LoadContext& ctx) {
        long long n = 0;
        if (field_detail::ReadEnum(j, std::type_index(typeid(E)), n, ctx)) v = static_cast<E>(n);
    }
    static void Write(const E& v, nlohmann::json& out, SaveContext&) {
        field_detail::WriteText(
            out, field_detail::EnumName(std::type_index(typeid(E)), static_cast<long long>(v)));
    }
};

// Vectors are lists of two, three or four numbers.
template <>
struct FieldTraits<Vector2> {
    static void Read(Vector2& v, const nlohmann::json& j, LoadContext& ctx);
    static void Write(const Vector2& v, nlohmann::json& out, SaveContext&);
    static void Copy(Vector2& d, const Vector2& s, CloneContext&);
};

template <>
struct FieldTraits<Vector3> {
    static void Read(Vector3& v, const nlohmann::json& j, LoadContext& ctx);
    static void Write(const Vector3& v, nlohmann::json& out, SaveContext&);
    static void Copy(Vector3& d, const Vector3& s, CloneContext&);
};

template <>
struct FieldTraits<Vector4> {
    static void Read(Vector4& v, const nlohmann::json& j, LoadContext& ctx);
    static void Write(const Vector4& v, nlohmann::json& out, SaveContext&);
    static void Copy(Vector4& d, const Vector4& s, CloneContext&);
};

// Rotations are written as Euler angles in degrees; four numbers are read as a quaternion.
template <>
struct FieldTraits<Quaternion> {
    static void Read(Quaternion& v, const nlohmann::json& j, LoadContext& ctx);
    static void Write(const Quaternion& v, nlohmann::json& out, SaveContext&);
    static void Copy(Quaternion& d, const Quaternion& s, CloneContext&);
};

// Colours are "#RRGGBB", "#RRGGBBAA" or [r, g, b] / [r, g, b, a] in 0..1.
template <>
struct FieldTraits<Color> {
    static void Read(Color& v, const nlohmann::json& j, LoadContext& ctx);
    static void Write(const Color& v, nlohmann::json& out, SaveContext&);
    static void Copy(Color& d, const Color& s, CloneContext&);
};

template <typename T>
struct FieldTraits<std::vector<T>> {
    static void Read(std::vector<T>& v, const nlohmann::json& j, LoadContext& ctx) {
        size_t n = 0;
        if (!field_detail::ReadListSize(j, n, ctx)) return;
        v.clear();
        v.resize(n);
        for (size_t i = 0; i < n; ++i)
            FieldTraits<T>::Read(v[i], field_detail::ListElement(j, i), ctx);
    }
    static void Write(const std::vector<T>& v, nlohmann::json& out, SaveContext& ctx) {
        field_detail::MakeList(out);
        for (const T& e : v) field_detail::WriteWith<T>(e, field_detail::AppendElement(out), ctx);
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
        Ref<T>* slot = &v;
        field_detail::ReadReference(j, ctx, [slot](GameObject* go) {
            T* t = Target(go);
            *slot = t;
            return !go || t;
        });
    }
    static void Write(const Ref<T>& v, nlohmann::json& out, SaveContext& ctx) {
        const GameObject* go = nullptr;
        if (T* t = v.Get()) {
            if constexpr (std::is_same_v<T, GameObject>)
                go = t;
            else
                go = &t->gameObject();
        }
        field_detail::WriteReference(out, go, ctx);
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
        std::string name;
        switch (field_detail::ReadAssetName(j, name, ctx)) {
            case field_detail::AssetRead::Null:
                v.reset();
                return;
            case field_detail::AssetRead::Fault:
                return;
            case field_detail::AssetRead::Name:
                v = Assets::Get<T>(name);
                if (!v) field_detail::UnknownAsset(name, ctx);
                return;
        }
    }
    static void Write(const std::shared_ptr<T>& v, nlohmann::json& out, SaveContext&) {
        if (v)
            field_detail::WriteText(out, v->AssetName());
        else
            field_detail::WriteNull(out);
    }
    static void Copy(std::shared_ptr<T>& d, const std::shared_ptr<T>& s, CloneContext&) { d = s; }
};

// Record types: plain structs that list their fields in a static Reflect function.
template <typename S>
struct FieldTraits<S, std::enable_if_t<field_detail::IsRecord<S>::value>> {
    static void Read(S& v, const nlohmann::json& j, LoadContext& ctx) {
        field_detail::ReadRecord(&v, field_detail::RecordFields<S>(), j, ctx);
    }
    static void Write(const S& v, nlohmann::json& out, SaveContext& ctx) {
        field_detail::WriteRecord(&v, field_detail::RecordFields<S>(), out, ctx);
    }
    static void Copy(S& d, const S& s, CloneContext& ctx) {
        for (const FieldInfo& f : field_detail::RecordFields<S>()) f.copy(&d, &s, ctx);
    }
};
