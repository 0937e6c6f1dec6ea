// LayerMessages.cpp - the layer model's message boxes and Shift test, shown through wx.
#include "measure/layers/LayerMessages.h"

#include <wx/msgdlg.h>
#include <wx/utils.h>

#include "platform/lingo/Lingo.h"

// Supplies the message boxes and the Shift test from one static struct built on the first call. It
// is returned by reference, so replacing a member changes what later callers get. Closing the
// question box without Yes counts as no.
LayerMessages& GetLayerMessages() {
    static LayerMessages messages{
        [](wxWindow* parent, const char* key) {
            wxMessageBox(wxString::FromUTF8(lingo_string_utf8(key)), wxMessageBoxCaptionStr,
                         wxOK | wxICON_ERROR, parent);
        },
        [](wxWindow* parent, const char* key) {
            return wxMessageBox(wxString::FromUTF8(lingo_string_utf8(key)), wxMessageBoxCaptionStr,
                                wxYES_NO | wxICON_QUESTION, parent) == wxYES;
        },
        [] { return wxGetKeyState(WXK_SHIFT); },
    };
    return messages;
}
