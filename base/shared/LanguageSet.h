#pragma once
// Interface language shared by the chart and the parameter table.

// Fixed to int so that any int handed in is a valid value, not undefined behaviour; each
// user decides what a value outside the two languages shows.
enum LANGUAGE_SET : int {
    LANGUAGE_CHINESE = 0,
    LANGUAGE_ENGLISH = 1
};
