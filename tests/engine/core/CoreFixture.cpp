/*
 * Defines the one journal shared by the test components, created on first use, and registers both
 * recorder types, binding the first one's fields to names.
 */
#include "tests/engine/core/CoreFixture.h"

std::vector<std::string>& Journal() {
    static std::vector<std::string> journal;
    return journal;
}

RUBBLE_REGISTER_COMPONENT(Recorder, Component, [](TypeInfo& t) {
    t.Field("value", &Recorder::value)
        .Field("speed", &Recorder::speed)
        .Field("label", &Recorder::label)
        .Field("target", &Recorder::target)
        .Field("peer", &Recorder::peer)
        .Field("numbers", &Recorder::numbers);
})

RUBBLE_REGISTER_COMPONENT(EarlyRecorder, Recorder, [](TypeInfo& t) { t.Order(-1000); })
