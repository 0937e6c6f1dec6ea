// ScopeViewLayerOrder.cpp - the Layer menu's drawing-order commands (Top, Bottom, Move up, Move down)
// and Combine and Uncombine of the selected objects.
#include <algorithm>

#include "commands/CommandNames.h"
#include "measure/layers/Layer.h"
#include "measure/layers/MobjSelection.h"
#include "view/ScopeView.h"
#include "view/ViewEnvironment.h"

namespace {

size_t SelectedCount(LayerSet& set) {
    MobjSelection* selection = set.Selection();
    return selection ? selection->selected.size() : 0;
}

// More than one object chosen, none of them already in a group of the layer.
bool CanCombine(LayerSet& set) {
    CLayer* layer = set.CurrentLayer();
    if (!layer || SelectedCount(set) < 2) return false;
    const std::vector<Mobj*>& chosen = set.Selection()->selected;
    return std::none_of(chosen.begin(), chosen.end(), [layer](Mobj* o) { return layer->FindGroupOf(o); });
}

}  // namespace

void CScopeView::BindLayerOrderCommands() {
    const bool astronomy = GetViewEnvironment().astronomy;
    const std::pair<int, void (CLayer::*)()> kOrderCommands[] = {
        {kCmdLayerTop, &CLayer::BringSelectionToTop},
        {kCmdLayerBottom, &CLayer::SendSelectionToBottom},
        {kCmdLayerMoveUp, &CLayer::MoveSelectionUp},
        {kCmdLayerMoveDown, &CLayer::MoveSelectionDown},
    };
    for (const auto& [id, move] : kOrderCommands) {
        Bind(
            wxEVT_MENU,
            [this, move = move](wxCommandEvent&) {
                if (CLayer* layer = m_layers.CurrentLayer(); layer && m_layers.CanReorderSelection()) {
                    (layer->*move)();
                    OnLayersModified();
                    Refresh(false);
                }
            },
            id);
        m_updateUi.Add(
            [this, astronomy](wxUpdateUIEvent& e) {
                e.Enable(!astronomy && m_layers.CurrentLayer() && m_layers.CanReorderSelection());
            },
            id);
    }
    // A group is kept in the image's measurement file, so making or dissolving one is a change to save.
    for (const bool combine : {true, false})
        Bind(
            wxEVT_MENU,
            [this, combine](wxCommandEvent&) {
                CLayer* layer = m_layers.CurrentLayer();
                if (!layer || SelectedCount(m_layers) < 2) return;
                if (combine ? !CanCombine(m_layers) : !layer->CanUncombineSelection()) return;
                layer->CombineSelection(combine);
                OnLayersModified();
                Refresh(false);
            },
            combine ? kCmdCombine : kCmdUncombine);
    m_updateUi.Add([this](wxUpdateUIEvent& e) { e.Enable(CanCombine(m_layers)); }, kCmdCombine);
    m_updateUi.Add(
        [this](wxUpdateUIEvent& e) {
            CLayer* layer = m_layers.CurrentLayer();
            e.Enable(layer && layer->CanUncombineSelection());
        },
        kCmdUncombine);
}
