// GraphicsTextFormat.h - a text format of the graphics-context drawing path.
#pragma once

#include <string>

// A text format: the family, the size in DIPs and the weight (400 regular, 700 bold).
struct GraphicsTextFormat {
    std::string family;
    double sizeDips = 0;
    int weight = 400;
};
