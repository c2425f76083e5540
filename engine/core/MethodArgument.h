#pragma once

#include <string>

#include "engine/core/Ref.h"

class Object;

// The kinds of argument a method bound in a scene file can take.
enum class MethodArgKind { None, Bool, Int, Float, Text, Object };

// One argument of a bound call: a value fixed in the file, or the event's own argument.
struct MethodArgument {
    MethodArgKind kind = MethodArgKind::None;
    bool boolean = false;
    double number = 0.0;
    std::string text;
    Ref<Object> object;

    // The kind's name in fault lines ("a bool", "a number", ...).
    static const char* KindName(MethodArgKind kind);
};
