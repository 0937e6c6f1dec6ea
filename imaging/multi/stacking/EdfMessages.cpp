// EdfMessages.cpp - the localised texts of the focus-stacking job errors.
#include "imaging/multi/stacking/EdfMessages.h"

#include <wx/string.h>

#include "imaging/multi/EdfEngine.h"
#include "platform/lingo/Lingo.h"

namespace {

// Turns a job's error code into text from the language table, with the file name put in for a
// missing file or a differing size and the image limit for too many images. Codes without a case
// of their own get the general error text.
wxString Key(const char* key) {
    return wxString::FromUTF8(lingo_string_utf8(key));
}

}  // namespace

std::string EdfFailureMessage(int32_t code, const std::string& file) {
    const wxString name = wxString::FromUTF8(file);
    switch (code) {
        case kEdfNoMemory:
            return lingo_string_utf8("ids_memory");
        case kEdfCancelled:
            return lingo_string_utf8("ids_actioncanceld");
        case kEdfFileMissing:
            return wxString::Format("%s: %s", Key("ids_erropenfile"), name).utf8_string();
        case kEdfSizeDiffers:
            // Here the translated text is itself the format string, so it has to take exactly one
            // string argument.
            return wxString::Format(Key("ids_imagesizenotsame"), name).utf8_string();
        case kEdfNot24Bit:
            return lingo_string_utf8("ids_watermarkdlg24bit");
        case kEdfTooManyImages:
            return wxString::Format(Key("ids_maxedf"), kEdfMaxImages).utf8_string();
        default:
            return lingo_string_utf8("ids_errgeneric");
    }
}
