// ScopeView.h - the image view of every child frame: image, display cache, zoom, scroll and overlays.
#pragma once

#include <wx/cursor.h>
#include <wx/dc.h>
#include <wx/geometry.h>
#include <wx/graphics.h>
#include <wx/pen.h>
#include <wx/scrolwin.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "controls/UpdateUiTable.h"
#include "count/CountViewHost.h"
#include "count/ManualCountHost.h"
#include "files/ImageDocument.h"
#include "files/ImageFileInfo.h"
#include "imaging/ops/ImageDialogHost.h"
#include "imaging/ops/ProfileSampling.h"
#include "measure/layers/LayerSet.h"
#include "platform/picfile/DibLayout.h"
#include "records/reports/ReportRequest.h"
#include "view/DisplayCache.h"
#include "view/LayerSetStore.h"
#include "view/UndoHistory.h"
#include "view/ViewFrameHost.h"
#include "view/ViewTypes.h"
#include "view/geometry/ScrollTracker.h"
#include "view/geometry/SourceAlign.h"
#include "view/geometry/ZoomScrollModel.h"

class CalibrationHost;
struct CalibrationPosition;
class CCalibrateDlg;
class CCountAutoDlg;
class CCountManualDlg;
class CExportOptionsDlg;

// The image view of every child frame: it owns the still image and its display cache, keeps the zoom
// and scroll state and paints the picture with its overlays. Live kinds stand for the video that the
// capture engine draws; their picture does not pass through this class. Its document opens and saves
// the image, reaching the image only through the view.
class CScopeView : public wxScrolledCanvas,
                   public IScroll,
                   public DocumentHost,
                   public CountViewHost,
                   public ManualCountHost {
  public:
    CScopeView(ViewFrameHost* frame, ViewKind kind);
    ~CScopeView() override;

    // The window: no border, no background erase of its own (the paint covers everything).
    bool Create(wxWindow* parent);
    void OnInitialUpdate();

    ViewKind Kind() const { return m_kind; }
    bool IsLive() const { return IsLiveKind(m_kind); }
    // A number no other view of this process has; a dragged live view is named by it.
    uint64_t ViewId() const { return m_viewId; }
    // The state word with the document's modified marks.
    uint32_t Flags() const;
    GridMode GetGridMode() const { return m_gridMode; }
    const std::vector<GridLineRecord>& GridLines() const { return m_gridLines; }
    int TftCompress() const { return m_tftCompress; }
    uint8_t* Image() const override { return m_image.get(); }
    const DisplayCache& GetDisplayCache() const { return m_displayCache; }
    LayerSet& Layers() { return m_layers; }
    // Bytes of layer data an image writer stores with the image: the whole layer set once it has a
    // layer or a calibration, else 0.
    uint32_t GetLayerDataSize() const;
    ZoomRatio Zoom() const { return m_model.Zoom(); }
    ViewPoint ScrollPosition() const;
    const std::string& SourcePath() const { return m_document.Path(); }
    void SetSourcePath(const std::string& path) { m_document.SetPath(path); }
    ImageFileInfo& ImageInfo() { return m_document.Info(); }
    ImageDocument& Document() { return m_document; }
    void SetReticle(int reticle) { m_reticle = reticle; }
    void SetOverlayCentre(ViewPoint centre) { m_overlayCentre = centre; }
    void SetTool(ViewTool tool) { m_tool = tool; }
    ViewTool Tool() const { return m_tool; }
    // A still view with an image; live views have one while their frame streams.
    bool HasSource() const { return !IsLive() && HasImage(); }
    bool HasImageSelection() const { return m_flags & kFlagSelectionShown; }
    const SelectionRect& ImageSelection() const { return m_selRect; }

    // The view takes the image; the caller lays it out with UpdateImageLayout.
    void SetImage(DibBuffer image);
    void FreeImage();
    bool IsDeepRgbImage() const;

    // The image selection (image pixels) and the rubber band (view coordinates) while they are shown.
    void ShowImageSelection(const SelectionRect& selection);
    void ShowRubberBand(ViewPoint from, ViewPoint to);
    void HideSelection();

    virtual bool CanProcessImage() const;
    virtual bool HasImage() const { return m_image != nullptr && !m_liveResult; }
    // While a live tool grows its result in the view (live stitching), the view shows it but holds no
    // image to process, save or pick as a source.
    void SetLiveResult(bool growing) { m_liveResult = growing; }
    // Drawn over everything else at the end of each paint, in client pixels; empty draws nothing.
    void SetTopDrawing(std::function<void(wxDC&)> draw) { m_topDrawing = std::move(draw); }

    // A report can be made now: a live view's picture can be grabbed, or a still view holds an image.
    bool CanReport() const;
    // The image with its measurement layers drawn in, for reports: a still view's image, or a live
    // view's picture of the moment. The label font of `options` when given; otherwise the stored
    // export options, asked first when "ShowDlg" is on and a layer holds an object. Null when the
    // user cancels or there is no image to be had.
    DibBuffer RenderForExport(const CExportOptionsDlg* options);
    // Appends the view's report table: the included sheet columns of the rows of all its layers, in
    // layer order, and whether it is calibrated.
    void CollectMeasurements(std::vector<ReportTable>& tables);
    // The profile window's line: exactly one selected object, a straight line or a chain of points
    // (the first selected becomes the focused one).
    bool HasProfileObject();
    // Appends the colours along that line to `sink`: the samples' full scale, 0 without samples, -1
    // without a profile object. `outSlot` goes to the capture engine for live views.
    int32_t GetProfileSamples(std::vector<ProfileSample>& sink, void** outSlot);
    // Hands the image's histogram to a shown histogram pane, or a live driver camera to follow; a
    // hidden pane (or no request) is emptied or let go of the camera.
    // Called on activation: the histogram pane and the profile window follow this view.
    void OnActivateView();
    // The view becomes the one whose image changes reach the histogram pane.
    void UpdateHistogramPane(bool refresh);
    // After the image changed: the pane follows when this is the view it shows.
    void RefreshHistogramPane();
    virtual bool ShouldDrawImage() const { return true; }
    virtual void OnZoomChanged() {}
    virtual void OnScrollPositionChanged(bool force);
    // A derived view's result area and its corner code (2 bottom-right, 3 top-left, 4 top-right,
    // other non-zero bottom-left); 0 and an empty rectangle when there is none.
    virtual int GetResultRect(ViewRect* out) const;
    virtual bool NeedsOverlayComposite() const;
    virtual void DrawCustomGdi(wxDC& dc, const ViewRect& visible) {}
    virtual bool IsResultMode() const { return false; }

    ViewRect GetImageDisplayRect() const;
    bool IsPointInImage(ViewPoint client) const;
    bool IsPointNearImage(ViewPoint client) const;
    ViewRect GetSelectionClientRect() const;

    void SetZoom(ZoomRatio ratio);
    void ZoomToFit(int mode);
    void SetZoomPercent(int percent);
    // The zoom the zoom commands step from: the live video's, or the image's; none when neither is shown.
    std::optional<ZoomRatio> CommandZoom() const;
    void ScrollBy(ViewSize delta) override;
    void UpdateScrollSteps();
    int PageStep(int orient) const { return orient == wxHORIZONTAL ? m_pageStep.cx : m_pageStep.cy; }
    int LineStep(int orient) const { return orient == wxHORIZONTAL ? m_lineStep.cx : m_lineStep.cy; }

    // Bit 0: image size or zoom changed; bit 1: calibration changed. 255 lays out everything.
    void UpdateImageLayout(unsigned flags);
    void OnImageModified(bool redraw);
    void InvalidateDisplayCache();
    void OnLayersModified();
    void UpdateFrameTitle();

    // Opens a file or URL into the view (the view's open message); on failure the user has been
    // told and the frame closes.
    bool LoadFile(const std::string& path);
    // File Save and File Save As of still views; live views save through their frame's grab.
    bool FileSave();
    bool FileSaveAs();
    // The still image saved where it belongs: its stored file of the image database, else its file.
    bool SaveDocument();
    bool CanFileSave() const;
    bool CanFileSaveAs() const;

    // DocumentHost
    void TakeImage(DibBuffer image) override;
    void SetTitle(const std::string& title) override;
    std::pair<int, int> FitZoom(int width, int height) override;
    void ImageChanged(int zoomNumerator, int zoomDenominator) override;
    void StartUndoHistory(const std::string& path, const uint8_t* image, int titleId) override;
    void AddToRecentFiles(const std::string& path) override;
    void CloseFrame() override;
    bool RunSaveAsDialog(const uint8_t* image, std::string& path, ImageFileInfo& info) override;

    // Mouse actions, points in client pixels, flags the tools' key-state bits.
    void OnLButtonDown(uint32_t flags, ViewPoint point);
    void OnLButtonUp(uint32_t flags, ViewPoint point);
    void OnMouseMove(uint32_t flags, ViewPoint point);
    void OnRButtonDown(uint32_t flags, ViewPoint point);
    void OnRButtonUp(uint32_t flags, ViewPoint point);
    void OnMButtonDown(uint32_t flags);
    // True when the wheel zoomed (Ctrl held, or the wheel zooms without it).
    bool OnMouseWheel(uint32_t flags, int delta);
    // Ends the current mouse action; without `apply` nothing of it takes effect.
    void EndMouseAction(uint32_t flags, ViewPoint point, bool apply);
    // The frame lost the mouse or was deactivated: half-built objects go and the action ends.
    void CancelMouseAction();

    // Commands of the tools, zoom, edit and the image.
    void SelectMeasurementType(int type);
    void OnToolTrack();
    void OnToolImageSelect();
    void OnToolPipette();
    void ZoomIn();
    void ZoomOut();
    // Full screen: the zoom and scroll position kept on entering are given back on leaving.
    void KeepZoomAndScroll();
    // False when nothing was kept.
    bool RestoreKeptZoomAndScroll();
    void DropImageSelection();
    // Keeps the image selection inside a picture of a new size; a selection left empty is dropped.
    void ClampImageSelection(ViewSize picture);
    // A copy of the image or of its selected part; null without an image.
    DibBuffer CopySelectedImage() const;

    // The still views whose images have this view's image size, in list order; Compare offers them.
    std::vector<CScopeView*> CompareCandidates() const;
    bool CanCompare() const;
    void OnCompare();

    // Commands on the file behind the image.
    bool CanCopyFullPath() const;
    bool CanBrowseContainingFolder() const;
    bool CanShowFileProperties() const;
    bool CanRenameImage() const;
    void CopyFullPath();
    void OpenContainingFolder();
    // Asks for a new name of an image without a file.
    void RenameImage();

    // Undo: makes the view show a step; false when the step's image cannot be copied.
    bool RestoreUndoState(const UndoEntry& step);
    bool ApplyUndoSnapshot(const uint8_t* image);
    DibBuffer TakeUndoSnapshot() const;
    // Stores the image in its history's first step before the image changes, then records the change.
    void BeforeImageChange();
    void PushImageStep(const std::string& title);

    // Image commands.
    // Stores the calibration (pixels per metre) for the layers and rulers and marks the image changed.
    void SetResolution(double pixelsPerMetre);
    void OnResolution();
    void OnDpi();
    bool CanWhiteBalance() const;
    void OnWhiteBalance();
    // The position of the image's top-left pixel in the image as it was opened (moved by crops).
    int32_t ImageOriginX() const { return m_imageOriginX; }
    int32_t ImageOriginY() const { return m_imageOriginY; }
    // Crop of a still view to its selection; false when nothing was cropped.
    bool CropToSelection();
    // The close question; false when the user cancelled or the save failed.
    bool QuerySave();

    // The pipette's readout of the pixel under a client point (or under the cursor): the text is empty
    // for deep grey images; false when the tool is not the pipette, the point lies outside the picture
    // or the pixel names no colour.
    bool FormatPixelInfoAt(ViewPoint client, std::string& text, ViewPoint& imagePoint) const;
    bool FormatPixelInfo(std::string& text, ViewPoint& imagePoint) const;
    // The readout of a live view: the pixel of the latest frame under a client point.
    bool FormatLivePixelInfoAt(ViewPoint client, std::string& text, ViewPoint& imagePoint) const;
    // The readout next to the cursor, in the scrolled coordinates of the picture.
    void DrawPixelReadoutGdi(wxDC& dc);
    // The measurement objects over the live picture, in client coordinates.
    void DrawLiveLayersGdi(wxDC& dc);
    // Whether the measurement tools work here: on a still picture, or on live video while it shows.
    bool CanMeasure() const;
    // The guide lines across the client area while a measurement tool follows the mouse.
    void DrawGuideLinesGdi(wxDC& dc);
    bool GuideLinesShown() const { return m_guideShown; }
    bool IsDragOutArmed() const { return m_dragOut; }

    // The graphics-context path, chosen when the view was made; false when no context could be
    // made on `target` (the caller then paints with the DC).
    bool DrawsWithGraphicsContext() const { return m_gcEnabled; }
    bool DrawGraphics(wxDC& target);

    // Painting. `dc` is prepared for the scroll position (PrepareDC).
    void OnDraw(wxDC& dc) override;
    void DrawDirectGdi(wxDC& dc);
    void DrawCompositeGdi(wxDC& dc);
    VisibleSource GetVisibleSourceRect(const ViewRect& display, const ViewRect& client) const;
    // The margins around the picture; the picture area itself is never erased.
    void EraseBackgroundBands(wxDC& dc);
    void DrawSelectionGdi(wxDC& dc);
    // The manual grid's lines and the line being dragged out of a ruler, in the grid pen.
    void DrawManualGridGdi(wxDC& dc);

    // Manual grid lines as the rulers see them: screen positions of the lines of one orientation
    // inside the picture, and the record of the i-th of them (-1 none; a negative i as is).
    std::vector<int> GetVertGridLinesScreenX() const;
    std::vector<int> GetHorzGridLinesScreenY() const;
    int GridLineIndexToRecord(int index, bool vertical) const;
    // A line dragged from a ruler, screen coordinates along the line's axis: a new line (record -1)
    // released inside the picture is added, an existing one released outside is removed.
    void BeginGridLineDrag(int screenPos, bool vertical);
    void MoveGridLineDrag(int newScreenPos, int oldScreenPos, bool vertical);
    void EndGridLineDrag(int screenPos, int record, bool vertical);
    void SaveManualGridLines();
    bool IsGridLineDragActive() const { return m_gridDrag; }

    // The live picture the frame draws: displayed video size, where it lies in the client area and its
    // zoom. An empty display means no video.
    void SetLivePicture(ViewSize picture, ViewRect display, ZoomRatio zoom);
    // Calibrate...: the modeless dialog over a line whose ends the user drags (ScopeViewCalibration.cpp).
    // `position`: a nosepiece objective to calibrate; null adds a magnification entry.
    void OpenCalibrateDialog(const CalibrationPosition* position = nullptr);
    CCalibrateDlg* CalibrateDialog() const { return m_calibDlg; }
    // Closes the calibration dialog as Cancel would when `owner` opened it.
    void CloseCalibrationFor(const void* owner);
    const double* CalibrationLine() const { return m_calibLine; }
    // A horizontal line over 10 % to 90 % of the visible width, at the middle of the visible height.
    void PlaceDefaultCalibrationLine();
    void DrawCalibrationGdi(wxDC& dc);

    // Grey calibration of a still image (ScopeViewGreyCalibration.cpp): command kCmdGreyCalibration shows an
    // area whose grey mean (and by Settings\GreyCalibration its sum and deviation) is measured on the image.
    bool GreyCalibrationShown() const { return m_greyCalibration; }
    // The area in image pixels (left, top, right, bottom), the middle third after every new image size.
    const SelectionRect& GreyArea() const { return m_greyArea; }
    // The caption; false when the view has no image of a measurable bit count or the area lies outside.
    bool FormatGrayCalibration(wxString& text) const;
    void DrawGreyCalibrationGdi(wxDC& dc);
    // One drag step of the grey-calibration area; `client` in client pixels.
    void DragGrayCalibrationArea(ViewPoint client);

    // Grids menu (ScopeViewGridCommands.cpp): the mode ("Grid" of section "Ruler"), a division,
    // the automatic and divided grids drawn over the picture and burnt into the image.
    void SetGridMode(GridMode mode);
    void DivideGrid();
    bool CanMergeGrid() const;
    bool MergeGridIntoImage();
    // The manual lines or division burnt into `image`, their places scaled by `scaleX` across and `scaleY`
    // down for an image of another size than the view's; false when nothing was burnt.
    bool BurnManualGridLines(uint8_t* image, double scaleX = 1, double scaleY = 1) const;
    void DrawGridOverlayGdi(wxDC& dc);
    // Automatic grid lines along an axis of `extent` screen pixels, offsets from the picture's edge.
    std::vector<int> AutoGridScreenOffsets(int extent) const;
    // Grid presets (ScopeViewGridPresets.cpp): Save... asks for a name and keeps the view's lines
    // as a new preset; applying preset `index` gives the view its lines and mode.
    bool CanSaveGridPreset() const;
    void SaveGridPreset();
    void ApplyGridPreset(size_t index);

    // Automatic counting (ScopeViewCount.cpp). The run opens on the first count and records the state
    // before it as an undo step; it ends with any change of the pixels or layout, closing the dialog.
    bool CanCount() const;
    void OnCountAuto();
    CCountAutoDlg* CountAutoDialog() const { return m_segToolWnd; }
    void EndSegmentation();
    // Draws the objects' labels into the image over the overlay.
    void DrawSegmentLabels();
    const std::vector<int32_t>& SelectedSegments() const { return m_segSelection; }
    // The count result pane shows this view (still views) or nothing (live views).
    void ActivateCountResults();
    void DetachCountResults();
    // The length unit changed: labels drawn again and the results in the new unit.
    void CountUnitChanged();

    // CountViewHost
    wxWindow* CountWindow() override { return this; }
    std::vector<CountAutoCategory>& CountCategories() override { return m_countCategories; }
    uint8_t* CountImage() override { return m_image.get(); }
    PwxSegm CountRun() const override { return m_segRun; }
    void StartSegmentation() override;
    void RefreshSegmentation(bool clearSelection) override;
    NewCategoryDefaults NewCategory() const override;
    void CountDialogGone() override;

    // Manual counting (ManualCountHost), on a still image or the live video.
    bool CanCountManually() const;
    void OnCountManual();
    // The marks over the picture: a live frame paints them over its video.
    void DrawManualMarksGdi(wxDC& dc);
    CCountManualDlg* CountManualDialog() const { return m_manualDlg; }
    wxWindow* ManualCountWindow() override { return this; }
    std::vector<CountManualCategory>& ManualCategories() override { return m_manualCategories; }
    void ManualMarksChanged() override;
    void ManualDialogGone() override { m_manualDlg = nullptr; }
    void ManualModalStep(bool ended) override { m_toolWindowsClosable = ended; }
    std::optional<int64_t> ReadManualProfile(const std::string& name) const override;
    void WriteManualProfile(const std::string& name, int64_t value) override;
    void ManualCountToClipboard(const std::string& text) override;
    void ManualCountToWorkbook(const std::vector<CountManualCategory>& categories) override;
    void ManualCountToImage() override;
    CountViewHost* ManualPresetHost() override { return this; }
    void SetToolWindowsClosable(bool closable) override { m_toolWindowsClosable = closable; }
    bool ToolWindowsClosable() const { return m_toolWindowsClosable; }
    std::optional<int64_t> ReadCountProfile(const std::string& section,
                                            const std::string& name) const override;
    void WriteCountProfile(const std::string& section, const std::string& name, int64_t value) override;
    void SetPickMode(bool on) override { m_pickMode = on; }
    void SetPickAveraging(int half) override { m_pickAveraging = half; }
    bool PickMode() const { return m_pickMode; }
    void RunSegmentation(const SegmentParams& params, const SegmClassFilter& filter) override;
    // The channel values under a client point for the open colour-cube page; -1 each without one.
    std::array<int32_t, 3> SegmentAtPoint(ViewPoint client);
    double CountUnitsPerPixel() const override;
    std::u16string CountPixelUnitName() const override;
    int CountDecimals() const override;
    int CountScene() const override;
    void ShowSelectedSegments(const std::vector<int32_t>& ids) override;
    void ExportCountCsv(const CountExportTable& table) override;
    void ExportCountExcel(const CountExportTable& table) override;
    bool CountRegionOn() const override { return m_countRegion; }
    void ToggleCountRegion() override;
    // Object split (ScopeViewCountSplit.cpp); a change of tool or the end of the run switches it off.
    bool ObjectSplitOn() const override { return m_splitMode; }
    bool CanSplitObjects() const override { return m_image && m_segRun; }
    void ToggleObjectSplit() override;
    void EndObjectSplit();
    void ApplyCountSettings() override;
    // Hands the counting region to the open run: the rectangle selection while the region is on,
    // else the whole image (ScopeViewCountRegion.cpp).
    void ApplySegmentationRoi();
    std::optional<std::vector<uint8_t>> ReadCountProfileBytes(const std::string& section,
                                                              const std::string& name) const override;
    void WriteCountProfileBytes(const std::string& section, const std::string& name,
                                std::vector<uint8_t> value) override;
    std::optional<std::u16string> AskCountPresetName(wxWindow* parent, const std::u16string& initial,
                                                     const std::vector<std::u16string>& names) override;

  private:
    friend class ViewCalibrationHost;
    void BindCountCommands();
    // The identifier of the next step of a counting run, process-wide.
    static int32_t NextSegmentationStep();
    // The split stroke: a press in split mode starts it (true when taken), moves with the mouse held
    // draw it into the image, the release cuts the objects along it (`apply`) or drops it.
    bool SplitMouseDown(ViewPoint point);
    bool SplitMouseMove(ViewPoint point);
    void EndSplitStroke(ViewPoint point, bool apply);
    void AppendSplitPoint(ViewPoint client);
    // A click or move over the image that a colour pick takes; true when taken.
    bool CountPickMouseDown(ViewPoint point);
    // A click goes to manual counting alone while its dialog is attached.
    bool ManualCountMouseDown(ViewPoint point);
    // Whether the view shows a picture to count on: a still image, or live video.
    bool ManualCountHasPicture() const;
    // The client point of the picture's top-left pixel.
    ViewPoint ManualPictureOrigin() const;
    // The cursor over the picture while erasing or placing marks; true when set.
    bool ManualCountCursor(ViewPoint point);
    void CloseManualCount();
    // The manual counting dialog of another view moves to this one when it has none.
    void ManualCountFollowView();
    bool CountPickMouseMove(ViewPoint point);
    const wxCursor& PickCursor();
    void UpdateCountResults();
    void BindGridCommands();
    void BindGridPresetCommands();
    // A division record's spacing in image pixels; 0 when a spacing in metres has no calibration.
    double DivisionSpacingPixels(const GridLineRecord& record) const;
    void BindCalibrationCommands();
    void BindGreyCalibrationCommand();
    // An image of 8, 24, 32 bits or a deep colour that grey calibration measures.
    bool CanMeasureGrey() const;
    void ResetGreyArea();
    // The area in the scrolled coordinates of the picture.
    ViewRect GreyAreaScrolledRect() const;
    // True when the press took a handle of the grey-calibration area.
    bool GreyAreaMouseDown(ViewPoint client);
    void DetachCalibrateDialog();
    ViewPoint CalibrationPointToView(double x, double y) const;
    // The picture the calibration line and the pixel readout lie on: the image, or the live video while
    // one is shown.
    bool HasOverlayPicture() const;
    ViewSize OverlayPictureSize() const;
    ViewRect OverlayDisplayRect() const;
    ZoomRatio OverlayZoom() const;
    // 0 and 1 the ends, 2 the line, -1 nothing; `client` in client pixels.
    int HitTestCalibrationLine(ViewPoint client) const;
    // True when the calibration line took the press or the move.
    bool CalibrationMouseDown(ViewPoint point);
    bool CalibrationMouseMove(ViewPoint point);
    // The rectangle the select tool's rubber band spans in client pixels while it is dragged over
    // this view; false when there is none.
    bool ObjectBandRect(ViewRect& client) const;
    void DrawObjectBand(wxDC& dc);
    // Moves one end (0, 1) or the whole line (2) by image pixels, as a drag would.
    void NudgeCalibrationLine(int part, double dx, double dy);
    // Ctrl or Shift with an arrow key nudges an end of the calibration line; true when taken.
    bool CalibrationKey(const wxKeyEvent& e);
    // Ctrl or Shift with an arrow key on a live view moves the engine's marker or watermark; true when
    // the frame took it.
    bool LiveOverlayKey(const wxKeyEvent& e);
    // The fit, 100 %, Ctrl+digit and zoom-in and zoom-out keys; true when taken.
    bool ZoomKey(const wxKeyEvent& e);
    // Shift or Ctrl pressed or released: remembers the right-hand keys and lets the measuring tool
    // look at the pointer again.
    void ModifierChanged(const wxKeyEvent& e, bool down);
    bool EndCalibrationDrag();

    void SyncModelFromWindow();
    void ApplyScrollSizes();
    void ScrollToPosition(ViewPoint position);
    void SyncRulersToScroll();
    // The zoom and image origin the measurement objects draw with.
    void SyncSelectionRecord();
    // The measurement tools and the drawing of the objects map through the window's own size, scroll
    // and zoom of the moment.
    void SyncToolMapping();
    // A live view's objects lie on the displayed video: its size, zoom and place in the client area.
    void SyncLiveToolMapping();
    // A press of the measurement tools, after the view's own hit tests.
    void MeasureMouseDown(uint32_t flags, ViewPoint point);
    bool LiveMeasuring() const { return IsLive() && m_tool == ToolMeasure && CanMeasure(); }
    static void LayersChanged(wxWindow* view);
    // The space a new image may take: the MDI client area less the frame's borders and caption.
    ViewSize NewImageArea() const;
    void DrawStillPicture(wxDC& dc, const ViewRect& dest, const ViewRect& src);
    // The still picture as a graphics bitmap, whole (pre-scaled when the image exceeds the largest
    // bitmap) or, when the zoomed picture does, its visible part.
    void UpdateGraphicsBitmap(const ViewRect& display);
    // The shown selection or rubber band in client pixels; empty when neither is shown.
    ViewRect SelectionOutlineRect() const;
    // The selection or rubber band dotted in the highlight colour, with its eight handles.
    void DrawSelectionGraphics(wxGraphicsContext& gc);
    wxImage MakePartialGraphicsImage(const uint8_t* image, const ViewRect& display, ViewRect& crop);
    bool GraphicsPictureIsPartial() const;
    void LogDrawTiming(std::chrono::steady_clock::time_point start);
    void ReadGridLines();

    void BindMouseEvents();
    void BindViewCommands();
    void BindEditCommands();
    // Top, Bottom, Move up, Move down, Combine and Uncombine of the selected objects.
    void BindLayerOrderCommands();
    // Layer > Import... and Export... of measurement files.
    void BindMeasureFileCommands();
    // Replaces the measurements by those of a measurement file, keeping the image's calibration; a file
    // that cannot be read leaves them as they were. Whether it was read.
    bool ImportMeasurementFile(const std::string& path);
    void BindImageCommands();
    // Process menu: colour quantisation and the filter sheet on 8- and 24-bit still images.
    void BindFilterCommands();
    bool CanFilterImage() const;
    void RunFilterSheet();
    void RunColorQuantize();
    // Process > Surface Plot: the 3D plot of a copy of a 24-bit image; the view's image is never changed.
    void BindSurfacePlotCommand();
    // The processing component's filters: a dialog previewing on the view's image, or a direct call.
    void RunProcessingCommand(int command);
    // Contrast-preserving decolorisation of a 24-bit image into a new grey 24-bit image.
    bool CanDecolorize() const;
    void RunDecolorize();
    // The hooks of a previewing dialog: the image, putting back the current step's image, re-layout.
    ImageDialogHost PreviewDialogHost();
    void BindFileCommands();
    void BindCompareCommand();
    // Next, Previous, the frame slider and Delete of a SER sequence view.
    void BindSerCommands();
    // Shows the SER frame the selector picks; then the slider and the status follow the index.
    void StepSerFrame(int32_t selector);
    void DeleteSerFrameAsked();
    void AnnounceSerPosition();
    // The road of an image command: keep the untouched image, run the operation on the view's
    // image, record the step and announce the change; false when the operation failed.
    // A geometric operation also gives the map its picture went through (from the sizes before and
    // after), which the measurement objects follow.
    using PictureMapOf = std::function<PointMap(ViewSize before, ViewSize after)>;
    bool RunImageOperation(const std::string& title, bool sizeChanges,
                           const std::function<bool(uint8_t**)>& op, const PictureMapOf& mapOf = {});
    // The objects follow the picture through `map`, which joins the picture's placement.
    void MoveObjectsWithPicture(const PointMap& map);
    // The same for an operation about to be recorded: the objects' points from before go with its step.
    void FollowPicture(const PointMap& map);
    void RunAdjustDialog(int command);
    // Curve, Binary and Range: their dialogs preview on the view's image; OK records one step.
    void BindLevelCommands();
    void RunCurveCommand();
    void RunBinaryCommand();
    void RunRangeCommand();
    void RunPseudoColorCommand();
    // Profile...: the profile window shows this view's line.
    void RunProfileCommand();
    // Restores the image the command started from and shows it.
    void ShowPreviewImage(DibBuffer image);
    void RunColorChannelCommand(bool extract);
    void RunRotateCommand(int angle);
    void RunImageSizeCommand();
    void AfterImageReplaced(bool sizeChanged);
    void BindResolutionCommands();
    void PanTo(ViewPoint point);
    // Hands the whole image to a drag-and-drop as "image/bmp"; a live view hands its id and the still flag.
    void StartImageDragOut();
    // A press of the image selection tool: a handle of the selection grabbed, or a band started.
    void SelectionMouseDown(ViewPoint point);
    wxCursor SelectionCursorAt(ViewPoint point) const;
    void DragSelection(ViewPoint point);
    // One step of a rectangle dragged by a handle (0 the inside moves it, others resize and may flip):
    // from the last point in m_rubberBand[1] to `scrolled`, inside the picture.
    void DragAreaHandle(ViewPoint scrolled, int& handle, SelectionRect& area);
    void FinishSelectionBand(ViewPoint point);
    // Client pixels to the scrolled coordinates the picture, selection and band are kept in.
    ViewPoint ClientToScrolled(ViewPoint client) const;
    // The space the selection and the band are kept in: scrolled coordinates, or client pixels on live video.
    ViewPoint ClientToSelectionSpace(ViewPoint client) const;
    ViewPoint ScrolledToImage(ViewPoint scrolled) const;
    void OnPaint(wxPaintEvent& event);
    void OnSize(wxSizeEvent& event);
    void OnScrollWin(wxScrollWinEvent& event);

    // The commands' states, bound before any of them.
    UpdateUiTable m_updateUi{*this};
    ViewKind m_kind;
    uint64_t m_viewId;
    ViewFrameHost* m_frame;
    std::chrono::system_clock::time_point m_openTime;
    GridMode m_gridMode = GridNone;
    ViewTool m_tool;
    DibBuffer m_image;
    bool m_cacheEnabled = true;
    DisplayCache m_displayCache;
    LayerSet m_layers;
    LayerSetStore m_layerStore{m_layers};
    // Path, open-and-save record, modified marks and title of the image this view owns.
    ImageDocument m_document;
    wxPen m_selectionPen;
    int m_tftCompress = 1;
    uint32_t m_flags = 0;
    ZoomScrollModel m_model;
    SelectionRect m_selRect;
    ViewPoint m_rubberBand[2];
    // The selection handle being dragged, -1 none; a band or a pan holds the capture.
    int m_selHandle = -1;
    bool m_panning = false;
    ViewPoint m_scrollPos;
    std::vector<GridLineRecord> m_gridLines;
    // The line being dragged from a ruler: position in scrolled client coordinates.
    bool m_gridDrag = false;
    ViewPoint m_gridDragPoint;
    bool m_gridDragVertical = false;
    // The last mouse point inside the window, for the pipette's readout.
    ViewPoint m_cursorPoint;
    bool m_cursorInside = false;
    bool m_guideShown = false;
    ViewPoint m_guidePoint;
    // Shift or Ctrl pressed on the image: moving past the drag distance drags the image out.
    bool m_dragOut = false;
    // A measuring area of the live camera is being dragged (the frame keeps which one).
    bool m_liveAreaDrag = false;
    bool m_dragOutStill = false;
    ViewPoint m_dragOutStart;
    int m_reticle = 0;
    ViewPoint m_overlayCentre{-1, -1};
    bool m_liveResult = false;
    std::function<void(wxDC&)> m_topDrawing;
    int32_t m_imageOriginX = 0;
    int32_t m_imageOriginY = 0;
    // How the picture as opened was mirrored, turned, resized and cropped into the current one.
    PointMap m_placement;
    // Changes with every edit of the objects, not with their following the picture.
    uint64_t m_objectsVersion = 0;
    // What the objects were before the geometric operation whose step is recorded next.
    struct StepStart {
        PointMap placement;
        ObjectPointSnapshot objects;
    };
    std::optional<StepStart> m_stepStart;
    ViewSize m_pageStep;
    ViewSize m_lineStep;
    PwxSegm m_segRun = nullptr;
    std::vector<CountAutoCategory> m_countCategories;
    std::vector<int32_t> m_segSelection;
    // The count result pane's counting region is on: the rectangle selection bounds the count.
    bool m_countRegion = false;
    bool m_splitMode = false;
    // The split stroke's image points, rows counted from the bottom.
    std::vector<ViewPoint> m_splitPoints;
    CCountAutoDlg* m_segToolWnd = nullptr;
    CCountManualDlg* m_manualDlg = nullptr;
    std::vector<CountManualCategory> m_manualCategories;
    bool m_toolWindowsClosable = true;
    bool m_pickMode = false;
    int m_pickAveraging = 1;
    // Made on the first pick over the image.
    wxCursor m_pickCursor;
    CCalibrateDlg* m_calibDlg = nullptr;
    std::unique_ptr<CalibrationHost> m_calibHost;
    double m_calibLine[4] = {};
    int m_calibDrag = -1;
    // A right-hand Ctrl or Shift is held: the arrow keys move the calibration line's second end.
    bool m_rightModifierHeld = false;
    ViewPoint m_calibDragPoint;
    ViewSize m_calibImageSize;
    bool m_greyCalibration = false;
    SelectionRect m_greyArea;
    // The grey-calibration handle being dragged, -1 none.
    int m_grayHandle = -1;
    bool m_keepCalibDlg = false;
    ViewSize m_livePicture;
    ViewRect m_liveDisplay;
    ZoomRatio m_liveZoom;
    bool m_zoomKept = false;
    bool m_restorePending = false;
    ViewSize m_keptClient;
    ZoomRatio m_keptZoom;
    ViewPoint m_keptScroll;

    bool m_gcEnabled = false;
    bool m_gcBitmapDirty = true;
    wxGraphicsBitmap m_gcBitmap;
    // Where the bitmap's picture (without its border) goes, relative to the picture's top-left.
    wxRect2DDouble m_gcDest;
    wxSize m_gcPictureSize;
    bool m_gcPartial = false;

    struct DrawTiming {
        uint64_t count = 0;
        uint64_t totalDrawMs = 0;
        uint64_t totalSpanMs = 0;
        std::chrono::steady_clock::time_point lastEnd;
    } m_timing;
};

// The commands that make a measurement type current, and show a check while it is.
bool IsMeasureTypeCommand(int command);

// Offsets of the guide lines from the cursor for a guide mode: none below 0, the cursor's own line
// for 0, and one line each side at that distance for 1 to 5.
std::vector<int> GuideLineOffsets(int mode);

// The cursor over a selection handle: 0 move, 1 to 8 the handles clockwise from the top-left.
wxCursor GetTrackerHandleCursor(int code);

// Fills `area` except what `hole` covers, as up to four bands.
void FillRectExcluding(wxDC& dc, const wxBrush& brush, const ViewRect& area, const ViewRect& hole);

// The colour around the image.
wxColour GetViewBackgroundColor();

// A view going away stops being the one whose image changes reach the histogram pane.
void ForgetHistogramView(const CScopeView* view);

// Appends the report table of a layer set: the included sheet columns of the rows of all its layers, in
// layer order, and whether it is calibrated.
void CollectLayerMeasurements(const LayerSet& layers, std::vector<ReportTable>& tables);
