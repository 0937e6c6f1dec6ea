// MouseTool.h - the mouse tools that select, move and create measurement objects in a view.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "measure/objects/MobjPoint.h"

class LayerSet;
class Mobj;
struct UserMeasureType;
class wxMenu;
class wxWindow;

// Key-state bits of the mouse flags the view hands to the tools.
constexpr uint32_t kMouseLeft = 0x1;
constexpr uint32_t kMouseRight = 0x2;
constexpr uint32_t kMouseShift = 0x4;
constexpr uint32_t kMouseControl = 0x8;

// The root of the mouse tools: one instance per class for the whole run. Points are client
// pixels of the view; `held` is the object the tool is building or dragging (owned by its layer).
class CTool {
  public:
    virtual ~CTool() = default;
    virtual void OnLButtonDown(wxWindow* view, uint32_t flags, IPoint point);
    virtual void OnLButtonUp(wxWindow* view, uint32_t flags, IPoint point);
    virtual void OnMouseMove(wxWindow* view, uint32_t flags, IPoint point);
    // Deletes a half-built object, or toggles between the select tool and the last measuring tool.
    virtual void OnRButtonDown(wxWindow* view, uint32_t flags, IPoint point);
    virtual void OnRButtonUp(wxWindow* view, uint32_t flags, IPoint point);
    // Delete, Ctrl+A and the arrow keys (`key` a wx key code); true when handled.
    virtual bool OnKeyDown(wxWindow* view, int key, int repeat, uint32_t flags);

    Mobj* held = nullptr;
};

// Selection, moving, handle and label dragging, and the rubber band.
// The select tool's mode while it drags a rubber band.
constexpr int32_t kSelectBandMode = 1;

class CSelectTool : public CTool {
  public:
    void OnLButtonDown(wxWindow* view, uint32_t flags, IPoint point) override;
    void OnLButtonUp(wxWindow* view, uint32_t flags, IPoint point) override;
    void OnMouseMove(wxWindow* view, uint32_t flags, IPoint point) override;

    bool tracking = false;
    int32_t hitIndex = -1;
    uint32_t keyFlags = 0;
    int32_t mode = 0;  // 0 none, 1 band, 2 move, 3 handle, 4 part, 5 object label, 6 group label
    IPoint startPoint;
    IPoint currentPoint;
    IPoint lastImagePoint;
};

// One click makes a finished point.
class CPointTool : public CTool {
  public:
    void OnLButtonDown(wxWindow* view, uint32_t flags, IPoint point) override;
    void OnMouseMove(wxWindow* view, uint32_t flags, IPoint point) override;
};

// The shared tracking move of the two-step creation tools.
class CTrackingTool : public CTool {
  public:
    void OnMouseMove(wxWindow* view, uint32_t flags, IPoint point) override;
};

// Lines, rectangles, ellipses and arrows: the first click starts, the second finishes.
class CRectTool : public CTrackingTool {
  public:
    void OnLButtonDown(wxWindow* view, uint32_t flags, IPoint point) override;
};

// Three-point lines: two clicks place P1 and P2, a third the dimension line.
class CLine3pTool : public CTrackingTool {
  public:
    explicit CLine3pTool(int lineVariant) : variant(lineVariant) {}
    void OnLButtonDown(wxWindow* view, uint32_t flags, IPoint point) override;

    int variant;  // 0 any direction, 1 horizontal, 2 vertical
};

// Circles, arcs, annuli, circle pairs and the circle hollowness: the first click builds the
// circle of the current measurement type, later clicks add points until it is complete.
class CCircleTool : public CTrackingTool {
  public:
    void OnLButtonDown(wxWindow* view, uint32_t flags, IPoint point) override;
};

// Angles: three clicks (point, vertex, point) or four (two lines).
class CAngleTool : public CTrackingTool {
  public:
    void OnLButtonDown(wxWindow* view, uint32_t flags, IPoint point) override;
};

// Line pairs: the first click builds the line pair of the current measurement type, later clicks
// add points until it is complete; the lists of parallels or perpendiculars end with the right
// button, which drops the point following the mouse.
class CLine2Tool : public CTrackingTool {
  public:
    void OnLButtonDown(wxWindow* view, uint32_t flags, IPoint point) override;
    void OnRButtonDown(wxWindow* view, uint32_t flags, IPoint point) override;
};

// Text: the first click places one corner, the second the other; then the text dialog asks for
// the text, and a cancelled dialog or an empty text removes the object again.
class CTextTool : public CTrackingTool {
  public:
    void OnLButtonDown(wxWindow* view, uint32_t flags, IPoint point) override;
};

// Compound types: the steps of the current user compound type are drawn one after the other with
// their own tools, and the finished step objects gathered into one compound group of the layer.
class CMeaobjTool : public CTool {
  public:
    void OnLButtonDown(wxWindow* view, uint32_t flags, IPoint point) override;
    void OnLButtonUp(wxWindow* view, uint32_t flags, IPoint point) override;
    void OnMouseMove(wxWindow* view, uint32_t flags, IPoint point) override;
    void OnRButtonDown(wxWindow* view, uint32_t flags, IPoint point) override;
    void OnRButtonUp(wxWindow* view, uint32_t flags, IPoint point) override;
    bool OnKeyDown(wxWindow* view, int key, int repeat, uint32_t flags) override;
    // Records a step whose tool held `before` and now holds nothing.
    void CheckStepFinished(Mobj* before, CTool* stepTool, wxWindow* view);
    // Drops the compound object in progress: the type starts again, or is left when nothing had
    // been collected.
    void Cancel(wxWindow* view);

    const UserMeasureType* compoundType = nullptr;
    int32_t step = 0;
    std::string typeName;  // the key of the type, to find it again when the type list is reloaded

  private:
    // Makes the current step's type current and answers its tool; null without a usable step.
    CTool* EnterStep();
    void LeaveStep();
};

// The compound tool, and the user compound type `index` made current (false when there is none).
CMeaobjTool& GetCompoundTool();
bool ChooseCompoundType(size_t index);

// Whether the menu already lists the user compound types (or the one "none" entry without any),
// and the menu rebuilt to do so.
bool CompoundTypeMenuIsCurrent(const wxMenu& menu);
void BuildCompoundTypeMenu(wxMenu& menu);
// A user compound type stands behind the command.
bool HasCompoundTypeForCommand(int command);
// The command stands for the current compound type (by name).
bool IsCurrentCompoundCommand(int command);

// The circle subtype a measurement type builds, -1 for a type the circle tool does not serve.
int CircleSubtypeForType(int32_t type);

// Polygons, curves, the multi-line, fitted ellipses, the three-point rectangle and the two-polygon
// measurements, point by point or freehand; also inserts and removes vertices of the one selected
// polygon with Ctrl or Shift.
class CPolyTool : public CTool {
  public:
    void OnLButtonDown(wxWindow* view, uint32_t flags, IPoint point) override;
    void OnLButtonUp(wxWindow* view, uint32_t flags, IPoint point) override;
    void OnMouseMove(wxWindow* view, uint32_t flags, IPoint point) override;
    void OnRButtonDown(wxWindow* view, uint32_t flags, IPoint point) override;
    bool OnKeyDown(wxWindow* view, int key, int repeat, uint32_t flags) override;

    bool pressed = false;
    // The client point of the last accepted click, and of the last mouse move: a move to where the
    // next click lands must not make that click look like a repeat.
    IPoint lastClient;
    IPoint lastMove;
    int32_t insertHandle = 0;
};

// The set of a click that may create: inside the client area, in the image, with a current layer.
LayerSet* CreationTarget(wxWindow* view, IPoint point);
// Adds a new object to the set's current layer and selects it.
void AddAndSelect(LayerSet& set, std::unique_ptr<Mobj> object);

// Whether a client point lies in the view's client rectangle.
bool InsideClientArea(wxWindow* view, IPoint point);
// Client point of the view to image pixels, in place; unchanged without a layer set.
void ClientToImagePoint(IPoint& point, wxWindow* view);
// Whether the client point lies in the image (edges included); sets the arrow cursor when not.
bool CheckPointInImage(IPoint point, wxWindow* view);
// The end of a select-tool drag: the caches kept while dragging are dropped.
void FinishMove(LayerSet& set, Mobj* object);
