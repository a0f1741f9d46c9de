// Up-down arrows, usually bound to an edit (Associate).
//
// Position stays within Min..Max (either may be the larger). Bound to an edit, the edit
// shows the position: setting Position writes it there, and a text typed into the edit that
// is a whole number moves the position (clamped to the range; the text itself is left as
// typed, so validation on leaving the edit sees what the user typed). A click on the upper
// arrow steps up by Increment, on the lower one down, never past the range; either way the
// position is written into the edit and OnClick runs, also when the step was stopped at
// the end of the range. Setting Min or Max leaves Position and the edit alone.
#pragma once

#include <functional>

#include "Control.h"


enum TUDBtnType { btNext, btPrev };
enum TUDOrientation { udHorizontal, udVertical };
using TUDClickEvent = std::function<void(TObject* Sender, TUDBtnType Button)>;

class TUpDown : public TWinControl {
public:
    explicit TUpDown(TComponent* owner);
    ~TUpDown() override;
    AnsiString ClassName() const override { return "TUpDown"; }

    TEdit* Associate() const { return associate_; }
    // Binds to `edit` (null unbinds) and writes the position into it.
    void SetAssociate(TEdit* edit);
    int Min() const { return min_; }
    void SetMin(int v) { min_ = v; Invalidate(); }
    int Max() const { return max_; }
    void SetMax(int v) { max_ = v; Invalidate(); }
    int Position() const { return position_; }
    // Clamped to the range; written into the bound edit. Runs no OnClick.
    void SetPosition(int v);
    int Increment() const { return increment_; }
    void SetIncrement(int v) { increment_ = v; }
    bool Wrap() const { return wrap_; }          // stepping past one end goes to the other
    void SetWrap(bool on) { wrap_ = on; }
    bool ArrowKeys() const { return arrowKeys_; }  // Up/Down keys in the bound edit step
    void SetArrowKeys(bool on) { arrowKeys_ = on; }
    TUDOrientation Orientation() const { return orientation_; }
    void SetOrientation(TUDOrientation o) { orientation_ = o; Invalidate(); }

    // What a click on an arrow does.
    void Step(TUDBtnType button);

    TUDClickEvent OnClick;

    void PaintControl(TCanvas& canvas) override;

protected:
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
    virtual void DoClick(TUDBtnType button);

private:
    friend class TEdit;
    void EditTextChanged(const AnsiString& text);
    int Clamp(int v) const;
    void WriteToEdit();

    TEdit* associate_ = nullptr;
    int min_ = 0, max_ = 100, position_ = 0, increment_ = 1;
    bool wrap_ = false;
    bool arrowKeys_ = true;
    bool writing_ = false;
    TUDOrientation orientation_ = udVertical;
    int pressed_ = 0;  // 1 upper, -1 lower arrow while the mouse holds it
};
