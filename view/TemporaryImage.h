// TemporaryImage.h - which open images count as temporary: the ones "Close All Temporary Images" closes.
#pragma once

class CScopeView;

// A still image that came from a capture and was neither named by the user nor written to a file.
bool IsTemporaryImage(CScopeView* view);
