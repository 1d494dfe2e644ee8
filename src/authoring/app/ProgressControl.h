#pragma once

// The ids of the progress window's controls.
enum class ProgressControl {
    Heading = 1055,
    Bar = 1056,
    Detail = 1057,
};
