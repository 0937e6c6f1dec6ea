// TabFreeNotebook.h - a notebook that hides its tabs before it removes its pages on the way out.
#pragma once

#include <wx/notebook.h>

// The toolkit's accessible object of a removed page looks the page's tab up once more after the page has
// left the notebook, which logs a critical warning for every page while an accessibility client listens;
// without tabs shown it looks nothing up. The notebook is going away, so nothing visible changes.
class TabFreeNotebook : public wxNotebook {
  public:
    using wxNotebook::wxNotebook;
    ~TabFreeNotebook() override;
};
