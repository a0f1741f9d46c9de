// The parameter list: ordered (name, value) pairs of texts. Its one job is to record the
// whole settings panel as one line of text ("name=value; name=value; ") for the results
// record and the closing log line. The text is only ever written, never parsed back.
#pragma once

#include <vector>

#include "AnsiString.h"

class TWinControl;

struct TParEntry {
    AnsiString name;
    AnsiString value;
};

// Names are not required to be unique; entries keep the order they were appended in.
using TParList = std::vector<TParEntry>;

void ClearList(TParList& list);
void AppendEntry(TParList& list, const AnsiString& name, const AnsiString& value);

// Clears `list`, then appends one entry for every value-carrying control inside `container`,
// descending into plain panels and group boxes to any depth. Classes are matched by their
// exact class name, so a subclass of an edit does not count as an edit. Hidden and disabled
// controls are captured like the others.
void CaptureControlValues(TWinControl* container, TParList& list);

// Sorts `list` in place by name (bytes compared unsigned, so capitals come before small
// letters) and replaces `text` with "name=value; " for every entry. Nothing is escaped.
void FormatParameterText(TParList& list, AnsiString& text);
