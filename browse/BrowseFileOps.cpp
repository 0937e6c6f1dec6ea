// BrowseFileOps.cpp - file lists on the clipboard, copy and move with replace questions, links, trash.
#include "browse/BrowseFileOps.h"

#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/defs.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <system_error>
#include <thread>

#include "files/FileTexts.h"

// Handed to posix_spawnp in LaunchBrowseProgram, so that started programs inherit this
// environment.
extern char** environ;

namespace fs = std::filesystem;

namespace {

// This format starts with a line "cut" or "copy" and then has one URI a line; the plain URI list
// below cannot tell a cut from a copy.
const char* const kGnomeCopiedFiles = "x-special/gnome-copied-files";
const char* const kUriListFormat = "text/uri-list";

// The slash counts as unreserved so that a path keeps its separators. The parameter is unsigned
// because isalnum is undefined for negative values other than EOF.
bool IsUriUnreserved(unsigned char c) {
    return std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~' || c == '/';
}

std::string FileUri(const std::string& path) {
    std::string uri = "file://";
    for (unsigned char c : path) {
        if (IsUriUnreserved(c)) {
            uri += char(c);
        } else {
            // Room for the percent sign, two digits and the closing null.
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", c);
            uri += hex;
        }
    }
    return uri;
}

int UriHexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The path of a "file://" URI on this host, empty when it is none.
std::string PathOfFileUri(const std::string& uri) {
    std::string rest;
    if (uri.rfind("file:///", 0) == 0)
        rest = uri.substr(7);
    else if (uri.rfind("file://localhost/", 0) == 0)
        rest = uri.substr(16);
    else
        return {};
    std::string path;
    for (size_t i = 0; i < rest.size(); ++i) {
        // A percent sign without two hex digits after it is kept as it stands, so "/100%" stays
        // "/100%" and "/a%20b" becomes "/a b".
        if (rest[i] == '%' && i + 2 < rest.size() && UriHexDigit(rest[i + 1]) >= 0 &&
            UriHexDigit(rest[i + 2]) >= 0) {
            path += char(UriHexDigit(rest[i + 1]) * 16 + UriHexDigit(rest[i + 2]));
            i += 2;
        } else {
            path += rest[i];
        }
    }
    // A decoded %00 would cut the path short in every C call that takes it, so such a URI counts
    // as none.
    if (path.find('\0') != std::string::npos) return {};
    return path;
}

// Copies through a temporary name in the destination's folder, so a failed copy replaces nothing.
bool CopyBrowseFile(const fs::path& from, const fs::path& to) {
    std::error_code error;
    fs::path temp = to;
    temp += ".part" + std::to_string(::getpid());
    // Only regular files, or links to them, can be copied: copy_file fails for a folder.
    // Overwriting applies to a leftover temporary file of the same name.
    if (!fs::copy_file(from, temp, fs::copy_options::overwrite_existing, error)) {
        fs::remove(temp, error);
        return false;
    }
    // Within one folder the rename swaps the finished copy in as a single step, so no reader meets
    // a half-written file.
    fs::rename(temp, to, error);
    if (error) fs::remove(temp, error);
    return !error;
}

std::string TrashInfoDate() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &local);
    return text;
}

fs::path HomeTrash() {
    const char* data = std::getenv("XDG_DATA_HOME");
    // A relative XDG_DATA_HOME is ignored, as it would make the trash depend on the working
    // folder.
    if (data && *data == '/') return fs::path(data) / "Trash";
    const char* home = std::getenv("HOME");
    return fs::path(home ? home : "/") / ".local/share/Trash";
}

// The trash of the file system that holds `path`: the home trash when it is on the same device,
// else "$topdir/.Trash-$uid" at the top of that file system.
fs::path TrashFor(const fs::path& path) {
    const fs::path home = HomeTrash();
    struct stat file {};
    // Looks at a link itself, not its target, because the link is what gets moved. The empty path
    // returned here makes MoveBrowseFileToTrash give up.
    if (::lstat(path.c_str(), &file) != 0) return {};
    std::error_code error;
    // Made before the comparison, since a folder that does not exist has no device to compare.
    fs::create_directories(home, error);
    struct stat trash {};
    if (::stat(home.c_str(), &trash) == 0 && trash.st_dev == file.st_dev) return home;
    fs::path top = fs::absolute(path).parent_path();
    // Climbs while the parent is on the file's device. With a disk mounted at /media/usb,
    // /media/usb/a/b.txt starts at /media/usb/a and stops at /media/usb, as /media is on another
    // device. The root is its own parent, so it needs the test that ends the loop.
    while (top.has_parent_path() && top != top.root_path()) {
        struct stat up {};
        if (::stat(top.parent_path().c_str(), &up) != 0 || up.st_dev != file.st_dev) break;
        top = top.parent_path();
    }
    return top / (".Trash-" + std::to_string(::getuid()));
}

}  // namespace

// Each URI, the last one too, ends in CR LF; MoveBrowseFileToTrash counts on those two characters
// when it cuts the path out.
std::string BrowseUriList(const std::vector<std::string>& paths) {
    std::string text;
    for (const std::string& path : paths)
        if (!path.empty()) text += FileUri(path) + "\r\n";
    return text;
}

// Takes LF as well as CR LF line ends, so it also reads the lines after the verb in the GNOME
// format. Comment lines and URIs that are not local files are dropped silently.
std::vector<std::string> ParseBrowseUriList(const std::string& text) {
    std::vector<std::string> paths;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty() && line[0] != '#') {
            std::string path = PathOfFileUri(line);
            if (!path.empty()) paths.push_back(path);
        }
        start = end + 1;
    }
    return paths;
}

bool PutBrowseFilesOnClipboard(const std::vector<std::string>& paths, int effect) {
    if (paths.empty()) return false;
    const std::string uris = BrowseUriList(paths);
    std::string gnome = effect & kBrowseEffectMove ? "cut" : "copy";
    for (const std::string& path : paths)
        gnome += "\n" + FileUri(path);
    // The composite owns the two parts added to it, and the clipboard takes over the composite in
    // SetData. Only when the clipboard cannot be opened must it be deleted here.
    auto* data = new wxDataObjectComposite;
    auto* gnomeData = new wxCustomDataObject(wxDataFormat(kGnomeCopiedFiles));
    gnomeData->SetData(gnome.size(), gnome.data());
    auto* uriData = new wxCustomDataObject(wxDataFormat(kUriListFormat));
    uriData->SetData(uris.size(), uris.data());
    data->Add(gnomeData, true);
    data->Add(uriData);
    wxClipboardLocker locker;
    if (!locker) {
        delete data;
        return false;
    }
    return wxTheClipboard->SetData(data);
}

bool ReadBrowseClipboard(BrowseClipboardFiles& files) {
    // Emptied first, so a failed read leaves no files of an earlier one.
    files = {};
    wxClipboardLocker locker;
    if (!locker) return false;
    const wxDataFormat gnomeFormat(kGnomeCopiedFiles);
    // Tried before the plain list because only this format tells a cut from a copy. Once its data
    // is read the answer is final, even when it holds no usable path.
    if (wxTheClipboard->IsSupported(gnomeFormat)) {
        wxCustomDataObject data(gnomeFormat);
        if (wxTheClipboard->GetData(data)) {
            const std::string text(static_cast<const char*>(data.GetData()), data.GetSize());
            const size_t line = text.find('\n');
            // Text without a line break is all verb; the paths then stay empty and the result is
            // false.
            const std::string verb = text.substr(0, line);
            if (line != std::string::npos) files.paths = ParseBrowseUriList(text.substr(line + 1));
            files.effect = verb == "cut" ? kBrowseEffectMove : kBrowseEffectCopy | kBrowseEffectLink;
            return !files.paths.empty();
        }
    }
    const wxDataFormat uriFormat(kUriListFormat);
    if (wxTheClipboard->IsSupported(uriFormat)) {
        wxCustomDataObject data(uriFormat);
        if (wxTheClipboard->GetData(data)) {
            files.paths =
                ParseBrowseUriList(std::string(static_cast<const char*>(data.GetData()), data.GetSize()));
            files.effect = kBrowseEffectCopy;
            return !files.paths.empty();
        }
    }
    return false;
}

void ClearBrowseClipboard() {
    wxClipboardLocker locker;
    // wxClipboardLocker offers only operator!, hence the double negation.
    if (!!locker) wxTheClipboard->Clear();
}

// A file that fails makes the result false but does not stop the rest, and a file the user
// declines is no failure. Cancel ends the run at once with false, and files already transferred
// stay where they are.
bool TransferBrowseFiles(const std::vector<std::string>& files, const std::string& folder, bool move,
                         const BrowseAsk& ask) {
    if (folder.empty()) return false;
    bool ok = true;
    for (const std::string& file : files) {
        std::error_code error;
        const fs::path from(file);
        const fs::path to = fs::path(folder) / from.filename();
        // The status of the link itself is asked, so a dangling link still counts as an existing
        // file.
        if (!fs::exists(fs::symlink_status(from, error))) {
            ok = false;
            continue;
        }
        if (fs::exists(fs::symlink_status(to, error))) {
            // Source and destination are the same file, as when files are pasted into their own
            // folder; there is nothing to do and nothing to ask.
            if (fs::equivalent(from, to, error)) continue;
            const int answer =
                ask ? ask(FormatOne(FileText("ids_browsereplace"), to.filename().string())) : wxNO;
            if (answer == wxCANCEL) return false;
            if (answer != wxYES) continue;
        }
        error.clear();  // the status queries above report a missing file as an error
        if (move) {
            fs::rename(from, to, error);
            // A rename cannot cross file systems (EXDEV), so the move turns into a copy and a
            // removal of the source. The removal resets error to its own outcome; without it EXDEV
            // remains and counts as a failure.
            if (error && error.value() == EXDEV && CopyBrowseFile(from, to)) fs::remove(from, error);
        } else if (!CopyBrowseFile(from, to)) {
            error = std::make_error_code(std::errc::io_error);
        }
        if (error) ok = false;
    }
    return ok;
}

// Returns 1 when the link was made, 0 when the user cancelled and -1 otherwise, which includes a
// declined replacement and a path without a slash.
int CreateBrowseShortcut(const std::string& path, const std::string& folder, const BrowseAsk& ask) {
    if (path.find('/') == std::string::npos || folder.empty()) return -1;
    std::string name = path.substr(path.rfind('/') + 1);
    const size_t dot = name.rfind('.');
    // "b.txt" becomes "b.txt.lnk", while "b.lnk" keeps its name. The comparison is case-sensitive,
    // so "b.LNK" gets the ending added.
    if (dot == std::string::npos || name.substr(dot) != ".lnk") name += ".lnk";
    const fs::path link = fs::path(folder) / name;
    std::error_code error;
    if (fs::exists(fs::symlink_status(link, error))) {
        const int answer = ask ? ask(FormatOne(FileText("ids_browseshutcut"), name)) : wxNO;
        if (answer == wxCANCEL) return 0;
        if (answer != wxYES) return -1;
        // Only an earlier link is replaced; a real file of that name stays.
        if (!fs::is_symlink(link, error)) return -1;
        fs::remove(link, error);
    }
    // A relative target would be resolved from the link's folder, not from the working folder, so
    // it is made absolute.
    fs::create_symlink(fs::absolute(path), link, error);
    return error ? -1 : 1;
}

// Writes the record first and moves the file second, both under one name; a failed move takes the
// record back.
bool MoveBrowseFileToTrash(const std::string& path) {
    const fs::path file = fs::absolute(path);
    const fs::path trash = TrashFor(file);
    if (trash.empty()) return false;
    std::error_code error;
    // Errors here are not checked one by one: without the info folder, opening the record below
    // fails and ends the call.
    fs::create_directories(trash / "files", error);
    fs::create_directories(trash / "info", error);
    fs::permissions(trash, fs::perms::owner_all, error);
    const std::string base = file.filename().string();
    for (int n = 1; n < 10000; ++n) {
        // A second "a.txt" is stored as "a.txt.2", a third as "a.txt.3". Only a name already taken
        // leads to the next number; any other error gives up.
        const std::string name = n == 1 ? base : base + "." + std::to_string(n);
        const fs::path info = trash / "info" / (name + ".trashinfo");
        // O_EXCL on the record reserves the name against other programs trashing at the same time.
        FILE* record = std::fopen(info.c_str(), "wx");
        if (!record) {
            if (errno == EEXIST) continue;
            return false;
        }
        std::string uri = BrowseUriList({file.string()});
        uri = uri.substr(7, uri.size() - 9);  // the encoded path alone
        std::fprintf(record, "[Trash Info]\nPath=%s\nDeletionDate=%s\n", uri.c_str(),
                     TrashInfoDate().c_str());
        std::fclose(record);
        fs::rename(file, trash / "files" / name, error);
        if (!error) return true;
        fs::remove(info, error);
        return false;
    }
    return false;
}

// Looks the program up in PATH and does not wait for it: true means that it was started, not that
// it succeeded.
bool LaunchBrowseProgram(const std::vector<std::string>& argv) {
    if (argv.empty()) return false;
    std::vector<char*> args;
    // The pointers refer to the strings in argv, which outlive the spawn call; the list must end
    // in a null pointer.
    for (const std::string& arg : argv)
        args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    pid_t pid = 0;
    if (::posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ) != 0) return false;
    // Reaped in the background so that no zombie stays behind.
    std::thread([pid] { ::waitpid(pid, nullptr, 0); }).detach();
    return true;
}

// True means only that dbus-send was started; whether a file manager answered is not known here.
bool ShowBrowseFileProperties(const std::string& path) {
    // The URI is percent-encoded, so it holds no comma that dbus-send would split the array at.
    return LaunchBrowseProgram({"dbus-send", "--session", "--type=method_call",
                                "--dest=org.freedesktop.FileManager1", "/org/freedesktop/FileManager1",
                                "org.freedesktop.FileManager1.ShowItemProperties",
                                "array:string:" + FileUri(path), "string:"});
}
