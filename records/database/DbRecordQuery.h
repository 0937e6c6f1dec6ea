// DbRecordQuery.h - the records of the main table that match the record list's filter, counted and
// opened sorted in a scrollable cursor, and read one page at a time as the texts of the list's cells.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "records/database/Db.h"
#include "records/database/DbWhereClause.h"

// The sort of the list: a column of the connection's vector and its direction; column -1 is unsorted.
struct DbSortOrder {
    int column = -1;
    bool descending = false;
    bool operator==(const DbSortOrder&) const = default;
};

// " ORDER BY <column> ASC|DESC", or empty when unsorted or the column is not there.
std::string BuildOrderBy(const std::vector<DbColumn>& columns, DbmsKind kind, const DbSortOrder& order);

// One record of a page: its CID and one text per column of the connection's vector.
struct DbPageRow {
    int64_t cid = 0;
    std::vector<std::string> cells;
};

class DbRecordQuery {
  public:
    // Counts all and the matching records and opens the matching ones in order. An error of the open
    // leaves the query closed; failing counts give 0.
    std::optional<OdbcError> Requery(CDb& db, const DbStatement& where, const DbSortOrder& order);
    void Close() { cursor_.Close(); }
    bool IsOpen() const { return cursor_.IsOpen(); }

    int64_t TotalCount() const { return total_; }
    int64_t FoundCount() const { return found_; }
    // The number of pages of `rowsPerPage` rows (at least 0).
    int64_t PageCount(int rowsPerPage) const;

    // Reads page `page` (0-based). Rows read before an error stay in `rows`. `keys` gets, per record,
    // "CIMAGE<cid>" with the image keys and "<column id><cid>" with the key of a file cell.
    std::optional<OdbcError> ReadPage(const CDb& db, int64_t page, int rowsPerPage, int decimals,
                                      int dateFormat, std::vector<DbPageRow>& rows,
                                      std::map<std::string, std::string>& keys);

  private:
    OdbcCursor cursor_;
    int64_t total_ = 0;
    int64_t found_ = 0;
};
