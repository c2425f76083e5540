#pragma once

// How a looping tween repeats: from the start each time, back and forth, or adding the change
// of one loop to the next (a 0→90 rotation with incremental loops goes 90→180, 180→270, ...).
enum class LoopType { Restart, Yoyo, Incremental };
