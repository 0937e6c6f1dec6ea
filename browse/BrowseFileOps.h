// BrowseFileOps.h - the browser's file operations: clipboard lists, copy, move, links and the trash.
#pragma once

#include <functional>
#include <string>
#include <vector>

// Transfer effects, as the clipboard and drops name them.
constexpr int kBrowseEffectCopy = 1;
constexpr int kBrowseEffectMove = 2;
constexpr int kBrowseEffectLink = 4;

// A question with Yes, No and Cancel; answers wxYES, wxNO or wxCANCEL.
using BrowseAsk = std::function<int(const std::string& text)>;

// "text/uri-list" of local paths (CRLF-separated file URIs) and its reading; lines that are not
// local file URIs are dropped.
std::string BrowseUriList(const std::vector<std::string>& paths);
std::vector<std::string> ParseBrowseUriList(const std::string& text);

// Files on the clipboard with their effect: Cut offers a move, Copy a copy that may also be linked.
struct BrowseClipboardFiles {
    std::vector<std::string> paths;
    int effect = 0;
};
bool PutBrowseFilesOnClipboard(const std::vector<std::string>& paths, int effect);
// False when the clipboard holds no file list.
bool ReadBrowseClipboard(BrowseClipboardFiles& files);
void ClearBrowseClipboard();

// Copies or moves files into `folder`, asking before a file of the same name is replaced (No skips
// it, Cancel ends). A file already in the folder is left alone. False when a transfer failed or the
// user cancelled.
bool TransferBrowseFiles(const std::vector<std::string>& files, const std::string& folder, bool move,
                         const BrowseAsk& ask);
// A link to `path` in `folder`, named after the file with ".lnk" added unless it ends so; an
// existing name asks "ids_browseshutcut" first. 1 made, -1 skipped or failed, 0 the user cancelled.
int CreateBrowseShortcut(const std::string& path, const std::string& folder, const BrowseAsk& ask);

// Moves a file to the user's trash (the freedesktop layout), with its restore record. False when
// it cannot be moved there; the file is then left where it was.
bool MoveBrowseFileToTrash(const std::string& path);

// Starts a program with these arguments (argv[0] found on PATH, no shell) and reaps it in the
// background; false when it cannot start.
bool LaunchBrowseProgram(const std::vector<std::string>& argv);
// Asks the desktop's file manager over the session bus to show the file's properties; nothing
// happens when no file manager answers. False when the request cannot be sent.
bool ShowBrowseFileProperties(const std::string& path);
