// DbColumnChanges.h - adding, changing and removing a user column of the image database: its row of the
// configuration table, its column of the main table and its index kept in step, every value bound.
#pragma once

#include <optional>

#include "records/database/Db.h"

// Adds the column's table column, its index when it is to be indexed, and its configuration row (at the
// end of the column model), in one transaction. Where the server commits its DDL itself, a failure
// removes the column it added, so that neither the row nor the column stays.
std::optional<OdbcError> AddDbColumn(CDb& db, const DbColumn& column);
// The caption of any column (fixed ones too) in its configuration row.
std::optional<OdbcError> UpdateDbColumnCaption(CDb& db, const DbColumn& column);
// Value list, enumeration flag, caption and default of a user column in its configuration row.
std::optional<OdbcError> UpdateDbColumnSettings(CDb& db, const DbColumn& column);
// The decimals of a fixed-point column, in the statement every system is given.
std::optional<OdbcError> SetDbColumnDecimals(CDb& db, const DbColumn& column, int decimals);
// Creates or drops the column's index.
std::optional<OdbcError> SetDbColumnIndexed(CDb& db, const DbColumn& column, bool indexed);
// Drops the column's index (when it has one), its table column and its configuration row, in one
// transaction.
std::optional<OdbcError> DeleteDbColumn(CDb& db, const DbColumn& column);
