/*
 * Publishes every option of TzmNimbuloProps to the class registry. StaticClassInfo builds one
 * ClassInfo, with Component's as its parent, that names each option and pairs it with its getter
 * and setter. Code that works with properties by name can then read and write them without knowing
 * the class. The constructor only hands the owner to Component, so a new object holds the defaults
 * written beside the fields until something calls the setters, either directly or through this
 * table.
 */
#include "app/TzmNimbuloProps.h"

#include "engine/ClassInfoBuilder.h"

namespace nd {

// Every call returns the same object. The function-local static is built on the first call only,
// and C++ makes that first construction run once even if several threads arrive together. The
// returned reference stays valid to the end of the program.
const ClassInfo& TzmNimbuloProps::StaticClassInfo()
{
    using P = TzmNimbuloProps;
    // The string in each entry is the published name and matches the getter's name. A store that
    // keeps the options by name finds a value only under that string, so renaming one leaves
    // values saved under the old string unread. The kind (Boolean, Integer, String) follows the
    // getter's type, and zmBackgroundColor, a TColor, goes through Integer. An option added to the
    // header stays unpublished until it gets an entry here.
    static const ClassInfo info
        = ClassInfoBuilder<P>("TzmNimbuloProps", &Component::StaticClassInfo())
              .Boolean("zmFirstStart", &P::zmFirstStart, &P::SetzmFirstStart)
              .Integer("zmStartCount", &P::zmStartCount, &P::SetzmStartCount)
              .Boolean("zmAutostart", &P::zmAutostart, &P::SetzmAutostart)
              .Boolean("zmASIO", &P::zmASIO, &P::SetzmASIO)
              .Integer("zmLanguage", &P::zmLanguage, &P::SetzmLanguage)
              .Boolean("zmNewbieMode", &P::zmNewbieMode, &P::SetzmNewbieMode)
              .Boolean("zmOutVolMorph", &P::zmOutVolMorph, &P::SetzmOutVolMorph)
              .Boolean("zmLoadChecks", &P::zmLoadChecks, &P::SetzmLoadChecks)
              .Boolean("zmLoadLimiter", &P::zmLoadLimiter, &P::SetzmLoadLimiter)
              .Boolean("zmLoadWindows", &P::zmLoadWindows, &P::SetzmLoadWindows)
              .Boolean("zmLoadMidi", &P::zmLoadMidi, &P::SetzmLoadMidi)
              .Boolean("zmLoadJoystick", &P::zmLoadJoystick, &P::SetzmLoadJoystick)
              .Boolean("zmLoadMorphLoadListTime", &P::zmLoadMorphLoadListTime,
                  &P::SetzmLoadMorphLoadListTime)
              .Boolean(
                  "zmUndoOnMidiJoystick", &P::zmUndoOnMidiJoystick, &P::SetzmUndoOnMidiJoystick)
              .Integer("zmMidiDeviceIn", &P::zmMidiDeviceIn, &P::SetzmMidiDeviceIn)
              .Integer("zmMidiDeviceOut", &P::zmMidiDeviceOut, &P::SetzmMidiDeviceOut)
              .String("zmMidiDeviceInName", &P::zmMidiDeviceInName, &P::SetzmMidiDeviceInName)
              .String("zmMidiDeviceOutName", &P::zmMidiDeviceOutName, &P::SetzmMidiDeviceOutName)
              .Boolean("zmMidiThru", &P::zmMidiThru, &P::SetzmMidiThru)
              .Boolean("zmMIDIIncDec", &P::zmMIDIIncDec, &P::SetzmMIDIIncDec)
              .Integer(
                  "zmDialogIndexOptions", &P::zmDialogIndexOptions, &P::SetzmDialogIndexOptions)
              .Integer("zmDialogIndexMidi", &P::zmDialogIndexMidi, &P::SetzmDialogIndexMidi)
              .Integer(
                  "zmDialogIndexJoystick", &P::zmDialogIndexJoystick, &P::SetzmDialogIndexJoystick)
              .Boolean("zmBackgroundShow", &P::zmBackgroundShow, &P::SetzmBackgroundShow)
              .Integer("zmBackgroundStyle", &P::zmBackgroundStyle, &P::SetzmBackgroundStyle)
              .Integer("zmBackgroundColor", &P::zmBackgroundColor, &P::SetzmBackgroundColor)
              .String("zmBackgroundFilename", &P::zmBackgroundFilename, &P::SetzmBackgroundFilename)
              .Boolean("zmInterfaceShowHint", &P::zmInterfaceShowHint, &P::SetzmInterfaceShowHint)
              .String("zmInterfaceFontName", &P::zmInterfaceFontName, &P::SetzmInterfaceFontName)
              .Integer("zmInterfaceScale", &P::zmInterfaceScale, &P::SetzmInterfaceScale)
              .Integer("zmInterfaceOldScreenWidth", &P::zmInterfaceOldScreenWidth,
                  &P::SetzmInterfaceOldScreenWidth)
              .Integer("zmInterfaceLeft", &P::zmInterfaceLeft, &P::SetzmInterfaceLeft)
              .Integer("zmInterfaceTop", &P::zmInterfaceTop, &P::SetzmInterfaceTop)
              .Integer("zmInterfaceWidth", &P::zmInterfaceWidth, &P::SetzmInterfaceWidth)
              .Integer("zmInterfaceHeight", &P::zmInterfaceHeight, &P::SetzmInterfaceHeight)
              .Boolean("zmMaximised", &P::zmMaximised, &P::SetzmMaximised)
              .Integer("zmRecordChannels", &P::zmRecordChannels, &P::SetzmRecordChannels)
              .Boolean("zmAppendMode", &P::zmAppendMode, &P::SetzmAppendMode)
              .String("zmLastLoadListDir", &P::zmLastLoadListDir, &P::SetzmLastLoadListDir)
              .String("zmLastSheetDir", &P::zmLastSheetDir, &P::SetzmLastSheetDir)
              .String("zmLastFileDir", &P::zmLastFileDir, &P::SetzmLastFileDir)
              .String("zmLastRecordDir", &P::zmLastRecordDir, &P::SetzmLastRecordDir)
              .String("zmHelpFileLocation", &P::zmHelpFileLocation, &P::SetzmHelpFileLocation)
              .String("zmWAVPaths", &P::zmWAVPaths, &P::SetzmWAVPaths)
              .String("zmNBXPaths", &P::zmNBXPaths, &P::SetzmNBXPaths)
              .String("zmFieldFilename", &P::zmFieldFilename, &P::SetzmFieldFilename)
              .Boolean("zmLoadListRun", &P::zmLoadListRun, &P::SetzmLoadListRun)
              .Boolean("zmLoadListLoop", &P::zmLoadListLoop, &P::SetzmLoadListLoop)
              .Boolean("zmLoadListRunBack", &P::zmLoadListRunBack, &P::SetzmLoadListRunBack)
              .Build();
    return info;
}

// Nothing is set here: every field takes the initialiser written beside it in the header, for
// example interfaceScale_ 100 and recordChannels_ 2.
TzmNimbuloProps::TzmNimbuloProps(Component* owner)
    : Component(owner)
{
}

} // namespace nd
