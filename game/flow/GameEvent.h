#pragma once

#include "engine/core/Event.h"

// A parameterless multicast callback list: the game's six state events.
using GameEvent = Event<>;
