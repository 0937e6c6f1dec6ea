// SerDlg.h - the SER options: byte order and zero padding of recorded SER files.
#pragma once

#include <wx/dialog.h>

class wxChoice;

// Byte order (0 little-endian, 1 big-endian) and zero padding (0 high-order, 1 low-order bits) of
// the SER files the capture engine records, kept as "SerByteOrder" and "SerStretch" under its key.
class CSerDlg : public wxDialog {
  public:
    static constexpr int kByteOrderList = 1143;
    static constexpr int kPaddingList = 1046;
    static constexpr int kDefaultsButton = 1019;

    explicit CSerDlg(wxWindow* parent);

  private:
    void OnDefaults(wxCommandEvent& event);
    void OnOK(wxCommandEvent& event);

    wxChoice* byteOrder_ = nullptr;
    wxChoice* padding_ = nullptr;
};
