// DbWhereClause.cpp - the record list's WHERE clause with bound values.
#include "records/database/DbWhereClause.h"

namespace {

// The two-character operators stand before their one-character beginnings, because Comparison
// takes the first one the text starts with. With "<" in front, "<=5" would be read as "<" with the
// value "=5".
const char* const kOperators[] = {"<=", ">=", "<>", "<", ">", "="};

std::string Trim(const std::string& text) {
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// The search goes on behind the inserted text, so a replacement that contains `from` still ends:
// "/" to "//" turns "a/b" into "a//b" once. `from` must not be empty.
std::string ReplaceAll(std::string text, const std::string& from, const std::string& to) {
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
    return text;
}

// Builds "WHERE" with its conditions joined by AND.
class Where {
  public:
    // The values must come in the order of the "?" marks in the condition, since parameters are
    // bound by position across the whole clause.
    void Add(const std::string& condition, std::vector<DbParam> values = {}) {
        sql_ += sql_.empty() ? "WHERE " : " AND ";
        sql_ += condition;
        for (auto& value : values)
            params_.push_back(std::move(value));
    }
    // Without an Add before it, text and values are both empty, which stands for no condition.
    DbWhere Done() { return {{sql_, params_}, std::nullopt}; }

  private:
    std::string sql_;
    std::vector<DbParam> params_;
};

DbWhere Refuse(const char* key, DbIntegerRange range = {0, 0}) {
    return {{}, DbWhereRefusal{key, range}};
}

// One typed value of a non-text column as a bound value with its SQL: an integer of the type's range,
// a real, or one date (the first of a range when `last` is false, else the last).
struct Operand {
    std::string sql;
    DbParam value;
};

// `badKey` is used only for a text that is no whole integer. An integer outside the type's range
// is refused with that range, and a bad real gives "ids_inputv" whatever the key. An empty result
// means that `refusal` has been set.
std::optional<Operand> NumberOperand(const std::string& text, DbColumnType type, const char* badKey,
                                     std::optional<DbWhereRefusal>& refusal) {
    if (IsIntegerDbType(type)) {
        const auto value = ParseWholeInteger(text);
        if (!value) {
            refusal = DbWhereRefusal{badKey, {0, 0}};
            return std::nullopt;
        }
        if (!CheckDbIntegerRange(type, *value)) {
            refusal = DbWhereRefusal{"ids_intminmax", *DbIntegerRangeOf(type)};
            return std::nullopt;
        }
        return Operand{"?", *value};
    }
    const auto value = ParseWholeReal(text);
    if (!value) {
        refusal = DbWhereRefusal{"ids_inputv", {0, 0}};
        return std::nullopt;
    }
    return Operand{"?", *value};
}

bool IsDateType(DbColumnType type) {
    return type == DbType::kTimestamp || type == DbType::kDate;
}

std::string DateSql(DbColumnType type, DbmsKind kind) {
    return type == DbType::kDate ? DbDateSql(kind) : DbTimestampSql(kind);
}

// "op value": exactly one comparison operator followed by one value of the column's type.
std::optional<std::pair<std::string, Operand>> Comparison(const std::string& typed, DbColumnType type,
                                                          DbmsKind kind, int dateFormat,
                                                          std::optional<DbWhereRefusal>& refusal) {
    const std::string text = Trim(typed);
    for (const char* op : kOperators) {
        if (text.rfind(op, 0) != 0) continue;
        const std::string rest = Trim(text.substr(std::string(op).size()));
        if (IsDateType(type)) {
            const auto values = BuildFindDateValues(rest, type, dateFormat);
            // A text that gives two dates or none has no single value to compare with; leaving the
            // loop leads to the general refusal at the end.
            if (values.size() != 1) break;
            return std::pair{std::string(op), Operand{DateSql(type, kind), values[0]}};
        }
        // One value is one word; a word that is no whole number of an integer column is told as such.
        if (rest.find_first_of(" \t") != std::string::npos) break;
        auto operand = NumberOperand(rest, type, "ids_integerinvalid", refusal);
        if (!operand) return std::nullopt;
        return std::pair{std::string(op), *operand};
    }
    refusal = DbWhereRefusal{"ids_inputv", {0, 0}};
    return std::nullopt;
}

// Gives one part more than there are separators, empty parts included: "5;" gives "5" and "",
// "1;2;3" gives three parts. The caller needs the empty ones to tell a pair from a stray
// separator.
std::vector<std::string> SplitPair(const std::string& text) {
    std::vector<std::string> parts(1);
    for (char c : text) {
        if (c == ';' || c == ',') {
            parts.emplace_back();
        } else {
            parts.back() += c;
        }
    }
    return parts;
}

}  // namespace

// The column's type and the signs in the text choose the find condition: LIKE for a text column, a
// comparison for '<' or '>', a range for ';' or ',', and otherwise equality or the range a date
// stands for. A refusal returns an empty clause, so the time condition added before it is dropped
// as well.
DbWhere BuildWhereClause(const std::vector<DbColumn>& columns, DbmsKind kind, const DbFind& find,
                         const std::string& timeFrom, const std::string& timeTo, int dateFormat) {
    Where where;
    if (!timeFrom.empty() && !timeTo.empty()) {
        const std::string stamp = DbTimestampSql(kind);
        where.Add("CTIME BETWEEN " + stamp + " AND " + stamp, {timeFrom, timeTo});
    }
    size_t index = columns.size();
    for (size_t i = 0; i < columns.size(); ++i) {
        if (columns[i].id == find.column) {
            index = i;
            break;
        }
    }
    // A missing column, an empty text or an id not in the list is no refusal: the time condition,
    // if there is one, stands alone.
    if (find.column.empty() || find.text.empty() || index == columns.size()) return where.Done();
    // A column name cannot be bound as a value, so it has to pass this check before it becomes
    // part of the statement text.
    if (!IsValidDbIdentifier(columns[index].id)) return Refuse("ids_inputv");
    const DbColumnType type = columns[index].type;
    const std::string name = DbColumnSqlName(columns, index, kind);
    const std::string& text = find.text;

    if (type == DbType::kText) {
        where.Add(name + " LIKE ?" + (find.likeEscape ? " ESCAPE '/'" : ""), {text});
        return where.Done();
    }
    const bool compare = text.find_first_of("<>") != std::string::npos;
    const bool pair = text.find_first_of(";,") != std::string::npos;
    std::optional<DbWhereRefusal> refusal;

    // Adds one condition, or returns false with `refusal` set. Two calls for ">=10" and "<20" are
    // joined by Where into a range with the two bounds bound in that order.
    const auto addComparison = [&](const std::string& typed) {
        const auto comparison = Comparison(typed, type, kind, dateFormat, refusal);
        if (comparison)
            where.Add(name + " " + comparison->first + " " + comparison->second.sql,
                      {comparison->second.value});
        return comparison.has_value();
    };

    if (!pair) {
        if (compare) {
            if (!addComparison(text)) return {{}, refusal};
            return where.Done();
        }
        if (IsDateType(type)) {
            const auto values = BuildFindDateValues(text, type, dateFormat);
            const std::string sql = DateSql(type, kind);
            if (values.size() == 1) {
                where.Add(name + " = " + sql, {values[0]});
            } else if (values.size() == 2) {
                where.Add(name + " BETWEEN " + sql + " AND " + sql, {values[0], values[1]});
            } else {
                return Refuse("ids_inputv");
            }
            return where.Done();
        }
        const auto operand = NumberOperand(Trim(text), type, "ids_inputv", refusal);
        if (!operand) return {{}, refusal};
        where.Add(name + " = " + operand->sql, {operand->value});
        return where.Done();
    }

    const std::vector<std::string> parts = SplitPair(text);
    if (parts.size() != 2 || Trim(parts[0]).empty() || Trim(parts[1]).empty()) {
        // Not two values: one comparison at most, or nothing the clause can take.
        if (!compare || !addComparison(text))
            return {{}, refusal ? refusal : DbWhereRefusal{"ids_inputv", {0, 0}}};
        return where.Done();
    }
    // One comparison sign anywhere makes both parts comparisons: ">10;<20" is taken, while
    // ">10;20" is refused because "20" has no operator.
    if (compare) {
        if (!addComparison(parts[0]) || !addComparison(parts[1])) return {{}, refusal};
        return where.Done();
    }
    if (IsDateType(type)) {
        const auto first = BuildFindDateValues(Trim(parts[0]), type, dateFormat);
        const auto last = BuildFindDateValues(Trim(parts[1]), type, dateFormat);
        // Each part may itself stand for a range of dates, so the condition runs from the first
        // value of the first part to the last value of the second.
        if (first.empty() || last.empty()) return Refuse("ids_inputv");
        const std::string sql = DateSql(type, kind);
        where.Add(name + " BETWEEN " + sql + " AND " + sql, {first.front(), last.back()});
        return where.Done();
    }
    const char* badKey = IsIntegerDbType(type) ? "ids_integerinvalid" : "ids_inputv";
    auto a = NumberOperand(Trim(parts[0]), type, badKey, refusal);
    if (!a) return {{}, refusal};
    auto b = NumberOperand(Trim(parts[1]), type, badKey, refusal);
    if (!b) return {{}, refusal};
    const auto number = [](const DbParam& value) {
        if (const auto* integer = std::get_if<int64_t>(&value)) return double(*integer);
        return std::get<double>(value);
    };
    // Two equal integers such as "5;5" need one condition only.
    if (IsIntegerDbType(type) && std::get<int64_t>(a->value) == std::get<int64_t>(b->value)) {
        where.Add(name + " = ?", {a->value});
        return where.Done();
    }
    // The bounds may be typed in either order: "20;10" is swapped here and gives >= 10 and <= 20.
    if (number(b->value) < number(a->value)) std::swap(a, b);
    where.Add(name + " >= ?", {a->value});
    where.Add(name + " <= ?", {b->value});
    return where.Done();
}

DbFind PrepareFindText(const std::string& column, const std::string& typed, bool textColumn,
                       bool sqlLikeMode) {
    DbFind find{column, Trim(typed), false};
    if (!textColumn || sqlLikeMode) return find;
    // Without one of these characters no ESCAPE is added, so a slash in the text then stays a
    // plain character and must not be doubled.
    if (find.text.find_first_of("%_[") != std::string::npos) {
        // The slash has to go first, or the slashes put in by the next steps would be doubled too.
        // "a/b_c" becomes "a//b_c" and then "a//b/_c". The '*' is turned into '%' only after this
        // block, so that it stays a wildcard.
        find.text = ReplaceAll(find.text, "/", "//");
        find.text = ReplaceAll(find.text, "%", "/%");
        find.text = ReplaceAll(find.text, "_", "/_");
        find.text = ReplaceAll(find.text, "[", "/[");
        find.likeEscape = true;
    }
    // The value is bound, so an apostrophe needs no doubling.
    find.text = ReplaceAll(find.text, "*", "%");
    return find;
}
