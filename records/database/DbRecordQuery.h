// DbRecordQuery.h - the records of the main table that match the record list's filter, counted, and read
// one page at a time as the texts of the list's cells: by a query for that page alone where the system
// takes a page clause, else from a scrollable cursor.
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

// Whether the system reads a page by LIMIT and OFFSET, so that the list never asks for more rows than
// it shows.
bool TakesDbPageClause(DbmsKind kind);
// The order of the page queries: the list's sort with CID after it, so that records of equal values stay
// in one order from page to page; CID alone when the list is unsorted.
std::string BuildPageOrderBy(const std::vector<DbColumn>& columns, DbmsKind kind, const DbSortOrder& order);

// One record of a page: its CID and one text per column of the connection's vector.
struct DbPageRow {
    int64_t cid = 0;
    std::vector<std::string> cells;
};

class DbRecordQuery {
  public:
    // Counts all and the matching records and opens the matching ones in order. An error of the open (a
    // statement the server refuses) leaves the query closed; failing counts give 0.
    std::optional<OdbcError> Requery(CDb& db, const DbStatement& where, const DbSortOrder& order);
    void Close();
    bool IsOpen() const { return open_; }

    int64_t TotalCount() const { return total_; }
    int64_t FoundCount() const { return found_; }
    // The number of pages of `rowsPerPage` rows (at least 0).
    int64_t PageCount(int rowsPerPage) const;

    // Reads page `page` (0-based). Rows read before an error stay in `rows`. `keys` gets, per record,
    // "CIMAGE<cid>" with the image keys and "<column id><cid>" with the key of a file cell.
    std::optional<OdbcError> ReadPage(CDb& db, int64_t page, int rowsPerPage, int decimals, int dateFormat,
                                      std::vector<DbPageRow>& rows, std::map<std::string, std::string>& keys);

  private:
    // The query of `rows` records from record `first` (0-based) on.
    DbStatement PageStatement(int64_t first, int64_t rows) const;

    bool open_ = false;
    // The sorted select of the matching records for the page queries; empty on a scrollable cursor.
    DbStatement select_;
    // The scrollable cursor of a system without a page clause.
    OdbcCursor cursor_;
    int64_t total_ = 0;
    int64_t found_ = 0;
};
