// ScopeViewSerCommands.cpp - stepping through, seeking in and deleting frames of a SER sequence view.
#include <wx/slider.h>

#include "commands/CommandNames.h"
#include "files/FileTexts.h"
#include "view/ScopeView.h"

namespace {}  // namespace

bool CScopeView::LoadFile(const std::string& path) {
    if (!m_document.LoadFile(path)) return false;
    if (const SerFile* ser = m_document.Ser()) {
        if (m_frame) m_frame->ShowFrameSlider(ser->FrameCount());
        AnnounceSerPosition();
    }
    return true;
}

void CScopeView::AnnounceSerPosition() {
    const SerFile* ser = m_document.Ser();
    if (!ser || !m_frame) return;
    m_frame->SetFrameSliderPosition(ser->CurrentIndex() + 1);
    m_frame->OnSerFramePosition(ser->CurrentIndex(), ser->FrameCount());
}

void CScopeView::StepSerFrame(int32_t selector) {
    if (!m_document.Ser()) return;
    // The image shown stays when the frame cannot be read; the position follows the index anyway.
    m_document.ShowSerFrame(selector);
    AnnounceSerPosition();
}

void CScopeView::DeleteSerFrameAsked() {
    const SerFile* ser = m_document.Ser();
    if (!ser || ser->FrameCount() < 2) return;
    FileUi& ui = m_document.Context().ui;
    if (!ui.AskYesNo(FileText("ids_pddeletesure"))) return;
    const int32_t before = ser->FrameCount();
    m_document.DeleteSerFrame();
    if (ser->FrameCount() == before) {
        ui.ShowWarning(FileText("ids_serdeletefail") + "\n" + m_document.Path());
        return;
    }
    if (m_frame) m_frame->ShowFrameSlider(ser->FrameCount());
    AnnounceSerPosition();
}

void CScopeView::BindSerCommands() {
    Bind(
        wxEVT_MENU, [this](wxCommandEvent&) { StepSerFrame(kSerNextFrame); }, kCmdSerNextFrame);
    Bind(
        wxEVT_MENU, [this](wxCommandEvent&) { StepSerFrame(kSerPreviousFrame); }, kCmdSerPreviousFrame);
    m_updateUi.Add(
        [this](wxUpdateUIEvent& e) {
            const SerFile* ser = m_document.Ser();
            e.Enable(ser && ser->CurrentIndex() + 1 < ser->FrameCount());
        },
        kCmdSerNextFrame);
    m_updateUi.Add(
        [this](wxUpdateUIEvent& e) {
            const SerFile* ser = m_document.Ser();
            e.Enable(ser && ser->CurrentIndex() > 0);
        },
        kCmdSerPreviousFrame);
    // Delete of a SER view removes the frame from the file; in other views it falls through to the
    // measurement objects' Delete, bound earlier and so asked after this one.
    Bind(
        wxEVT_MENU,
        [this](wxCommandEvent& e) {
            if (m_kind != SerVideo) return e.Skip();
            DeleteSerFrameAsked();
        },
        kCmdDelete);
    m_updateUi.Add(
        [this](wxUpdateUIEvent& e) {
            if (m_kind != SerVideo) return e.Skip();
            const SerFile* ser = m_document.Ser();
            e.Enable(ser && ser->FrameCount() >= 2);
        },
        kCmdDelete);
    // The Delete key of a SER view, which has no measurement objects to delete.
    Bind(wxEVT_KEY_DOWN, [this](wxKeyEvent& e) {
        if (m_kind != SerVideo || e.GetKeyCode() != WXK_DELETE || e.HasAnyModifiers()) return e.Skip();
        DeleteSerFrameAsked();
    });
    // The frame slider of the SER frame shows frame numbers from 1: position p is frame p - 1.
    Bind(wxEVT_SLIDER, [this](wxCommandEvent& e) {
        if (m_kind != SerVideo || !m_document.Ser()) return e.Skip();
        m_document.ShowSerFrame(-e.GetInt());
        if (const SerFile* ser = m_document.Ser(); ser && m_frame)
            m_frame->OnSerFramePosition(ser->CurrentIndex(), ser->FrameCount());
    });
}
