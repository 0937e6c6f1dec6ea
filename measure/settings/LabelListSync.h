// LabelListSync.h - keeps the per-user label lists in step with the Lua measurement definitions.
#pragma once

// Makes sure the object label defaults hold one entry per object family with that family's
// measurement types (the list is created when absent).
void EnsureTypeLabelDefaults();
// Each family's label items: those naming a definition for one of its types are kept in order, the
// others removed; every definition for one of its types that has no item yet is appended, enabled.
void SyncTypeLabelItems();
// Each compound type's label items: its own name and the definitions that fill a column are kept,
// the name item and missing definitions of that type appended, enabled. A list left without
// compound types is dropped.
void SyncCompoundLabelItems();
