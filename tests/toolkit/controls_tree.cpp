// The control tree: ownership, parents, child order, class names, fonts and colours that
// follow the parent, alignment and auto-size.
#include <vector>

#include "ControlsFixture.h"

namespace {

// Counts its own destruction.
class Tracked : public TComponent {
public:
    Tracked(TComponent* owner, std::vector<int>& log, int id) : TComponent(owner), log_(log), id_(id) {}
    // Logging from the destructor makes the order of ids in the log the order of destruction.
    ~Tracked() override { log_.push_back(id_); }

private:
    // Held by reference, so the log must be declared before the owner is freed and outlive every
    // Tracked that writes to it.
    std::vector<int>& log_;
    int id_;
};

class TrackedLabel : public TLabel {
public:
    TrackedLabel(TComponent* owner, int& deaths) : TLabel(owner), deaths_(deaths) {}
    ~TrackedLabel() override { ++deaths_; }

private:
    int& deaths_;
};

}  // namespace

using TreeTest = ToolkitTest;

// Ids 1, 2 and 3 are created in that order. Deleting 2 by hand logs it and takes it off the
// owner's list; the owner then frees 3 before 1, which gives {2, 3, 1} with no id twice.
TEST_F(TreeTest, OwnerFreesWhatItOwnsLastCreatedFirstAndAFreedComponentLeavesItsOwner) {
    std::vector<int> log;
    auto* owner = new TComponent(nullptr);
    new Tracked(owner, log, 1);
    auto* second = new Tracked(owner, log, 2);
    new Tracked(owner, log, 3);
    ASSERT_EQ(owner->ComponentCount(), 3);

    delete second;
    EXPECT_EQ(owner->ComponentCount(), 2);
    delete owner;
    EXPECT_EQ(log, (std::vector<int>{2, 3, 1}));
}

// Ownership and parenthood are separate links, and either one can free a control. Deleting the
// form frees the panel, and the panel frees the label and edit although another object owns them.
TEST_F(TreeTest, ParentFreesItsChildrenWhoeverOwnsThem) {
    // Controls owned by one object and placed on another's panel go with the panel.
    auto owner = std::make_unique<TComponent>(nullptr);
    // Without an owner the form is the test's own to delete.
    auto* form = new TForm(nullptr);
    auto* panel = new TPanel(form);
    panel->SetParent(form);
    int deaths = 0;
    auto* label = new TrackedLabel(owner.get(), deaths);
    label->SetParent(panel);
    auto* edit = new TEdit(owner.get());
    edit->SetParent(panel);
    ASSERT_EQ(owner->ComponentCount(), 2);

    delete form;
    EXPECT_EQ(deaths, 1);
    // Had either control stayed on the list, the owner would free it a second time when the
    // unique_ptr goes.
    EXPECT_EQ(owner->ComponentCount(), 0);  // both left their owner on the way
}

TEST_F(TreeTest, AChildFreedOnItsOwnLeavesItsParentAndReparentingMovesIt) {
    TForm* form = ShownForm();
    auto* a = Make<TPanel>(form, 0, 0, 10, 10);
    auto* b = Make<TLabel>(form, 0, 0, 10, 10);
    auto* c = Make<TEdit>(form, 0, 0, 10, 10);
    ASSERT_EQ(form->ControlCount(), 3);

    // Removes the middle child; the ones after it move up, so c goes from index 2 to 1.
    delete b;
    ASSERT_EQ(form->ControlCount(), 2);
    EXPECT_EQ(form->Controls(0), a);
    EXPECT_EQ(form->Controls(1), c);

    // Setting a new parent also takes the control off the old one's list, so the form is left with
    // `a` alone.
    c->SetParent(a);
    EXPECT_EQ(form->ControlCount(), 1);
    ASSERT_EQ(a->ControlCount(), 1);
    EXPECT_EQ(c->Parent(), a);
    // A control inside itself would make the tree a cycle, so this is refused with an exception.
    EXPECT_THROW(a->SetParent(a), EInvalidOperation);
}

// Index 0 is the back and the last index the front. From a, b, c, BringToFront gives b, c, a, and
// SendToBack restores a, b, c.
TEST_F(TreeTest, ChildOrderIsCreationOrderAndFrontBackMoveWithinIt) {
    TForm* form = ShownForm();
    auto* a = Make<TLabel>(form, 0, 0, 10, 10);
    auto* b = Make<TShape>(form, 0, 0, 10, 10);
    auto* c = Make<TLabel>(form, 0, 0, 10, 10);
    a->BringToFront();
    EXPECT_EQ(form->Controls(0), b);
    EXPECT_EQ(form->Controls(2), a);
    a->SendToBack();
    EXPECT_EQ(form->Controls(0), a);
    EXPECT_EQ(form->Controls(2), c);
}

TEST_F(TreeTest, ClassNamesAreTheExactPlatformNames) {
    TComponent owner(nullptr);
    struct Case {
        // The name is read through the base pointer, so it has to come from the object's real
        // class and not from the pointer's type.
        TComponent* object;
        const char* name;
    };
    // The created objects belong to the local owner and go with it; the application and screen
    // stay the fixture's.
    const Case cases[] = {
        {new TEdit(&owner), "TEdit"},          {new TUpDown(&owner), "TUpDown"},
        {new TComboBox(&owner), "TComboBox"},  {new TCheckBox(&owner), "TCheckBox"},
        {new TRadioButton(&owner), "TRadioButton"}, {new TGroupBox(&owner), "TGroupBox"},
        {new TPanel(&owner), "TPanel"},        {new TLabel(&owner), "TLabel"},
        {new TShape(&owner), "TShape"},        {new TImage(&owner), "TImage"},
        {new TSpeedButton(&owner), "TSpeedButton"}, {new TButton(&owner), "TButton"},
        {new TForm(&owner), "TForm"},          {new TTimer(&owner), "TTimer"},
        {app.get(), "TApplication"},           {screen.get(), "TScreen"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.object->ClassName(), c.name);
}

TEST_F(TreeTest, FindComponentMatchesNamesWithoutCase) {
    TComponent owner(nullptr);
    auto* edit = new TEdit(&owner);
    edit->SetName("EPoziom");
    EXPECT_EQ(owner.FindComponent("epoziom"), edit);
    // The whole name has to match; a name that merely begins alike finds nothing.
    EXPECT_EQ(owner.FindComponent("EPoziomX"), nullptr);
    EXPECT_EQ(owner.FindComponent(""), nullptr);
}

TEST_F(TreeTest, FontAndColourFollowTheParentUntilTheControlSetsItsOwn) {
    TForm* form = ShownForm();
    auto* panel = Make<TPanel>(form, 0, 0, 100, 100);
    auto* label = Make<TLabel>(panel, 0, 0, 10, 10);
    auto* shape = Make<TShape>(panel, 0, 0, 10, 10);
    panel->Font().SetName("Arial");
    panel->Font().SetSize(12);
    panel->SetColor(clSkyBlue);
    // The label existed before the panel's font was changed, so the change is passed down to it
    // and not just read at creation.
    EXPECT_EQ(label->Font().Name(), "Arial");
    EXPECT_EQ(label->Font().Size(), 12);
    EXPECT_EQ(label->Color(), clSkyBlue);     // labels take the parent's colour
    EXPECT_NE(shape->Color(), clSkyBlue);     // shapes do not

    label->Font().SetSize(20);
    // Changing one property through Font() is enough to cut the link to the parent's font, so the
    // panel's later size 9 does not reach this label.
    EXPECT_FALSE(label->ParentFont());
    panel->Font().SetSize(9);
    EXPECT_EQ(label->Font().Size(), 20);
    label->SetColor(clRed);
    panel->SetColor(clWhite);
    EXPECT_EQ(label->Color(), clRed);

    // A control placed later takes the font it finds.
    auto* late = Make<TCheckBox>(panel, 0, 0, 10, 10);
    // Created after the panel went from 12 to 9, so it starts with 9.
    EXPECT_EQ(late->Font().Size(), 9);
    EXPECT_EQ(late->Font().Name(), "Arial");
}

TEST_F(TreeTest, AlignedChildrenFillWhatTheBevelsLeaveAndFollowResizing) {
    TForm* form = ShownForm();
    auto* panel = Make<TPanel>(form, 10, 10, 200, 100);
    panel->SetBevelOuter(bvRaised);
    panel->SetBevelInner(bvLowered);
    panel->SetBevelWidth(2);
    auto* top = Make<TPanel>(panel, 0, 0, 50, 20);
    top->SetAlign(alTop);
    auto* label = Make<TLabel>(panel, 0, 0, 10, 10);
    label->SetAlign(alClient);
    EXPECT_EQ(top->BoundsRect(), Rect(4, 4, 196, 24));
    EXPECT_EQ(label->BoundsRect(), Rect(4, 24, 196, 96));

    panel->SetBounds(10, 10, 300, 200);
    EXPECT_EQ(label->BoundsRect(), Rect(4, 24, 296, 196));
    // Hidden aligned controls give their space to the others.
    top->Hide();
    // The 20 pixels of the hidden panel go to the label, whose top moves from 24 to 4.
    EXPECT_EQ(label->BoundsRect(), Rect(4, 4, 296, 196));
}

TEST_F(TreeTest, ResizeRunsOnlyWhenTheSizeChanges) {
    TForm* form = ShownForm();
    auto* panel = Make<TPanel>(form, 0, 0, 50, 50);
    int resizes = 0;
    // Attached after Make has set the first bounds, so that sizing is not counted. The next call
    // moves the panel but keeps it 50x50.
    panel->OnResize = [&](TObject*) { ++resizes; };
    panel->SetBounds(5, 5, 50, 50);
    EXPECT_EQ(resizes, 0);
    panel->SetWidth(60);
    EXPECT_EQ(resizes, 1);
}

TEST_F(TreeTest, AutoSizeLabelsMeasureTheirTextAgainAtEveryChange) {
    TForm* form = ShownForm();
    auto* label = Make<TLabel>(form, 10, 10, 0, 0);
    label->Font().SetName("Arial");
    label->Font().SetSize(10);
    label->SetCaption("abc");
    const int small = label->Width();
    EXPECT_GT(small, 0);
    // The height was given as 0, so it can come only from measuring the text.
    EXPECT_EQ(label->Height(), fonts::Measure(label->Font(), "abc").Y);

    label->SetCaption("abcabc");
    EXPECT_GT(label->Width(), small);
    const int wide = label->Width();
    label->Font().SetSize(20);
    // The caption is unchanged here: a new font size alone has to trigger measuring.
    EXPECT_GT(label->Width(), wide);

    // An empty text keeps the height of a line.
    label->SetCaption("");
    EXPECT_GT(label->Height(), 0);

    // Without auto-size, and when aligned, the size stays what it was given.
    label->SetCaption("abc");
    // Must come before the bounds are set, or the next caption would replace the width of 7 with
    // the text's own.
    label->SetAutoSize(false);
    label->SetBounds(10, 10, 7, 7);
    label->SetCaption("a much longer text");
    EXPECT_EQ(label->Width(), 7);
}

TEST_F(TreeTest, RightJustifiedAutoSizeLabelKeepsItsRightEdge) {
    TForm* form = ShownForm();
    auto* label = Make<TLabel>(form, 0, 0, 0, 0);
    label->SetAlignment(taRightJustify);
    label->SetCaption("x");
    // Puts the right edge at 200 whatever the width of "x" is. When the longer caption widens the
    // label, Left has to drop by the same amount.
    label->SetLeft(200 - label->Width());
    label->SetCaption("xxxxxxxx");
    EXPECT_EQ(label->Left() + label->Width(), 200);
}

TEST_F(TreeTest, DeleteLaterFromTheComponentsOwnHandler) {
    TForm* form = ShownForm();
    auto* button = Make<TButton>(form, 10, 10, 50, 20);
    bool ran = false;
    button->OnClick = [&](TObject* sender) {
        ran = true;
        // Freeing the button at once would destroy it while its own click is still running, so the
        // deletion is put off.
        static_cast<TComponent*>(static_cast<TButton*>(sender))->DeleteLater();
    };
    // The point lies inside the button, which covers 10..60 across and 10..30 down.
    backend.Click(form, 20, 20);
    EXPECT_TRUE(ran);
    EXPECT_EQ(form->ControlCount(), 1);  // still there until the loop gets control back
    // The loop carries out the postponed deletion, and the button leaves its parent's list.
    app->ProcessMessages();
    EXPECT_EQ(form->ControlCount(), 0);
}

TEST_F(TreeTest, ApplicationAndScreenPointersCanBeSwapped) {
    // The module installs the host's objects; everything keeps working through the new ones.
    TApplication hostApp;
    TScreen hostScreen;
    hostScreen.SetPixelsPerInch(120);
    Application = &hostApp;
    Screen = &hostScreen;
    TForm* form = nullptr;
    // Fills in the pointer passed by reference, makes the application the form's owner and, as
    // this is its first form, its main form.
    hostApp.CreateForm(form);
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->PixelsPerInch(), 120);  // the host's screen, not a fixed 96
    EXPECT_EQ(form->Owner(), &hostApp);
    EXPECT_EQ(hostApp.MainForm(), form);
    form->Show();
    EXPECT_EQ(hostScreen.ActiveForm(), form);
    EXPECT_EQ(hostScreen.Width(), 1024);
    // Both host objects are locals, so the globals must point back to the fixture's before this
    // scope ends and leaves them dangling.
    Application = app.get();
    Screen = screen.get();
}
