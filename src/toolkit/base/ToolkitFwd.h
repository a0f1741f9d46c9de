// Forward declarations of the toolkit's classes, for headers that only name them (pointers,
// references, friends). A header that needs a class's members includes its own header.
// Names only: declaring a class of a higher folder here runs no include upward.
#pragma once

// base
class AnsiString;
class Clock;
class SoundService;
class SystemServices;
class TStrings;

// graphics
class TBitmap;
class TCanvas;
class TFont;
class TPicture;

// core
class TObject;
class TComponent;
class TControl;
class TGraphicControl;
class TWinControl;
class TForm;
class TApplication;
class TScreen;
class TTimer;
class Backend;
class EventSink;
struct InputEvent;
struct MessageRequest;
class EventDispatch;  // internal
class TimerQueue;     // internal

// widgets
class TButton;
class TCheckBox;
class TComboBox;
class TEdit;
class TGroupBox;
class TImage;
class TLabel;
class TPanel;
class TRadioButton;
class TShape;
class TSpeedButton;
class TUpDown;

// platform
class HeadlessBackend;
class SdlBackend;
class SdlAudio;
