// DbImageFiles.cpp - storing and reading the files of TBIMGTX.
#include "records/database/DbImageFiles.h"

#include <uuid/uuid.h>

#include <fstream>
#include <iterator>

namespace {

// The text form of a UUID: 36 characters and the terminator.
constexpr size_t kUuidTextSize = 37;

}  // namespace

// Moves whole files between disk, memory and the table TBIMGTX, where each lies under a random
// UUID made here. Inserting hands that id back, and reading, updating and deleting find the file
// by it. Contents are held in memory complete, so a size check belongs before loading.
std::string NewDbFileId() {
    uuid_t id;
    uuid_generate_random(id);
    char text[kUuidTextSize];
    uuid_unparse_lower(id, text);
    return text;
}

std::optional<OdbcError> InsertDbImageFile(OdbcConnection& connection, DbImageFile& file) {
    return InsertDbFileBytes(connection, file.bytes, file.name, file.cid);
}

std::optional<OdbcError> InsertDbFileBytes(OdbcConnection& connection, DbBlob bytes, const std::string& name,
                                           std::string& cid) {
    // The id is kept aside until the insert has succeeded, so on an error the caller's cid is
    // unchanged.
    const std::string made = NewDbFileId();
    if (auto error = connection.Execute(
            DbStatement{"INSERT INTO TBIMGTX (CID, CFNAME, CVAL) VALUES (?, ?, ?)", {made, name, bytes}}))
        return error;
    cid = made;
    return std::nullopt;
}

std::optional<OdbcError> UpdateDbImageFile(OdbcConnection& connection, const DbImageFile& file) {
    // Replaces the contents only; the name and the id, which file cells refer to, stay.
    return connection.Execute(
        DbStatement{"UPDATE TBIMGTX SET CVAL = ? WHERE CID = ?", {DbBlob(file.bytes), file.cid}});
}

std::optional<OdbcError> ReadDbImageFile(OdbcConnection& connection, DbImageFile& file) {
    // Cleared first, so that no earlier contents remain when the read fails or finds nothing.
    file.bytes.clear();
    file.name.clear();
    OdbcCursor cursor;
    if (auto error = cursor.Open(
            connection, DbStatement{"SELECT CFNAME, CVAL FROM TBIMGTX WHERE CID = ?", {file.cid}}, false))
        return error;
    bool onRow = false;
    if (auto error = cursor.Next(onRow)) return error;
    // A missing file is no error: the caller gets nullopt with empty bytes and an empty name, and
    // has to look at the bytes to notice it.
    if (!onRow) return std::nullopt;
    std::optional<std::string> name;
    if (auto error = cursor.Text(0, name)) return error;
    std::optional<DbBytes> bytes;
    if (auto error = cursor.Bytes(1, bytes)) return error;
    file.name = name.value_or("");
    if (bytes) file.bytes = std::move(*bytes);
    return std::nullopt;
}

std::optional<OdbcError> DeleteImageFilesById(OdbcConnection& connection,
                                              const std::vector<std::string>& ids) {
    DbStatement statement{"DELETE FROM TBIMGTX WHERE CID IN (", {}};
    for (const std::string& id : ids) {
        if (id.empty()) continue;
        // The parameter list is still empty at the first id used, which therefore gets no comma:
        // the ids "a", "" and "b" give "IN (?, ?)" with two parameters.
        statement.sql += statement.params.empty() ? "?" : ", ?";
        statement.params.emplace_back(id);
    }
    // With no id left there is nothing to delete, and "IN ()" would not be valid SQL on most
    // systems.
    if (statement.params.empty()) return std::nullopt;
    statement.sql += ")";
    return connection.Execute(statement);
}

bool LoadDbImageFile(const std::string& path, DbImageFile& file) {
    std::ifstream in(path, std::ios::binary);
    file.bytes.clear();
    if (!in) return false;
    file.bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    // An empty file counts as a failure, just like a read error, so success means there are bytes
    // to store. The name is left for the caller to set.
    if (in.bad() || file.bytes.empty()) {
        file.bytes.clear();
        return false;
    }
    return true;
}

std::string DbFileBaseName(const std::string& path) {
    // Both separators count on every platform: "C:\pics\a.jpg" gives "a.jpg". A path ending in a
    // separator gives an empty name, as do "." and "..".
    const size_t slash = path.find_last_of("/\\");
    std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
    if (base == "." || base == "..") base.clear();
    return base;
}
