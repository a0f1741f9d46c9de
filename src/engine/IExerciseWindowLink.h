// What the engine needs of the exercise window. The engine sits below the window, so the
// window implements this and hands itself to the engine (CZarvelinCzyt::SetWindowLink).
#pragma once

class IExerciseWindowLink {
public:
    // The engine cannot move the level any further, so the training is over: "KONIEC
    // TRENINGU" in LInfo, LSecInfo emptied, CenterPanel hidden, the control bar's empty
    // caption shown and the bar hidden. The engine itself then puts the task into phase 8
    // with countdown 7, after which the window closes.
    virtual void ShowTrainingEnd() = 0;

protected:
    ~IExerciseWindowLink() = default;
};
