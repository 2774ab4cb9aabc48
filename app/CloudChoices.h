// The cloud's choices the main window's lists make: the grain window (a shape, or a table read
// from a wave file) and the filter mode.
// Thread: GUI; the file dialog and the table file's read run on it.
#pragma once

namespace nd {

class TfAction;

// The last entry of the window type list: a table from a wave file.
inline constexpr int kCloudWindowFromFile = 16;
inline constexpr int kCloudWindowTableLength = 1024;
// The filter mode the label "Filter Mode" resets to.
inline constexpr int kFilterModeBypass = 4;
// The window type the label "Window Type" resets to.
inline constexpr int kWindowTypeHanning = 6;

// Above 15: asks for a wave file (starting in the option zmLastFileDir, which takes the chosen
// folder) and makes it the cloud's window table; a cancelled dialog changes nothing. Otherwise
// the table is kCloudWindowTableLength long and of window type choice.
void SetCloudWindow(TfAction& form, int choice);
// Lowpass, highpass, bandpass, bandstop, bypass; other values are ignored.
void SetFilterMode(TfAction& form, int mode);

} // namespace nd
