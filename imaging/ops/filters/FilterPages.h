// FilterPages.h - the enhance, edge and morphological pages of the filter sheet.
#pragma once

#include <functional>
#include <vector>

#include "imaging/ops/filters/FilterSettings.h"
#include "imaging/ops/filters/FilterSheet.h"

class CFilterPreview;
class wxCheckBox;
class wxRadioButton;
class wxStaticBoxSizer;

using FilterImageSource = std::function<const uint8_t*()>;

// Enhance page: smoothing and sharpening kernels, equalisation over the picture or tiles, median
// and rank. The size or method buttons are made anew for each filter.
class CEnhancePage : public CFilterPage {
  public:
    static constexpr int kFilterIds[] = {1497, 1500, 1517, 1519, 1042, 1400, 1402, 1404, 1521};
    static constexpr int kFlattenFilter = 6;
    static constexpr int kPassesId = 1417, kStrengthId = 1419, kWindowId = 1422, kRankId = 1424;
    static constexpr int kFirstOptionId = 12288;
    static constexpr int kTilesBoxId = 12292;

    CEnhancePage(wxWindow* parent, FilterImageSource image);
    void StoreFromControls() override;
    bool ApplyFilter(uint8_t* image) override;
    const char* UndoTitleKey() const override { return "ids_pdenhancement"; }
    void Activated() override;
    const EnhanceSettings& Settings() const { return fields_; }

  private:
    void ReadControls();
    void RebuildOptions();
    void Changed(bool rebuild);

    EnhanceSettings fields_;
    std::vector<wxRadioButton*> filters_;
    std::vector<wxWindow*> options_;
    wxCheckBox* tiles_ = nullptr;
    wxStaticBoxSizer* optionBox_ = nullptr;
    wxSizer* optionButtons_ = nullptr;
    wxSpinCtrl *passes_, *strength_, *window_, *rank_;
    CFilterPreview* preview_;
};

// Edge page: Sobel, Roberts, relief, Laplace and directional edges.
class CEdgePage : public CFilterPage {
  public:
    static constexpr int kOperatorIds[] = {1406, 1524, 1531, 1525, 1526, 1040, 1049};
    static constexpr int kVarianceOperator = 4;
    static constexpr int kSizeIds[] = {1527, 1056, 1062};
    static constexpr int kPassesId = 1287, kStrengthId = 1528;

    CEdgePage(wxWindow* parent, FilterImageSource image);
    void StoreFromControls() override;
    bool ApplyFilter(uint8_t* image) override;
    const char* UndoTitleKey() const override { return "ids_pdedge"; }
    void Activated() override;

  private:
    void ShowOperatorControls();
    void Changed();

    EdgeSettings fields_;
    std::vector<wxRadioButton*> operators_, sizes_;
    wxSpinCtrl *passes_, *strength_;
    CFilterPreview* preview_;
};

// Morphological page: flat erosion to closing, line-and-spot kernels and, for 8-bit images,
// gradient, distance map and thinning.
class CMorPage : public CFilterPage {
  public:
    static constexpr int kOperationIds[] = {1085, 1093, 1102, 1110, 1045, 1052, 1058, 1116, 1079, 1122};
    static constexpr int kWatershedOperation = 9;
    static constexpr int kShapeIds[] = {1197, 1207, 1206, 1029, 1218, 1224, 1133};
    static constexpr int kSizeIds[] = {1140, 1150, 1162};
    static constexpr int kThresholdId = 1258, kPassesId = 1287, kStrengthId = 1528;

    CMorPage(wxWindow* parent, FilterImageSource image);
    void StoreFromControls() override;
    bool ApplyFilter(uint8_t* image) override;
    const char* UndoTitleKey() const override { return "ids_pdmorphologic"; }
    void Activated() override;

  private:
    void ShowOperationControls();
    void Changed();

    FilterImageSource image_;
    MorphologySettings fields_;
    std::vector<wxRadioButton*> operations_, shapes_, sizes_;
    wxSpinCtrl *threshold_, *passes_, *strength_;
    CFilterPreview* preview_;
};
