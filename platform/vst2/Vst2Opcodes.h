// The opcode numbers of the VST 2 interface: what a host asks a plug-in's dispatcher, and what a
// plug-in asks the host's callback. Only the ones our plug-ins and our test host use are named.
// Thread: any; constants only.
#pragma once

#include <cstdint>

namespace nd::vst2 {

enum class EffectOpcode : int32_t {
    Open = 0,
    Close = 1, // the plug-in frees itself; the record is gone afterwards
    SetProgram = 2,
    GetProgram = 3,
    SetSampleRate = 10, // opt: the rate
    SetBlockSize = 11, // value: the largest block
    MainsChanged = 12, // value: 0 suspend, 1 resume
    EditGetRect = 13, // ptr: ERect** to fill
    EditOpen = 14, // ptr: the parent window (an X11 window id on Linux)
    EditClose = 15,
    EditIdle = 19,
    ProcessEvents = 25, // ptr: VstEvents*
    GetInputProperties = 33, // index, ptr: VstPinProperties*
    GetOutputProperties = 34, // index, ptr: VstPinProperties*
    GetPlugCategory = 35,
    GetEffectName = 45, // ptr: char[kMaxEffectNameLen]
    GetVendorString = 47, // ptr: char[kMaxVendorStrLen]
    GetProductString = 48, // ptr: char[kMaxProductStrLen]
    GetVendorVersion = 49,
    CanDo = 51, // ptr: the question as a C string
    GetVstVersion = 58,
    StartProcess = 71,
    StopProcess = 72,
};

enum class HostOpcode : int32_t {
    Automate = 0,
    Version = 1,
    CurrentId = 2,
    Idle = 3,
    WantMidi = 6, // value 1: send MIDI to the plug-in
    GetTime = 7,
    ProcessEvents = 8, // ptr: VstEvents* from the plug-in
    IoChanged = 13,
    SizeWindow = 15,
    GetSampleRate = 16,
    GetBlockSize = 17,
    GetCurrentProcessLevel = 23,
    GetVendorString = 32,
    GetProductString = 33,
    GetVendorVersion = 34,
    CanDo = 37,
    UpdateDisplay = 42,
};

} // namespace nd::vst2
