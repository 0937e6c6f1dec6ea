// TemporaryImage.cpp - the test for a temporary image.
#include "view/TemporaryImage.h"

#include "view/ScopeView.h"

bool IsTemporaryImage(CScopeView* view) {
    if (!view || view->IsLive() || !view->HasImage()) return false;
    const ImageDocument& document = view->Document();
    return document.IsCaptured() && !document.NameChanged() && !document.IsFileBacked();
}
