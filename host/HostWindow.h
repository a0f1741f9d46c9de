// The host's settings window: the module's settings panel embedded at the left, the start
// button below it, the last training's results and the picture of the saved trainings at
// the right. All its texts are Polish, as the suite's.
#pragma once

#include <functional>
#include <vector>

#include "Form.h"
#include "ResultsText.h"
#include "qel_ZarvelinCzyt.h"

class TButton;
class TImage;
class TLabel;
class TPanel;

class HostWindow : public TForm {
public:
    explicit HostWindow(TComponent* owner);
    AnsiString ClassName() const override { return "HostWindow"; }

    // Takes the module's panel into the window (null: says the module is not available).
    void Embed(TPanel* panel);
    void ShowResults(const TRN_RESULTS& results);
    void ShowChart(const std::vector<SavedTraining>& trainings);
    // A line under the start button (what the host could not do, where it saved).
    void SetStatus(const AnsiString& text);

    std::function<void()> OnStart;

    TButton* BStart = nullptr;
    TLabel* LTytulWynikow = nullptr;
    TLabel* LWyniki = nullptr;
    TImage* IPostep = nullptr;
    TLabel* LStatus = nullptr;

    static constexpr int kPanelLeft = 8, kPanelTop = 8;
};
