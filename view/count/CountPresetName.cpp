// CountPresetName.cpp - the name dialog of the count presets and the view's stored preset values.
#include <wx/msgdlg.h>

#include <algorithm>

#include "platform/lingo/Lingo.h"
#include "platform/registry/Utf16Text.h"
#include "view/NameDlg.h"
#include "view/ScopeView.h"
#include "view/ViewEnvironment.h"

namespace {

// A stored preset name holds at most 63 characters and its terminator.
constexpr int kPresetNameCapacity = 64;

// The name of a count preset: cut to 63 characters; the name it had passes unchanged, any other name
// of the list is refused with a message and the dialog stays open.
class CCountPresetNameDlg : public CNameDlg {
  public:
    CCountPresetNameDlg(wxWindow* parent, const std::u16string& initial,
                        const std::vector<std::u16string>& names)
        : CNameDlg(parent, wxString::FromUTF8(registry::Utf16ToUtf8(initial)), kPresetNameCapacity, true),
          initial_(initial),
          names_(names) {}

    std::u16string PresetName() const { return registry::Utf8ToUtf16(Name().utf8_string()); }

  protected:
    bool AcceptName() override {
        std::u16string name = registry::Utf8ToUtf16(Name().utf8_string());
        if (name.size() > size_t(Capacity() - 1)) name.resize(size_t(Capacity() - 1));
        SetAcceptedName(wxString::FromUTF8(registry::Utf16ToUtf8(name)));
        if (!initial_.empty() && name == initial_) return true;
        if (std::find(names_.begin(), names_.end(), name) != names_.end()) {
            wxMessageBox(wxString::FromUTF8(lingo_string_utf8("ids_errsamename")), GetTitle(),
                         wxOK | wxICON_INFORMATION, this);
            return false;
        }
        return true;
    }

  private:
    std::u16string initial_;
    std::vector<std::u16string> names_;
};

}  // namespace

std::optional<std::vector<uint8_t>> CScopeView::ReadCountProfileBytes(const std::string& section,
                                                                      const std::string& name) const {
    ViewProfile* profile = GetViewEnvironment().profile;
    return profile ? profile->ReadBinary(section, name) : std::nullopt;
}

void CScopeView::WriteCountProfileBytes(const std::string& section, const std::string& name,
                                        std::vector<uint8_t> value) {
    if (ViewProfile* profile = GetViewEnvironment().profile)
        profile->WriteBinary(section, name, std::move(value));
}

std::optional<std::u16string> CScopeView::AskCountPresetName(wxWindow* parent, const std::u16string& initial,
                                                             const std::vector<std::u16string>& names) {
    CCountPresetNameDlg dialog(parent, initial, names);
    SetToolWindowsClosable(false);
    const int answer = dialog.ShowModal();
    SetToolWindowsClosable(true);
    if (answer != wxID_OK) return std::nullopt;
    return dialog.PresetName();
}
