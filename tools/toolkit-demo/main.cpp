// toolkit-demo: one form with every kind of control the toolkit has.
//
//   toolkit-demo                      a window, when a display is there
//   toolkit-demo --headless --png F   no window: draws the form into the PNG file F
//   toolkit-demo --png F              with a display too: writes F once the form is up
//   toolkit-demo --quit-after MS      ends by itself after MS milliseconds (for screenshots)
//
// Without a display the demo runs headless whatever it was asked; it then writes
// "toolkit-demo.png" unless --png names another file.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "DateTime.h"
#include "SdlAudio.h"
#include "SdlBackend.h"
#include "Toolkit.h"

namespace {

// For literals with Polish letters or other characters outside ASCII; plain literals in this
// program hold ASCII only.
AnsiString operator""_u(const char* text, std::size_t length) { return AnsiString::FromUtf8(std::string_view(text, length)); }

// A speed button that draws itself, as the module's bar buttons do: a coloured face inside
// a 3-pixel strip, the caption centred, and a frame.
class ColourButton : public TSpeedButton {
public:
    using TSpeedButton::TSpeedButton;
    AnsiString ClassName() const override { return "ColourButton"; }
    TColor Face = clLime;

protected:
    // The order matters: the face is filled first, then the caption goes on top, then the frame.
    // Sizes are read from the control on each call, so the drawing follows its bounds.
    void Paint() override {
        TCanvas& c = *Canvas();
        c.Brush.Style = bsSolid;
        c.Brush.Color = Pressed() ? clYellow : Face;
        c.FillRect(Rect(3, 3, Width() - 3, Height() - 3));
        c.Font.SetName("Arial");
        c.Font.SetSize(14);
        c.Font.SetStyle(fsBold);
        c.Font.SetColor(clBlack);
        // Stays clear for the rest of the method. With a solid brush the text would get a
        // background box, and the closing Rectangle would fill over the face and the caption.
        c.Brush.Style = bsClear;
        TPoint size = c.TextExtent(Caption());
        // Centred by the measured size: a caption 90 pixels wide on a 180 pixel button starts at x
        // = 45.
        c.TextOut((Width() - size.X) / 2, (Height() - size.Y) / 2, Caption());
        c.Pen.Color = clNavy;
        c.Pen.Width = 2;
        c.Rectangle(Rect(0, 0, Width(), Height()));
    }
};

// A short two-tone chime, made here so the demo needs no files.
std::vector<std::uint8_t> Chime() {
    // Three tenths of a second: 22050 * 3 / 10 = 6615 frames of two bytes each, or 13230 bytes of
    // sound after the 44-byte WAV header.
    const int rate = 22050, frames = rate * 3 / 10;
    std::vector<std::uint8_t> w(44 + static_cast<std::size_t>(frames) * 2);
    std::size_t at = 0;
    // Writes the low byte first, as WAV requires, and moves `at` on: 22050 in four bytes becomes
    // 22 56 00 00. The buffer has its final size already, so the calls below must add up to
    // exactly that size.
    auto put = [&](std::uint32_t v, int bytes) { for (int i = 0; i < bytes; ++i) w[at++] = static_cast<std::uint8_t>(v >> (8 * i)); };
    auto tag = [&](const char* t) { for (int i = 0; i < 4; ++i) w[at++] = static_cast<std::uint8_t>(t[i]); };
    // The RIFF size leaves out its own tag and size field: 36 + 13230 = 13266, eight less than the
    // whole buffer.
    tag("RIFF"); put(36 + frames * 2, 4); tag("WAVE");
    // A 16-byte format block: PCM, one channel, the sample rate, 44100 bytes a second, 2 bytes a
    // frame, 16 bits a sample. The byte rate and frame size follow from the others and must change
    // with them.
    tag("fmt "); put(16, 4); put(1, 2); put(1, 2); put(rate, 4); put(rate * 2, 4); put(2, 2); put(16, 2);
    tag("data"); put(frames * 2, 4);
    for (int i = 0; i < frames; ++i) {
        double t = static_cast<double>(i) / rate;
        double f = i < frames / 2 ? 660.0 : 880.0;
        // The modulo starts the decay again for the second tone: frame 3307 gives exp(0) = 1,
        // while the first tone has faded to about 0.0025 by then.
        double envelope = std::exp(-6.0 * (i % (frames / 2)) / (frames / 2.0));
        // The peak of 8000 is about a quarter of the 16-bit range. Going through uint16_t keeps
        // the bits of a negative sample, so -2 is stored as FE FF.
        put(static_cast<std::uint16_t>(static_cast<std::int16_t>(8000 * envelope * std::sin(2 * M_PI * f * t))), 2);
    }
    return w;
}

// A picture for the image control: a small colour wheel on white, drawn at 32 x 32 and
// shown stretched.
TBitmap Wheel() {
    TBitmap bmp(32, 32, 0xFFFFFFFF);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            // 15.5 is the middle of the pixel indexes 0 to 31, so the wheel is symmetrical and the
            // centre falls between pixels.
            double dx = x - 15.5, dy = y - 15.5;
            // Pixels outside the circle keep the white they were created with.
            if (dx * dx + dy * dy > 15.5 * 15.5) continue;
            double a = std::atan2(dy, dx);
            // The three phases are a third of a turn apart, so each colour peaks in its own
            // direction. Values stay within 0 to 255 and fit their byte: just right of the centre
            // red is near 255, green and blue near 63.
            auto ch = [&](double phase) { return static_cast<std::uint32_t>(127.5 + 127.5 * std::cos(a + phase)); };
            bmp.Pixels()[static_cast<std::size_t>(y) * 32 + x] = 0xFF000000u | ch(0) << 16 | ch(2.094) << 8 | ch(4.189);
        }
    return bmp;
}

// The constructor builds the whole window at fixed pixel positions. Each control names the form as
// its owner, which governs its lifetime, and separately a parent, which decides where it appears
// and what its bounds are relative to. Only controls that an event handler uses later are kept as
// members.
class DemoForm : public TForm {
public:
    explicit DemoForm(TComponent* owner) : TForm(owner) {
        SetName("DemoForm");
        SetCaption("Przegląd kontrolek"_u);
        SetBorderStyle(bsSingle);
        SetPosition(poScreenCenter);
        SetClientWidth(760);
        SetClientHeight(540);
        SetColor(clBtnFace);
        Font().SetName("MS Sans Serif");
        // A negative height measures the characters without the line's extra spacing: 11 pixels
        // are about 8 points at 96 dpi, the size the small label below names in its text.
        Font().SetHeight(-11);

        // Panels, one per bevel kind.
        const struct { TBevelCut outer, inner; const char* caption; } bevels[] = {
            {bvRaised, bvNone, "bvRaised"}, {bvLowered, bvNone, "bvLowered"}, {bvSpace, bvNone, "bvSpace"},
            {bvNone, bvNone, "bvNone"}, {bvRaised, bvLowered, "bvRaised + bvLowered"}};
        // Panels of 136 pixels every 148 leave gaps of 12; the fifth starts at 604 and ends at
        // 740, inside the client width of 760.
        for (int i = 0; i < 5; ++i) {
            auto* p = new TPanel(this);
            p->SetParent(this);
            p->SetBounds(12 + i * 148, 12, 136, 44);
            p->SetBevelOuter(bevels[i].outer);
            p->SetBevelInner(bevels[i].inner);
            p->SetBevelWidth(2);
            p->SetCaption(bevels[i].caption);
        }

        auto* big = new TLabel(this);
        big->SetParent(this);
        big->SetBounds(12, 68, 500, 40);
        big->Font().SetName("Arial");
        big->Font().SetSize(24);
        big->Font().SetStyle(fsBold);
        big->Font().SetColor(clNavy);
        big->SetCaption("Zażółć gęślą jaźń"_u);

        // Sets no font of its own, so it shows the one given to the form.
        auto* small = new TLabel(this);
        small->SetParent(this);
        small->SetBounds(12, 112, 500, 16);
        small->SetCaption("ĄĆĘŁŃÓŚŹŻ ąćęłńóśźż — MS Sans Serif, 8 punktów"_u);

        clock_ = new TLabel(this);
        clock_->SetParent(this);
        clock_->SetBounds(520, 80, 228, 24);
        clock_->Font().SetName("Arial");
        clock_->Font().SetSize(14);
        clock_->SetCaption("Czas: 0 s");

        auto* frame = new TShape(this);
        frame->SetParent(this);
        frame->SetBounds(12, 140, 160, 90);
        frame->Pen().Color = clRed;
        frame->Pen().Width = 6;
        frame->Brush().Color = clYellow;

        auto* ellipse = new TShape(this);
        ellipse->SetParent(this);
        ellipse->SetShape(stEllipse);
        ellipse->SetBounds(184, 140, 120, 90);
        ellipse->Pen().Color = clGreen;
        ellipse->Pen().Width = 3;
        ellipse->Brush().Color = clSkyBlue;

        auto* picture = new TImage(this);
        picture->SetParent(this);
        picture->SetBounds(316, 140, 90, 90);
        picture->SetStretch(true);
        picture->Picture().Bitmap() = Wheel();

        // Number edit with its up-down, as the settings panel has them.
        auto* levelLabel = new TLabel(this);
        levelLabel->SetParent(this);
        levelLabel->SetBounds(420, 146, 80, 16);
        levelLabel->SetCaption("Poziom:");
        auto* level = new TEdit(this);
        level->SetParent(this);
        level->SetName("EPoziom");
        level->SetBounds(500, 142, 25, 24);
        level->SetColor(clInfoBk);
        // Starts at x = 525, right where the 25 pixel edit ends, so the two look like one control.
        // The range is set before the position, so that 3 is already a valid value.
        auto* upDown = new TUpDown(this);
        upDown->SetParent(this);
        upDown->SetName("UDPoziom");
        upDown->SetBounds(525, 142, 17, 24);
        upDown->SetMin(1);
        upDown->SetMax(10);
        upDown->SetAssociate(level);
        upDown->SetPosition(3);

        auto* infoLabel = new TLabel(this);
        infoLabel->SetParent(this);
        infoLabel->SetBounds(420, 182, 80, 16);
        infoLabel->SetCaption("Informacja:");
        auto* info = new TComboBox(this);
        info->SetParent(this);
        info->SetStyle(csDropDownList);
        info->SetBounds(500, 178, 100, 24);
        info->SetColor(clInfoBk);
        info->Items().Add("brak");
        info->Items().Add("poziom");
        info->Items().Add("wszystko");
        // Comes after the items, since index 1 needs "poziom" to be in the list.
        info->SetItemIndex(1);

        auto* check = new TCheckBox(this);
        check->SetParent(this);
        check->SetBounds(420, 210, 200, 20);
        check->SetCaption("Czas reakcji");
        check->SetChecked(true, AllowCallback::No);

        auto* group = new TGroupBox(this);
        group->SetParent(this);
        group->SetBounds(12, 244, 200, 110);
        group->SetCaption("Tempo");
        const char* tempos[] = {"wolne", "średnie", "szybkie"};
        for (int i = 0; i < 3; ++i) {
            auto* rb = new TRadioButton(this);
            // The group box is the parent, so the bounds count from its corner and the three
            // buttons exclude one another as a set. Their tops at 22, 48 and 74 fit into its
            // height of 110.
            rb->SetParent(group);
            rb->SetBounds(12, 22 + i * 26, 170, 20);
            rb->SetCaption(AnsiString::FromUtf8(tempos[i]));
            if (i == 1) rb->SetChecked(true, AllowCallback::No);
        }

        auto* ready = new ColourButton(this);
        ready->SetParent(this);
        ready->SetBounds(228, 250, 180, 60);
        ready->SetCaption("GOTOWE");
        // clicks_ is created further down; the handler reads the member only when clicked, and by
        // then it is set. The counter goes up first, so the first click shows 1.
        ready->OnClick = [this](TObject*) { clicks_->SetCaption("Kliknięto GOTOWE: "_u + AnsiString::IntToStr(++readyClicks_)); };

        auto* again = new ColourButton(this);
        again->SetParent(this);
        again->SetBounds(420, 250, 180, 60);
        again->Face = clAqua;
        again->SetCaption("DALEJ");
        // Playback goes on after the handler returns, so the sound lives in a member that lasts as
        // long as the form.
        again->OnClick = [this](TObject*) { Sound().PlayMemory(chime_.data(), chime_.size(), SND_ASYNC | SND_MEMORY); };

        clicks_ = new TLabel(this);
        clicks_->SetParent(this);
        clicks_->SetBounds(228, 320, 380, 16);
        clicks_->SetCaption("Kliknij GOTOWE albo DALEJ (dźwięk)."_u);

        // A bar across the bottom, lowered, holding the push buttons.
        auto* bar = new TPanel(this);
        bar->SetParent(this);
        bar->SetAlign(alBottom);
        bar->SetHeight(56);
        bar->SetBevelOuter(bvLowered);
        bar->SetColor(13740163);
        bar->SetCaption("");

        auto* message = new TButton(this);
        // Placed relative to the bar, so the button moves with it.
        message->SetParent(bar);
        message->SetBounds(12, 14, 120, 28);
        message->SetCaption("&Komunikat");
        message->OnClick = [](TObject*) {
            MessageDlg("Moduł: to jest komunikat próbny.\nDruga linia: ĄĆĘŁŃÓŚŹŻ."_u, mtInformation, mbOK);
        };

        auto* close = new TButton(this);
        close->SetParent(bar);
        // Leaves the same 12 pixel margin on the right as the first button has on the left: x =
        // 628. The 760 repeats the client width set above and has to follow it.
        close->SetBounds(760 - 12 - 120, 14, 120, 28);
        close->SetCaption("&Zamknij");
        // Lets Escape press this button too.
        close->SetCancel(true);
        close->OnClick = [this](TObject*) { Close(); };

        timer_ = new TTimer(this);
        timer_->SetInterval(1000);
        // The first tick comes after a full second and shows 1, following the 0 written when the
        // label was made.
        timer_->OnTimer = [this](TObject*) { clock_->SetCaption("Czas: " + AnsiString::IntToStr(++seconds_) + " s"); };
    }

private:
    TLabel* clock_ = nullptr;
    TLabel* clicks_ = nullptr;
    TTimer* timer_ = nullptr;
    int seconds_ = 0;
    int readyClicks_ = 0;
    // Member initialisers run before the constructor's body, so the sound is ready when the button
    // that plays it is made.
    std::vector<std::uint8_t> chime_ = Chime();
};

int Usage() {
    std::fprintf(stderr, "usage: toolkit-demo [--headless] [--png FILE] [--quit-after MS]\n");
    return 2;
}

}  // namespace

// Returns 0 when the demo ran or drew its picture, 1 when the picture could not be written or an
// exception arrived, and 2 for wrong arguments.
int main(int argc, char** argv) {
    bool headless = false;
    std::string png;
    // -1 means the option was not given; 0 is a valid delay.
    long quitAfterMs = -1;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--headless") == 0) headless = true;
        else if (std::strcmp(argv[i], "--png") == 0 && i + 1 < argc) png = argv[++i];
        else if (std::strcmp(argv[i], "--quit-after") == 0 && i + 1 < argc) {
            char* end = nullptr;
            quitAfterMs = std::strtol(argv[++i], &end, 10);
            // Text after the number, as in "500ms", is refused along with negative values.
            if (!end || *end || quitAfterMs < 0) return Usage();
        } else return Usage();
    }
    // With --headless the display is not even tried, because the second operand is then skipped.
    if (!headless && !InstallSdlBackend()) {
        std::fprintf(stderr, "toolkit-demo: no display, drawing into a PNG instead\n");
        headless = true;
    }
    // With a window an empty name stays empty and means that no picture is written.
    if (headless && png.empty()) png = "toolkit-demo.png";
    if (!headless) InstallSdlAudio();

    try {
        DemoForm* form = nullptr;
        Application->SetTitle("toolkit-demo");
        // Creates the form and stores it in `form`. As the application's first form it is the main
        // one, so closing it ends Run.
        Application->CreateForm(form);
        form->Show();
        if (!png.empty()) {
            // Drawn after Show, so the picture has the form as it stands when it comes up, before
            // any timer tick or click is handled.
            TBitmap picture = RenderForm(*form);
            if (!SavePng(picture, AnsiString::FromUtf8(png))) {
                std::fprintf(stderr, "toolkit-demo: could not write %s\n", png.c_str());
                return 1;
            }
            std::printf("%s: %d x %d\n", png.c_str(), picture.Width(), picture.Height());
        }
        // Leaves before the event loop, which nobody could end by closing a window.
        if (headless) return 0;
        TTimer* quit = nullptr;
        if (quitAfterMs >= 0) {
            // The form owns this timer, so it needs no clean-up here. It starts counting only now,
            // after a picture asked for with --png has been written.
            quit = new TTimer(form);
            quit->SetInterval(static_cast<unsigned>(quitAfterMs));
            quit->OnTimer = [](TObject*) { Application->Terminate(); };
        }
        Application->Run();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "toolkit-demo: %s\n", e.what());
        return 1;
    }
    return 0;
}
