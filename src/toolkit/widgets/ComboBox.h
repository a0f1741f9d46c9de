// Drop-down lists.
//
// With csDropDownList the text is always the selected item's (empty with no selection,
// ItemIndex -1). Choosing an item by the mouse (the list opens below the field) or by the
// Up/Down keys runs OnChange; setting ItemIndex or Text in code does not. Setting Text of a
// drop-down list selects the item with that text (none when there is none).
//
// Keys: F4 or Alt+Down/Up opens and closes the list; a typed character chooses the next
// item that starts with it (letters compared without case). While the list is open, the
// keys (and the typed character) move the highlight in it only: Enter (or a click) takes
// the highlighted item, Escape or a click elsewhere closes it with the former choice kept.
#pragma once

#include "Control.h"
#include "Strings.h"

enum TComboBoxStyle { csDropDown, csSimple, csDropDownList, csOwnerDrawFixed, csOwnerDrawVariable };

class TComboBox : public TWinControl {
public:
    explicit TComboBox(TComponent* owner);
    ~TComboBox() override;
    AnsiString ClassName() const override { return "TComboBox"; }

    TComboBoxStyle Style() const { return style_; }
    void SetStyle(TComboBoxStyle style);
    TStrings& Items() { return items_; }
    const TStrings& Items() const { return items_; }
    int ItemIndex() const { return itemIndex_; }
    // -1 clears the selection; an index outside the items counts as -1.
    void SetItemIndex(int index);
    int DropDownCount() const { return dropDownCount_; }
    void SetDropDownCount(int n) { dropDownCount_ = n < 1 ? 1 : n; }
    bool DroppedDown() const { return droppedDown_; }
    void SetDroppedDown(bool on);
    // Height of one row of the open list, and the open list's rectangle in form coordinates.
    int ItemHeight() const;
    TRect DropDownRect() const;

    TNotifyEvent OnChange;

    void PaintControl(TCanvas& canvas) override;
    // The open list, drawn above everything else on the form (canvas origin: the form).
    void PaintDropDown(TCanvas& canvas);
    // A click on the open list at form coordinates: chooses the item under it and closes.
    void DropDownClick(int formX, int formY);

    // The open list is the control's popup.
    TRect PopupRect() const override { return DropDownRect(); }
    void PopupClick(int formX, int formY) override { DropDownClick(formX, formY); }
    void PaintPopup(TCanvas& canvas) override { PaintDropDown(canvas); }
    void ClosePopup() override { SetDroppedDown(false); }

protected:
    bool Focusable() const override { return true; }
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
    void KeyDown(int& key, TShiftState shift) override;
    void KeyPress(char& key) override;
    void DoExit() override;
    void TextChanged() override;
    virtual void Change();

private:
    void ItemsChanged();
    void Choose(int index);  // by the user: select and run OnChange if it changed
    // The item a key moves to: in the open list the highlight, else the choice.
    void MoveTo(int index);
    int FirstVisibleRow() const;

    TComboBoxStyle style_ = csDropDown;
    TStrings items_;
    int itemIndex_ = -1;
    int dropDownCount_ = 8;
    bool droppedDown_ = false;
    int hot_ = -1;  // highlighted row of the open list
};
