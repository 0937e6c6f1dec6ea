// DbImageFiles.h - the files kept in TBIMGTX (images of records and files of file cells): storing,
// reading, replacing and deleting them, all with bound values.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "records/database/OdbcConnection.h"

// One stored file: its bytes, its TBIMGTX id and its name without folder.
struct DbImageFile {
    DbBytes bytes;
    std::string cid;
    std::string name;
};

// A new file id: a random UUID in lower-case 8-4-4-4-12 form.
std::string NewDbFileId();
// Stores the file under a new id, which it then carries.
std::optional<OdbcError> InsertDbImageFile(OdbcConnection& connection, DbImageFile& file);
// Stores bytes under a name and a new id, which `cid` receives on success; the bytes are sent as they are.
std::optional<OdbcError> InsertDbFileBytes(OdbcConnection& connection, DbBlob bytes, const std::string& name,
                                           std::string& cid);
// Replaces the bytes of the stored file with the file's id.
std::optional<OdbcError> UpdateDbImageFile(OdbcConnection& connection, const DbImageFile& file);
// Reads name and bytes of the file with the file's id; no row leaves both empty.
std::optional<OdbcError> ReadDbImageFile(OdbcConnection& connection, DbImageFile& file);
// Deletes the stored files with these ids (empty ids skipped); one statement.
std::optional<OdbcError> DeleteImageFilesById(OdbcConnection& connection,
                                              const std::vector<std::string>& ids);
// Reads a whole file from disk; false for a file that cannot be read or is empty.
bool LoadDbImageFile(const std::string& path, DbImageFile& file);
// The base name of a path or stored name: nothing of a folder survives ("../../x.sh" is "x.sh").
std::string DbFileBaseName(const std::string& path);
