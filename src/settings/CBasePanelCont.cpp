/*
 * Builds the groups of a training's settings panel in code and keeps the numbers typed into them
 * valid. The Build methods create the controls, store them in members and attach handlers that
 * lead to the rules at the end. An editable number field saves its text to SavedText when entered;
 * on leaving, CheckNumberEdit accepts the number or puts the saved text back, and the two
 * thresholds are then kept at least 15 apart. The constructor only stores flags, so the Build
 * calls come after it, and PrefixControlNames after the controls it is to rename.
 */
#include "CBasePanelCont.h"

#include <algorithm>

#include "Button.h"
#include "CheckBox.h"
#include "ComboBox.h"
#include "Edit.h"
#include "Label.h"
#include "MessageBox.h"
#include "Panel.h"
#include "Shape.h"

namespace {

// Stricter than a number parse: an empty string, a sign or an inner space fails. So "-5" is
// reported as an invalid value, not as one out of range.
bool AllDigits(const AnsiString& text) {
    if (text.IsEmpty()) return false;
    for (char c : text.view())
        if (c < '0' || c > '9') return false;
    return true;
}

AnsiString Num(int value) { return AnsiString::IntToStr(value); }

}  // namespace

// No control is made here. WithSoundRow and WithMinTasksRow decide whether a row is built at all;
// the Switchable flags only choose between a check box and a plain label in a row that is built.
CBasePanelCont::CBasePanelCont(TComponent* owner, bool withSoundRow, bool withMinTasksRow, bool levelSwitchable,
                               bool trainingTimeSwitchable, bool reactionTimeSwitchable, bool correctionsSwitchable,
                               bool soundSwitchable)
    : TForm(owner),
      WithSoundRow(withSoundRow),
      WithMinTasksRow(withMinTasksRow),
      LevelSwitchable(levelSwitchable),
      TrainingTimeSwitchable(trainingTimeSwitchable),
      ReactionTimeSwitchable(reactionTimeSwitchable),
      CorrectionsSwitchable(correctionsSwitchable),
      SoundSwitchable(soundSwitchable) {}

// The size is in points, which grow in pixels with the screen's density. 9 points at 96 pixels per
// inch are 12 pixels; 7 points at 120 are just under 12, so the text still fits the fixed pixel
// layout.
int CBasePanelCont::ChoosePanelFontSize() const { return PixelsPerInch() <= 96 ? 9 : 7; }

// --- Pieces

TPanel* CBasePanelCont::MakeGroup(TPanel* hostPanel, TComponent* owner, int left, int top, int width, int height) {
    auto* group = new TPanel(owner);
    group->SetParent(hostPanel);
    group->SetColor(hostPanel->Color());
    // The outline comes from the TShape the Build methods put into the group, so the panel draws
    // no bevel of its own.
    group->SetBevelOuter(bvNone);
    group->SetBounds(left, top, width, height);
    return group;
}

// Gives a group its coloured background and outline. Callers make it before the title and the
// other controls, so that it lies behind them.
TShape* CBasePanelCont::MakeShape(TPanel* group, TComponent* owner, TColor colour, int left, int top, int width,
                                  int height) {
    auto* shape = new TShape(owner);
    shape->SetParent(group);
    shape->Brush().Color = colour;
    shape->SetBounds(left, top, width, height);
    return shape;
}

TLabel* CBasePanelCont::MakeTitle(TPanel* group, TComponent* owner, const AnsiString& caption) {
    auto* title = new TLabel(owner);
    title->SetParent(group);
    title->SetTransparent(true);
    title->Font().SetStyle(fsUnderline);
    title->SetCaption(caption);
    title->SetTop(2);
    // Centring needs the final width, so this follows the caption and the font style. A title 140
    // wide in a group 200 wide gets left (200 - 140) / 2 = 30.
    title->SetLeft((group->Width() - title->Width()) / 2);
    return title;
}

// Only the left edge and the width are settled here; the top stays at the toolkit's default until
// the caller runs CentreOn. A null name leaves the edit unnamed, and PrefixControlNames then gives
// it a number.
TEdit* CBasePanelCont::MakeNumberEdit(TWinControl* parent, TComponent* owner, const char* name,
                                      const AnsiString& text, int left) {
    auto* edit = new TEdit(owner);
    edit->SetParent(parent);
    if (name) edit->SetName(name);
    edit->SetColor(clInfoBk);
    edit->SetBorderStyle(bsNone);
    edit->SetText(text);
    edit->SetBounds(left, edit->Top(), 25, edit->Height());
    return edit;
}

TUpDown* CBasePanelCont::MakeUpDown(TWinControl* parent, TComponent* owner, const char* name, int minimum,
                                    int maximum, int position, int left) {
    auto* ud = new TUpDown(owner);
    ud->SetParent(parent);
    if (name) ud->SetName(name);
    // The range goes in before the position, so the position is held against its own limits and
    // not the default ones.
    ud->SetMin(minimum);
    ud->SetMax(maximum);
    ud->SetPosition(position);
    ud->SetIncrement(1);
    ud->SetBounds(left, ud->Top(), 17, 24);
    return ud;
}

// Tops are relative to the parent, so both controls must share one, and both heights must be
// final. A 24 high up-down beside a 17 high check box at top 29 gets 29 + (17 - 24) / 2 = 26, as
// the division drops the fraction.
void CBasePanelCont::CentreOn(TControl& control, const TControl& reference) {
    control.SetTop(reference.Top() + (reference.Height() - control.Height()) / 2);
}

// --- Basic settings

void CBasePanelCont::BuildBasicSettingsGroup(TPanel* hostPanel, TComponent* owner, TColor groupColour,
                                             int groupHeight, int rowHeight) {
    // Lines in the group: four fixed number rows, the optional rows and the two lists. That makes
    // 6 without optional rows and 8 with both; a new row must be counted here or the last lines
    // run out of the group.
    const int n = 5 + (WithSoundRow ? 1 : 0) + (WithMinTasksRow ? 1 : 0) + 1;
    // Single precision on purpose: these are the sizes the panel has always had.
    const int H = groupHeight < 0 ? static_cast<int>((static_cast<float>(n) + 1.1f) * 25.0f) : groupHeight;
    // A negative argument asks for the computed size. Six lines give H = 7.1 * 25, cut to 177, and
    // R = 177 / 7.3, cut to 24. Eight lines give H = 227 and again R = 24, so the group grows
    // while the spacing stays.
    const int R = rowHeight < 0 ? static_cast<int>(static_cast<float>(H) / (static_cast<float>(n) + 1.3f)) : rowHeight;
    const int W = 200;

    BasicGroup = MakeGroup(hostPanel, owner, 15, 15, W, H);
    BasicShapes[0] = MakeShape(BasicGroup, owner, groupColour, 0, 0, W, H);
    BasicShapes[1] = MakeShape(BasicGroup, owner, groupColour, 0, 0, W, 70);
    BasicShapes[2] = MakeShape(BasicGroup, owner, groupColour, 0, H - 70, W, 70);
    // Covers the inner outlines of the two above, leaving one thin outline round the group.
    BasicShapes[3] = MakeShape(BasicGroup, owner, groupColour, 1, H / 5, W - 2, H * 3 / 4);
    // The pen takes the fill colour so that this shape adds no line of its own. Its left of 1 and
    // width of W - 2 leave the outer outline visible at both sides.
    BasicShapes[3]->Pen().Color = groupColour;
    BasicTitle = MakeTitle(BasicGroup, owner, "Ustawienia podstawowe");

    const int L = W / 12;
    const int checkWidth = W * 4 / 6;
    const int editLeft = W - 47;
    // The edit starts at 153 and is 25 wide, so it ends at 178, exactly where the up-down begins.
    // A change to one of these numbers needs a change to the others.
    const int upDownLeft = W - 22;

    // The first four fields are references to the class's pointer members, so buildRow stores the
    // controls it makes straight into them. The names follow the same order: check box, label,
    // edit, up-down.
    struct Row {
        TCheckBox*& check;
        TLabel*& label;
        TEdit*& edit;
        TUpDown*& upDown;
        const char* names[4];
        AnsiString caption;
        bool checked;
        bool switchable;
        int minimum, maximum, position;
        bool readOnly;
    };
    auto buildRow = [&](const Row& row, int line) {
        const int top = line * R + 5;
        row.check = new TCheckBox(owner);
        row.check->SetParent(BasicGroup);
        row.check->SetName(row.names[0]);
        row.check->SetCaption(row.caption);
        // Set without the callback; the enabled state of the edit and up-down, which do not exist
        // yet, is set at the end of the row instead.
        row.check->SetChecked(row.checked, AllowCallback::No);
        row.check->SetColor(groupColour);
        row.check->SetBounds(L, top, checkWidth, row.check->Height());
        // Check box and label are both created at the same place with the same caption, and
        // exactly one is visible. A hidden check box still holds the row's on or off state.
        row.check->SetVisible(row.switchable);
        row.check->OnClick = [this](TObject* sender) { EnableByCheckBox(sender); };

        row.label = new TLabel(owner);
        row.label->SetParent(BasicGroup);
        row.label->SetName(row.names[1]);
        row.label->SetCaption(row.caption);
        row.label->SetColor(groupColour);
        row.label->SetLeft(L);
        row.label->SetTop(top);
        row.label->SetVisible(!row.switchable);

        row.upDown = MakeUpDown(BasicGroup, owner, row.names[3], row.minimum, row.maximum, row.position, upDownLeft);
        CentreOn(*row.upDown, *row.check);
        row.edit = MakeNumberEdit(BasicGroup, owner, row.names[2], Num(row.position), editLeft);
        CentreOn(*row.edit, *row.check);
        // This link is what edit.UpDown() returns later: ValidateNumberEdit takes its range from
        // it and does nothing for an edit without one. Text and position both start from
        // row.position, so the two agree.
        row.upDown->SetAssociate(row.edit);
        // A read-only edit changes through its up-down, which keeps to its own range, so there is
        // no typed text to save or check.
        if (row.readOnly) {
            row.edit->SetReadOnly(true);
        } else {
            row.edit->OnEnter = [this](TObject* sender) { SaveEditText(sender); };
            row.edit->OnExit = [this](TObject* sender) { ValidateNumberEdit(sender); };
        }
        // Must match the check box from the start, since EnableByCheckBox runs only on a click.
        // The reaction time row starts unchecked, so its edit and up-down start disabled.
        row.edit->SetEnabled(row.checked);
        row.upDown->SetEnabled(row.checked);
    };

    buildRow({CkPoziom, LPoziom, EPoziom, UDPoziom, {"CkPoziom", "LPoziom", "EPoziom", "UDPoziom"},
              "Poziom trudności"_a, true, LevelSwitchable, 1, 100, 1, false},
             1);
    buildRow({CkCzasTreningu, LCzasTreningu, ECzasTreningu, UDCzasTreningu,
              {"CkCzasTreningu", "LCzasTreningu", "ECzasTreningu", "UDCzasTreningu"}, "Czas treningu [min]", true,
              TrainingTimeSwitchable, 5, 60, 30, false},
             2);
    buildRow({CkCzasReakcji, LCzasReakcji, ECzasReakcji, UDCzasReakcji,
              {"CkCzasReakcji", "LCzasReakcji", "ECzasReakcji", "UDCzasReakcji"}, "Czas reakcji [min]", false,
              ReactionTimeSwitchable, 1, 5, 3, false},
             3);
    buildRow({CkLiczbaPoprawek, LLiczbaPoprawek, ELiczbaPoprawek, UDLiczbaPoprawek,
              {"CkLiczbaPoprawek", "LLiczbaPoprawek", "ELiczbaPoprawek", "UDLiczbaPoprawek"}, "Liczba poprawień"_a,
              true, CorrectionsSwitchable, 1, 3, 2, false},
             4);

    // The optional rows come after the fixed four: minimum tasks first, then the sound row.
    int line = 5;
    // Each row that exists takes the next free line. With both optional rows the lines are 5, 6, 7
    // and 8; with neither, the lists take 5 and 6. The 0 of an absent row is not used, because its
    // block below is skipped.
    const int minTasksLine = WithMinTasksRow ? line++ : 0;
    const int soundLine = WithSoundRow ? line++ : 0;
    const int infoLine = line++;
    const int tempoLine = line++;

    if (WithSoundRow) {
        buildRow({CkLiczbaPowtPrez, LLiczbaPowtPrez, ELiczbaPowtPrez, UDLiczbaPowtPrez,
                  {"CkLiczbaPowtPrez", "LLiczbaPowtPrez", "ELiczbaPowtPrez", "UDLiczbaPowtPrez"},
                  "Dod. prez. słuch."_a, true, SoundSwitchable, 0, 4, 2, true},
                 soundLine);
    }
    // Built apart from buildRow because it has no check box: the row cannot be switched off, and
    // EnableByCheckBox has no entry for it.
    if (WithMinTasksRow) {
        LMinLiczbaZadan = new TLabel(owner);
        LMinLiczbaZadan->SetParent(BasicGroup);
        LMinLiczbaZadan->SetCaption("Min. liczba zadań"_a);
        LMinLiczbaZadan->SetColor(groupColour);
        LMinLiczbaZadan->SetLeft(L);
        LMinLiczbaZadan->SetTop(minTasksLine * R + 5);
        LMinLiczbaZadan->SetWidth(W * 4 / 5);
        UDMinLiczbaZadan = MakeUpDown(BasicGroup, owner, "UDMinLiczbaZadan", 1, 100, 1, upDownLeft);
        CentreOn(*UDMinLiczbaZadan, *LMinLiczbaZadan);
        EMinLiczbaZadan = MakeNumberEdit(BasicGroup, owner, "EMinLiczbaZadan", "1", editLeft);
        CentreOn(*EMinLiczbaZadan, *LMinLiczbaZadan);
        UDMinLiczbaZadan->SetAssociate(EMinLiczbaZadan);
        EMinLiczbaZadan->OnEnter = [this](TObject* sender) { SaveEditText(sender); };
        EMinLiczbaZadan->OnExit = [this](TObject* sender) { ValidateNumberEdit(sender); };
    }

    // The drop-down style allows no free text, so these lists need no check on leaving. The items
    // are added before index 1 is chosen, which preselects "poziom" and "normalne".
    auto makeList = [&](const char* name, std::initializer_list<const char*> items, int left) {
        auto* list = new TComboBox(owner);
        list->SetParent(BasicGroup);
        list->SetName(name);
        list->SetStyle(csDropDownList);
        list->SetColor(clInfoBk);
        list->Font().SetSize(FontSize);
        list->SetBounds(left, list->Top(), 80, 24);
        for (const char* item : items) list->Items().Add(item);
        list->SetItemIndex(1);
        return list;
    };

    LInfoPanel = new TLabel(owner);
    LInfoPanel->SetParent(BasicGroup);
    LInfoPanel->SetCaption("Informacja");
    LInfoPanel->SetColor(groupColour);
    LInfoPanel->SetLeft(L);
    LInfoPanel->SetTop(infoLine * R + 6);
    LInfoPanel->SetWidth(W * 4 / 5);
    CBInfoPanel = makeList("CBInfoPanel", {"brak", "poziom", "wszystko"}, LInfoPanel->Left() + 100);
    CentreOn(*CBInfoPanel, *LInfoPanel);

    LSzybkosc = new TLabel(owner);
    LSzybkosc->SetParent(BasicGroup);
    LSzybkosc->SetName("LSzybkosc");
    LSzybkosc->SetCaption("Tempo zadania");
    LSzybkosc->SetColor(groupColour);
    LSzybkosc->SetLeft(L);
    LSzybkosc->SetTop(tempoLine * R + 6);
    CBSzybkosc = makeList("CBSzybkosc", {"wolne", "normalne", "szybkie"}, L + 100);
    CBSzybkosc->SetTop(tempoLine * R + 4);

    BasicGroup->SetHint("Ustawienia podstawowe.");
    // Skips null, so the hints can name the controls of the optional rows whether or not those
    // were built. It has to run after all rows exist.
    auto hint = [](const AnsiString& text, std::initializer_list<TControl*> controls) {
        for (TControl* c : controls)
            if (c) c->SetHint(text);
    };
    hint("Początkowy poziom trudności."_a, {CkPoziom, EPoziom, UDPoziom});
    hint("Ilość czasu przeznaczonego na trening."_a, {CkCzasTreningu, ECzasTreningu, UDCzasTreningu});
    hint("Maksymalna ilość czasu przeznaczona\nna rozwiązanie pojedyńczego zadania."_a,
         {CkCzasReakcji, ECzasReakcji, UDCzasReakcji});
    hint("Maksymalna liczba dopuszczalnych poprawek\ndla pojedyńczego zadania."_a,
         {CkLiczbaPoprawek, ELiczbaPoprawek, UDLiczbaPoprawek});
    hint("Maksymalna liczba dostępnych\nodtworzeń prezentacji dźwiękowej\ndla pojedyńczego zadania."_a,
         {CkLiczbaPowtPrez, ELiczbaPowtPrez, UDLiczbaPowtPrez});
    hint("Minimalna liczba wykonanych zadań\npotrzebnych do kwalifikacji poziomu."_a,
         {LMinLiczbaZadan, EMinLiczbaZadan, UDMinLiczbaZadan});
    hint("Informacja wyswietlana na pasku\nkontrolnym cwiczenia.", {LInfoPanel, CBInfoPanel});
    hint("Opóźnienia pomiędzy zdarzeniami podczas zadania."_a, {LSzybkosc, CBSzybkosc});
}

// --- Thresholds

void CBasePanelCont::BuildThresholdGroup(TPanel* hostPanel, TComponent* owner, TColor groupColour) {
    const int W = 185;
    const int H = 120;
    // Placed from the bottom edge of the host panel, 15 above it, so the host's height must be
    // final by now. Left 225 leaves a gap of 10 after the basic group, which spans 15 to 215.
    PRegulacjaPoziomuTrudnosci = MakeGroup(hostPanel, owner, 225, hostPanel->Height() - H - 15, W, H);
    PRegulacjaPoziomuTrudnosci->SetName("PRegulacjaPoziomuTrudnosci");
    PRegulacjaPoziomuTrudnosci->SetHint("Progi poziomu trudności"_a);
    ThresholdShape = MakeShape(PRegulacjaPoziomuTrudnosci, owner, groupColour, 0, 0, W, H);
    ThresholdTitle = MakeTitle(PRegulacjaPoziomuTrudnosci, owner, "Progi poziomu trudności"_a);

    // Top of text line k, counted from 1 because the title takes the space above. With H = 120 it
    // is 76 * k / 3 + 10, which gives 35, 60 and 86.
    auto lineTop = [&](int k) { return (H - H / 5 - H / 6) * k / 3 + H / 12; };
    auto label = [&](const AnsiString& caption, int left, int k) {
        auto* l = new TLabel(owner);
        l->SetParent(PRegulacjaPoziomuTrudnosci);
        l->SetTransparent(true);
        l->SetCaption(caption);
        l->SetLeft(left);
        l->SetTop(lineTop(k));
        return l;
    };
    LPoziomWyzszy = label("wyższy"_a, W / 5, 1);
    LPoziomNizszy = label("niższy"_a, W / 5, 2);
    LPoziomAktualny = label("aktualny", W / 5, 3);

    // The two ranges are offset by the required distance of 15: upper 15 to 100, lower 0 to 85.
    // Thus for each allowed upper value there is an allowed lower one, and the other way round.
    UDPoziomWyzszy = MakeUpDown(PRegulacjaPoziomuTrudnosci, owner, "UDPoziomWyzszy", 15, 100, 80, W * 3 / 5 + 25);
    CentreOn(*UDPoziomWyzszy, *LPoziomWyzszy);
    UDPoziomNizszy = MakeUpDown(PRegulacjaPoziomuTrudnosci, owner, "UDPoziomNizszy", 0, 85, 60, W * 3 / 5 + 25);
    CentreOn(*UDPoziomNizszy, *LPoziomNizszy);

    EPoziomWyzszy = MakeNumberEdit(PRegulacjaPoziomuTrudnosci, owner, "EPoziomWyzszy", "80", W * 3 / 5);
    CentreOn(*EPoziomWyzszy, *LPoziomWyzszy);
    UDPoziomWyzszy->SetAssociate(EPoziomWyzszy);
    EPoziomNizszy = MakeNumberEdit(PRegulacjaPoziomuTrudnosci, owner, "EPoziomNizszy", "60", W * 3 / 5);
    CentreOn(*EPoziomNizszy, *LPoziomNizszy);
    UDPoziomNizszy->SetAssociate(EPoziomNizszy);
    // Unlike the number rows, these edits get a check that may also move the other threshold.
    for (TEdit* e : {EPoziomWyzszy, EPoziomNizszy}) {
        e->OnEnter = [this](TObject* sender) { SaveEditText(sender); };
        e->OnExit = [this](TObject* sender) { ValidateThresholdEdit(sender); };
    }
    UDPoziomWyzszy->OnClick = [this](TObject* sender, TUDBtnType b) { UpperThresholdChanged(sender, b); };
    UDPoziomNizszy->OnClick = [this](TObject* sender, TUDBtnType b) { LowerThresholdChanged(sender, b); };

    EPoziomAktualny = MakeNumberEdit(PRegulacjaPoziomuTrudnosci, owner, "EPoziomAktualny",
                                     EPoziomNizszy->Text() + "-" + EPoziomWyzszy->Text(), W * 3 / 5);
    // For display only: the threshold handlers rewrite this text, and it has no up-down. It is
    // wider than the other edits because it shows two numbers.
    EPoziomAktualny->SetReadOnly(true);
    EPoziomAktualny->SetWidth(42);
    CentreOn(*EPoziomAktualny, *LPoziomAktualny);

    for (int k = 1; k <= 3; ++k) PercentLabels[k - 1] = label("%", W * 4 / 5 + 10, k);

    const AnsiString upperHint = "Procent poprawnych odpowiedzi koniecznych\ndo klasyfikacji na poziom wyższy."_a;
    const AnsiString lowerHint =
        "Procent poprawnych odpowiedzi, poniżej którego\nnastępuje klasyfikacja na poziom niższy."_a;
    for (TControl* c : {static_cast<TControl*>(LPoziomWyzszy), static_cast<TControl*>(UDPoziomWyzszy),
                        static_cast<TControl*>(EPoziomWyzszy)})
        c->SetHint(upperHint);
    for (TControl* c : {static_cast<TControl*>(LPoziomNizszy), static_cast<TControl*>(UDPoziomNizszy),
                        static_cast<TControl*>(EPoziomNizszy)})
        c->SetHint(lowerHint);
}

// --- Peripherals and feedback

namespace {

// Sets the initial state without a callback. A caller that needs a click rule attaches it
// afterwards.
TCheckBox* MakeCheck(TPanel* group, TComponent* owner, const char* name, const AnsiString& caption, bool checked,
                     TColor colour, int left, int top, int width) {
    auto* box = new TCheckBox(owner);
    box->SetParent(group);
    box->SetName(name);
    box->SetCaption(caption);
    box->SetChecked(checked, AllowCallback::No);
    box->SetColor(colour);
    box->SetBounds(left, top, width, box->Height());
    return box;
}

}  // namespace

// Keyboard and mouse start checked, so the rule that one input device stays chosen holds before
// the first click. The same handler serves all four boxes and learns from the sender which one was
// clicked.
void CBasePanelCont::BuildPeripheralsGroup(TPanel* hostPanel, TComponent* owner, TColor groupColour) {
    const int W = 175;
    const int H = 120;
    PeripheralsGroup = MakeGroup(hostPanel, owner, 420, hostPanel->Height() - H - 15, W, H);
    PeripheralsShape = MakeShape(PeripheralsGroup, owner, groupColour, 0, 0, W, H);
    PeripheralsTitle = MakeTitle(PeripheralsGroup, owner, "Urządzenia peryferyjne"_a);
    CkKlawiatura = MakeCheck(PeripheralsGroup, owner, "CkKlawiatura", "klawiatura", true, groupColour, W / 8,
                             H * 3 / 12, W * 4 / 5);
    CkPanel = MakeCheck(PeripheralsGroup, owner, "CkPanel", "panel", false, groupColour, W / 8, H * 5 / 12, W * 4 / 5);
    CkMysz = MakeCheck(PeripheralsGroup, owner, "CkMysz", "mysz", true, groupColour, W / 8, H * 7 / 12, W * 4 / 5);
    CkEkran = MakeCheck(PeripheralsGroup, owner, "CkEkran", "ekran dotykowy", false, groupColour, W / 8, H * 9 / 12,
                        W * 4 / 5);
    for (TCheckBox* box : {CkKlawiatura, CkPanel, CkMysz, CkEkran})
        box->OnClick = [this](TObject* sender) { KeepOneInputDevice(sender); };
}

// These boxes get no click rule: unlike the input devices, all three may be off at once.
void CBasePanelCont::BuildFeedbackGroup(TPanel* hostPanel, TComponent* owner, TColor groupColour) {
    const int W = 175;
    const int H = 86;
    FeedbackGroup = MakeGroup(hostPanel, owner, 420, 15, W, H);
    FeedbackShape = MakeShape(FeedbackGroup, owner, groupColour, 0, 0, W, H);
    FeedbackTitle = MakeTitle(FeedbackGroup, owner, "Inf. zwrotna o wykonaniu");
    CkInformacjaWzrokowa = MakeCheck(FeedbackGroup, owner, "CkInformacjaWzrokowa", "wzrokowa", true, groupColour,
                                     W / 8, H * 6 / 20, W * 4 / 5);
    CkInformacjaSluchowa = MakeCheck(FeedbackGroup, owner, "CkInformacjaSluchowa", "słuchowa"_a, false, groupColour,
                                     W / 8, H * 10 / 20, W * 4 / 5);
    CkInformacjaZmianyPoziomu = MakeCheck(FeedbackGroup, owner, "CkInformacjaZmianyPoziomu", "zmiana poziomu", false,
                                          groupColour, W / 8, H * 14 / 20, W * 4 / 5);
}

// --- Names and dialog buttons

void CBasePanelCont::PrefixControlNames(TWinControl* container, const AnsiString& prefix) {
    if (!container) return;
    // Goes through the container's children; the container keeps its own name. A second run over
    // the same controls would put the prefix on twice.
    for (int i = 0; i < container->ControlCount(); ++i) {
        TControl* c = container->Controls(i);
        AnsiString name = c->Name();
        // The counter is a member, so numbering goes on through nested containers and later calls,
        // and two unnamed controls do not get the same number.
        if (name.IsEmpty()) name = Num(UnnamedCount++);
        c->SetName(prefix + name);
        const AnsiString cls = c->ClassName();
        // Compares the exact class name, so a class derived from TPanel is renamed but its
        // children are not visited. The match is also what justifies the cast.
        if (cls == "TGroupBox" || cls == "TPanel") PrefixControlNames(static_cast<TWinControl*>(c), prefix);
    }
}

// Turns the form into a modal dialog with two buttons under the host panel. The panel's position
// and size must be final, as the buttons are placed from them.
void CBasePanelCont::BuildDialogButtons(TPanel* hostPanel, TForm* form) {
    if (!hostPanel || !form) return;
    // Automatic sizing is off while the border and buttons change, and comes back at the end so
    // that the form fits the finished content once.
    form->SetAutoSize(false);
    form->SetBorderStyle(bsDialog);
    form->SetPosition(poScreenCenter);
    form->SetBorderWidth(8);
    form->SetColor(clBtnFace);

    auto makeButton = [&](const char* caption, TModalResult result, int left) {
        auto* button = new TButton(form);
        button->SetParent(form);
        button->SetCaption(caption);
        button->SetModalResult(result);
        button->Font().SetName("MS Sans Serif");
        button->Font().SetSize(8);
        button->SetBounds(left, hostPanel->Top() + hostPanel->Height() + 8, 80, button->Height());
        button->SetVisible(true);
        return button;
    };
    // Buttons from an earlier call go first, so a repeated call leaves one pair; on a null pointer
    // delete does nothing. This button must exist before the cancel button, whose left edge is
    // taken from it: 80 for the width and 8 for the gap.
    delete ApplyButton;
    ApplyButton = makeButton("&Zastosuj", mrOk, hostPanel->Left() + hostPanel->Width() - 80);
    ApplyButton->SetDefault(true);
    delete CancelButton;
    CancelButton = makeButton("&Anuluj", mrCancel, ApplyButton->Left() - 80 - 8);
    CancelButton->SetCancel(true);

    form->SetAutoSize(true);
    hostPanel->SetBevelInner(bvLowered);
    hostPanel->SetBevelOuter(bvNone);
}

// --- Rules

void CBasePanelCont::EnableByCheckBox(TObject* sender) {
    // Ties each check box to the controls it switches. A new switchable row needs an entry here,
    // or clicking its box changes nothing else.
    struct Row {
        TCheckBox* check;
        TEdit* edit;
        TUpDown* upDown;
    };
    const Row rows[] = {{CkPoziom, EPoziom, UDPoziom},
                        {CkCzasTreningu, ECzasTreningu, UDCzasTreningu},
                        {CkCzasReakcji, ECzasReakcji, UDCzasReakcji},
                        {CkLiczbaPoprawek, ELiczbaPoprawek, UDLiczbaPoprawek},
                        {CkLiczbaPowtPrez, ELiczbaPowtPrez, UDLiczbaPowtPrez}};
    for (const Row& row : rows) {
        // Rows that were not built have null pointers. Without the first test a null sender would
        // match them.
        if (!row.check || sender != row.check) continue;
        if (row.edit) row.edit->SetEnabled(row.check->Checked());
        if (row.upDown) row.upDown->SetEnabled(row.check->Checked());
    }
}

// Runs after the click has changed the box. With keyboard and mouse checked, clearing the mouse is
// accepted because the keyboard remains; clearing the keyboard next finds nothing checked and sets
// it again.
void CBasePanelCont::KeepOneInputDevice(TObject* sender) {
    for (TCheckBox* box : {CkEkran, CkKlawiatura, CkMysz, CkPanel})
        if (box && box->Checked()) return;
    // Silently, so the check does not run this rule again.
    if (auto* box = dynamic_cast<TCheckBox*>(sender)) box->SetChecked(true, AllowCallback::No);
}

// One saved text serves all edits, which works because only one has the focus at a time. It must
// be attached to OnEnter wherever a validating handler is attached to OnExit, or a bad entry would
// be replaced by another field's text.
void CBasePanelCont::SaveEditText(TObject* sender) {
    if (auto* edit = dynamic_cast<TEdit*>(sender)) SavedText = edit->Text().Trim();
}

// Shared check for the number edits. On failure it shows a message, puts restore back and leaves
// value untouched, so callers may use value only after Valid. On success the trimmed text stays in
// the edit.
CBasePanelCont::NumberCheck CBasePanelCont::CheckNumberEdit(TEdit& edit, int minimum, int maximum,
                                                            const AnsiString& restore, int& value) {
    const AnsiString text = edit.Text().Trim();
    edit.SetText(text);
    if (!AllDigits(text)) {
        ShowInvalidValue(text);
        edit.SetText(restore);
        return NumberCheck::Invalid;
    }
    // A digit string too long for 32 bits is out of any range the panel has.
    int v = 0;
    // The parse comes first, so v is compared with the limits only when it holds the number. For
    // the training time, "70" parses but exceeds 60 and is refused, while 5 and 60 themselves
    // pass.
    if (!text.TryToInt(v) || v < minimum || v > maximum) {
        ShowOutOfRange(text, minimum, maximum);
        edit.SetText(restore);
        return NumberCheck::OutOfRange;
    }
    value = v;
    return NumberCheck::Valid;
}

// Reads a number without a message and without changing the edit, so the threshold handlers can
// call it on a field that is not yet valid.
int CBasePanelCont::NumberOf(const TEdit& edit) const {
    int v = 0;
    if (edit.Text().TryToInt(v)) return v;
    // Text still being typed: the number the edit held when it was entered (its up-down may
    // have followed a digit typed on the way), else the up-down's position.
    if (edit.Focused() && SavedText.TryToInt(v)) return v;
    // An edit without an up-down has no position to fall back on and yields 0.
    return edit.UpDown() ? edit.UpDown()->Position() : 0;
}

// The range comes from the associated up-down, so changing its Min or Max is enough to change what
// may be typed. The parsed number is not needed here, as the text itself holds the result.
void CBasePanelCont::ValidateNumberEdit(TObject* sender) {
    auto* edit = dynamic_cast<TEdit*>(sender);
    if (!edit || !edit->UpDown()) return;
    int v = 0;
    CheckNumberEdit(*edit, edit->UpDown()->Min(), edit->UpDown()->Max(), SavedText, v);
}

// Checks the typed threshold on its own first; after a failure the old text is back and the other
// threshold stays as it was. A valid value wins, and the other threshold gives way.
void CBasePanelCont::ValidateThresholdEdit(TObject* sender) {
    auto* edit = dynamic_cast<TEdit*>(sender);
    if (!edit || !edit->UpDown() || !EPoziomWyzszy || !EPoziomNizszy) return;
    int v = 0;
    if (CheckNumberEdit(*edit, edit->UpDown()->Min(), edit->UpDown()->Max(), SavedText, v) != NumberCheck::Valid)
        return;
    if (edit == EPoziomWyzszy) {
        // Typing 70 as the upper value with 60 below fails the distance, since 70 < 75, so the
        // lower one becomes 55. Typing 90 leaves the 60 alone.
        if (v < NumberOf(*EPoziomNizszy) + 15) EPoziomNizszy->SetText(Num(v - 15));
        // With the lower value already adjusted, this handler keeps the typed upper one: for 55
        // and 70 it computes 55 + 15 = 70 again. What it adds is the refreshed range text,
        // "56-69".
        LowerThresholdChanged(sender, btNext);
    } else if (edit == EPoziomNizszy) {
        // The mirror case: a lower value of 75 under 80 pushes the upper one to 90. The handler
        // then keeps both and shows "76-89".
        if (v > NumberOf(*EPoziomWyzszy) - 15) EPoziomWyzszy->SetText(Num(v + 15));
        UpperThresholdChanged(sender, btNext);
    }
}

// The upper value leads and the lower one is pulled down when they come too close. From 60 and 80,
// lowering the upper one to 74 gives a lower one of min(60, 59) = 59.
void CBasePanelCont::UpperThresholdChanged(TObject*, TUDBtnType) {
    if (!EPoziomWyzszy || !EPoziomNizszy || !EPoziomAktualny) return;
    const int upper = NumberOf(*EPoziomWyzszy);
    const int lower = std::min(NumberOf(*EPoziomNizszy), upper - 15);
    EPoziomNizszy->SetText(Num(lower));
    EPoziomWyzszy->SetText(Num(upper));
    // The range shown leaves out both thresholds: 59 and 74 appear as "60-73".
    // LowerThresholdChanged builds its text the same way.
    EPoziomAktualny->SetText(Num(lower + 1) + "-" + Num(upper - 1));
}

// The lower value leads here and pushes the upper one up. Since its up-down ends at 85, the upper
// one goes no higher than 100.
void CBasePanelCont::LowerThresholdChanged(TObject*, TUDBtnType) {
    if (!EPoziomWyzszy || !EPoziomNizszy || !EPoziomAktualny) return;
    const int lower = NumberOf(*EPoziomNizszy);
    int upper = NumberOf(*EPoziomWyzszy);
    // At a distance of exactly 15 this assigns the value upper already has, so only a smaller
    // distance changes anything.
    if (lower + 15 >= upper) upper = lower + 15;
    EPoziomNizszy->SetText(Num(lower));
    EPoziomWyzszy->SetText(Num(upper));
    EPoziomAktualny->SetText(Num(lower + 1) + "-" + Num(upper - 1));
}

// Only tells the user; CheckNumberEdit restores the text after it returns.
void CBasePanelCont::ShowInvalidValue(const AnsiString& text) {
    MessageDlg("Nieprawidłowa wartość: "_a + text + "." + "\nMusi być wprowadzona wartość numeryczna dodatnia."_a,
               mtError, mbCancel);
}

// Names the limits passed in, so the message follows the field: the training time shows "5 - 60",
// the corrections "1 - 3".
void CBasePanelCont::ShowOutOfRange(const AnsiString& text, int minimum, int maximum) {
    MessageDlg("Wartość poza zakresem: "_a + text + "." + "\nDopuszczalny zakres to: " + Num(minimum) + " - " +
                   Num(maximum) + ".",
               mtError, mbCancel);
}
