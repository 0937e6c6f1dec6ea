// LabelCheckEditor.h - the property grid's editor of a label item: a check-box combo of its options.
#pragma once

class wxPGEditor;

// The editor a label item (CPropLabel) edits its ticks with: the dropped list shows every option with
// a check box; a click toggles one and the item takes the new ticks at once.
wxPGEditor* LabelCheckComboEditor();
