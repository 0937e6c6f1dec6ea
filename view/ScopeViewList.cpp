// ScopeViewList.cpp - the list of every still view, kept in order of construction.
#include "view/ScopeViewList.h"

#include <algorithm>

std::vector<CScopeView*>& ScopeViewList() {
    static std::vector<CScopeView*> views;
    return views;
}

void RegisterScopeView(CScopeView* view) {
    auto& views = ScopeViewList();
    if (std::find(views.begin(), views.end(), view) == views.end()) views.push_back(view);
}

void UnregisterScopeView(CScopeView* view) {
    auto& views = ScopeViewList();
    views.erase(std::remove(views.begin(), views.end(), view), views.end());
}
