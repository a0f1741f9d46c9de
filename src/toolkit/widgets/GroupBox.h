// Group boxes: an etched frame with the caption set into its top edge.
#pragma once

#include "Control.h"

class TGroupBox : public TWinControl {
public:
    explicit TGroupBox(TComponent* owner);
    AnsiString ClassName() const override { return "TGroupBox"; }

    TRect AlignRect() const override;
    void PaintControl(TCanvas& canvas) override;
};
