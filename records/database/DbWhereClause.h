// DbWhereClause.h - the WHERE clause of the record list from its time range and find input: every typed
// value is a bound parameter, only validated column names and fixed operators are statement text.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "records/database/DbSchema.h"
#include "records/database/DbValueFormats.h"

// The find input as the find command prepared it.
struct DbFind {
    std::string column;  // a column id
    std::string text;
    bool likeEscape = false;  // the LIKE pattern escapes with '/'
};

// Why the input was refused: a lingo key ("ids_inputv", "ids_integerinvalid", "ids_intminmax"); for the
// last one the range of the column's type.
struct DbWhereRefusal {
    std::string key;
    DbIntegerRange range{0, 0};
};

struct DbWhere {
    DbStatement clause;  // "WHERE ..." with its values, or empty for no condition
    std::optional<DbWhereRefusal> refusal;
};

// Time limits are ISO date-time texts; both empty for no time condition.
DbWhere BuildWhereClause(const std::vector<DbColumn>& columns, DbmsKind kind, const DbFind& find,
                         const std::string& timeFrom, const std::string& timeTo, int dateFormat);

// The find text of a text column under the normal search mode (Db\Search 0): '*' is the wildcard and
// the LIKE characters % _ [ are escaped with '/'. Other columns and modes keep the text as typed.
DbFind PrepareFindText(const std::string& column, const std::string& typed, bool textColumn,
                       bool sqlLikeMode);
