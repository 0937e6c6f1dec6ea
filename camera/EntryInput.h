// EntryInput.h - reading numbers typed into the pane's entry fields.
#pragma once

// Numbers typed by the user: trailing white space is removed, any character after the number makes
// the entry invalid, a sign is not part of a number, and an empty entry is told apart so callers can
// read it as 0. Values keep their full width, so callers range-check before narrowing.

#include <cstdint>
#include <string>

enum class EntryVerdict { Empty, Number, Invalid };

// An unsigned integer in `base`; values beyond 64 bits read as UINT64_MAX (out of every range).
EntryVerdict ParseUnsignedEntry(const std::string& text, uint64_t* value, int base = 10);
// A decimal number with "." as the point whatever the locale; only finite values are numbers.
EntryVerdict ParseDecimalEntry(const std::string& text, double* value);
