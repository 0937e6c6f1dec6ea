// FileTexts.cpp - the file code's English texts behind the language file, and the "%s" filling.
#include "files/FileTexts.h"

#include <cstring>

#include "platform/lingo/Lingo.h"

namespace {

// Looks up message texts for the file code by key and fills a value into them. FileText asks the
// language file first, then scans the constant table of English texts, and as a last resort hands
// back the key. FormatOne works on a text that has already been looked up, so a caller with a
// placeholder text calls FileText first and passes on its result. Both return new strings and
// change no state here.
struct EnglishText {
    // Compared byte for byte, so upper and lower case matter. The same key is asked of the
    // language file, so an entry here and its translation must be spelled alike.
    const char* key;
    // No text holds more than one "%s", because FormatOne fills only one. A percent sign elsewhere
    // needs no doubling, as these texts are not run through printf.
    const char* text;
};

// The array has no end marker, because the lookup loops over its real size, so a new entry can go
// anywhere. Keys have to stay unique: the scan stops at the first match and a second entry with
// the same key would never be reached. The entries point to string literals, which live as long as
// the program, so nothing is allocated or freed.
const EnglishText kEnglish[] = {
    {"ids_savefilefail2", "The image could not be saved as %s."},
    {"ids_savefilefail3", "The image could not be saved."},
    {"ids_filenr", "A file name cannot contain any of these characters: < > : \" / \\ | ? *"},
    {"ids_erropenfile", "The file could not be opened."},
    {"ids_filelock", "The file is locked by another program."},
    {"ids_savedlgreplace", "%s already exists.\nDo you want to replace it?"},
    {"ids_allsupported", "All Supported Files"},
    {"ids_open", "Open"},
    {"ids_urlrefused", "Only http and https addresses can be opened."},
    {"ids_unsupportformat", "The file uses a format that is not supported."},
    {"ids_fitsint32", "32-bit integer FITS images are not supported."},
    {"ids_fitsint64", "64-bit integer FITS images are not supported."},
    {"ids_fitsfloat32", "32-bit floating-point FITS images are not supported."},
    {"ids_fitsfloat64", "64-bit floating-point FITS images are not supported."},
    {"ids_fitsaxes", "%s-dimensional FITS images are not supported."},
    {"ids_fitsplanes", "FITS image cubes are supported only with 3 colour planes; this one has %s."},
    {"ids_hord", "Zero padding in the high-order bits"},
    {"ids_pddeletesure", "Are you sure you want to delete it?"},
    {"ids_serdeletefail", "The frame could not be deleted; the file was left as it was."},
    {"ids_littleend", "Little-endian"},
    {"ids_bigend", "Big-endian"},
    {"ids_width", "Width"},
    {"ids_height", "Height"},
    {"ids_bayer", "Bayer pattern"},
    {"ids_bitdepth", "Bit depth"},
    {"ids_dis", "Disabled"},
    {"ids_total", "Total"},
    {"ids_bnum", "Bytes"},
    {"ids_lord", "Zero padding in the low-order bits"},
    {"ids_back", "Back"},
    {"ids_fontweightnormal", "Normal"},
    {"ids_fontweightbold", "Bold"},
    {"ids_fontweightheavy", "Heavy"},
    {"ids_date", "Date"},
    {"ids_year", "Year"},
    {"ids_month", "Month"},
    {"ids_day", "Day"},
    {"ids_none", "None"},
    {"ids_target", "Target"},
    {"ids_nameformatnnnn", "nnnn (sequence number)"},
    {"ids_invaliddir", "The folder is not valid."},
    {"ids_writabledir", "The folder cannot be written to."},
    {"ids_preferences", "Preferences"},
    {"ids_meta", "Metadata"},
    {"ids_metadescmicro", "Tick the keys saved with images; double-click a value to edit it."},
    {"ids_metadescascom",
     "Tick the keys saved with images; double-click a value to edit it, the last row to add a FITS keyword; "
     "Delete removes a FITS keyword of your own."},
    {"ids_fits", "FITS"},
    {"ids_exif", "EXIF"},
    {"ids_en", "Enable"},
    {"ids_value", "Value"},
    {"ids_desc", "Description"},
    {"ids_auto", "Auto"},
    {"ids_add", "Add"},
    {"ids_edit", "Edit"},
    {"ids_type", "Type:"},
    {"ids_fitsadd", "Double-click to add a FITS keyword"},
    {"ids_inputv", "Please enter a valid value."},
    {"ids_outofrange", "The value is out of range."},
    {"ids_fitssame", "This FITS keyword already exists."},
    {"ids_deleteitem", "Do you want to delete the selected item?"},
    {"ids_browsereplace", "A file named \"%s\" already exists in this folder.\nDo you want to replace it?"},
    {"ids_browseshutcut", "A shortcut named \"%s\" already exists.\nDo you want to replace it?"},
    {"ids_stitchfail", "Stitching failed."},
    {"ids_hdrfail", "High dynamic range processing failed. All images must be 24-bit colour images."},
    {"ids_imagesizemismatch", "The images are not all of the same size."},
    {"ids_text", "Text"},
    {"ids_real", "Real"},
    {"ids_int", "Integer"},
    {"ids_model", "Camera model"},
    {"ids_cameraid", "Camera serial number"},
    {"ids_imageid", "Image ID"},
    {"ids_fitsdateobs", "Date and time of the observation"},
    {"ids_expti", "Exposure time"},
    {"ids_copyright", "Copyright"},
    {"ids_observer", "Observer"},
    {"ids_comment", "Comment"},
    {"ids_latitude", "Latitude"},
    {"ids_longitude", "Longitude"},
    {"ids_timestamp", "Timestamp"},
    {"ids_fitscreator", "Creating program"},
    {"ids_fitsswcreate", "Creating software"},
    {"ids_fitsimagetype", "Image type"},
    {"ids_telescope", "Telescope"},
    {"ids_fitsexptime", "Exposure time in seconds"},
    {"ids_gain", "Gain"},
    {"ids_title", "Title"},
    {"ids_fitsfocal", "Focal length in millimetres"},
    {"ids_fitsccdtemp", "Sensor temperature"},
    {"ids_fitssettemp", "Target sensor temperature"},
    {"ids_fitsobject", "Object"},
    {"ids_fitsxpixsz", "Pixel width in micrometres"},
    {"ids_fitsypixsz", "Pixel height in micrometres"},
    {"ids_fitsxbinning", "Horizontal binning"},
    {"ids_fitsybinning", "Vertical binning"},
    {"ids_fitsaptdia", "Aperture diameter"},
    {"ids_fitsfilter", "Filter"},
    {"ids_fitsairmass", "Air mass"},
    {"ids_fitsaptarea", "Aperture area"},
    {"ids_fitscentaz", "Azimuth of the centre"},
    {"ids_fitscentalt", "Altitude of the centre"},
    {"ids_fitsrotatang", "Rotation angle"},
    {"ids_author", "Author"},
    {"ids_fitsorg", "Origin"},
    {"ids_fitsdec", "Declination"},
    {"ids_fitsdecnom", "Nominal declination"},
    {"ids_fitsdecobj", "Declination of the object"},
    {"ids_fitsdecpnt", "Declination pointed at"},
    {"ids_fitsdecscx", "Declination of the X axis"},
    {"ids_fitsdecscy", "Declination of the Y axis"},
    {"ids_fitsdecscz", "Declination of the Z axis"},
    {"ids_fitsrascx", "Right ascension of the X axis"},
    {"ids_fitsrascy", "Right ascension of the Y axis"},
    {"ids_fitsrascz", "Right ascension of the Z axis"},
    {"ids_fitsdetnam", "Detector name"},
    {"ids_fitssunangle", "Angle to the sun"},
    {"ids_fitsmoonangl", "Angle to the moon"},
    {"ids_fitsobjname", "Object name"},
    {"ids_fitsobsid", "Observation ID"},
    {"ids_fitsorientat", "Orientation"},
    {"ids_fitspapnt", "Position angle pointed at"},
    {"ids_fitsra", "Right ascension"},
    {"ids_fitsranom", "Nominal right ascension"},
    {"ids_fitsraobj", "Right ascension of the object"},
    {"ids_fitsrapnt", "Right ascension pointed at"},
};

}  // namespace

// A key found in neither place comes back as the text, so "ids_nosuch" is shown as "ids_nosuch"
// and points to the entry that is needed. The key must not be null, because strcmp reads it and
// the returned string is built from it.
std::string FileText(const char* key) {
    // This has to come before the table; the other way round, the English text would hide every
    // translation whose key is also listed there.
    if (lingo_has(key)) return lingo_string_utf8(key);
    for (const EnglishText& e : kEnglish) {
        // strcmp compares the characters; == on the two pointers would compare addresses and could
        // miss equal keys.
        if (std::strcmp(e.key, key) == 0) return e.text;
    }
    return key;
}

// The value goes in as it is and is not searched again, so a file name that itself contains "%s"
// stays whole.
std::string FormatOne(const std::string& text, const std::string& value) {
    size_t at = text.find("%s");
    // A translation that lacks the placeholder is still shown, just without the value.
    if (at == std::string::npos) return text;
    // The 2 is the length of "%s". In "The image could not be saved as %s." the match is at 32, so
    // the result is the first 32 characters, the value, and the "." from 34 on. When the
    // placeholder ends the text, at + 2 equals its length and substr gives an empty string instead
    // of throwing.
    return text.substr(0, at) + value + text.substr(at + 2);
}
