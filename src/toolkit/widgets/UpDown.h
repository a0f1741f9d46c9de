// Up-down arrows, usually bound to an edit (Associate).
//
// Position stays within Min..Max (either may be the larger). Bound to an edit, the edit
// shows the position: setting Position writes it there, and a text typed into the edit that
// is a whole number moves the position (clamped to the range; the text itself is left as
// typed, so validation on leaving the edit sees what the user typed). A click on the upper
// arrow steps up by Increment, on the lower one down, never past the range; either way the
// position is written into the edit and OnClick runs, also when the step was stopped at
// the end of the range. Setting Min or Max leaves Position and the edit alone.
//
// Holding an arrow down repeats it: one step at the press, then, after a delay, a steady
// step while the button stays down over that arrow; the arrow looks pressed meanwhile. When
// the bound edit has the focus, a press on an arrow (and Up/Down in the edit) first
// finishes it as leaving it would (TForm::ValidateActiveControl): an exit handler that
// refuses the text leaves the arrow without a step, one that accepts it has the arrow step
// from the number it kept.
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

    // Auto-repeat of a held arrow: the first repeat after this delay, then at this interval.
    static constexpr unsigned kRepeatDelayMs = 400;
    static constexpr unsigned kRepeatIntervalMs = 100;
    // The arrow held down and drawn pressed: 1 upper (btNext), -1 lower, 0 none.
    int PressedArrow() const { return pressed_ != 0 && over_ ? pressed_ : 0; }

    TUDClickEvent OnClick;

    void PaintControl(TCanvas& canvas) override;

protected:
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
    void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
    void MouseMove(TShiftState shift, int x, int y) override;
    void MouseCaptureLost() override;
    virtual void DoClick(TUDBtnType button);

private:
    friend class TEdit;
    // Finishes the bound edit when it has the focus; false when its exit handler refused.
    bool FinishEdit();
    int ArrowAt(int x, int y) const;  // 1 upper, -1 lower
    void Release();
    void RepeatTick();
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
    bool over_ = false;  // the pointer is over the held arrow
    TTimer* repeat_ = nullptr;
};
