// CountGlobal.h - the counting settings (scene, labels, separation, holes, border) read at start-up.
#pragma once

// The counting settings read at start-up (section "CountGlobal").
struct CountGlobal {
    int scene = 0;       // 0..2
    int label = 0;       // 0..2
    int labelType = 0;   // 0..2
    int separation = 1;  // 0..2 ("os")
    bool withHoles = false;
    bool border = false;
};
