// ScopeViewList.h - the list of every still view, kept in order of construction.
#pragma once

#include <vector>

class CScopeView;

// Every still view while it exists, in order of construction, without duplicates.
std::vector<CScopeView*>& ScopeViewList();
void RegisterScopeView(CScopeView* view);
void UnregisterScopeView(CScopeView* view);
