// ALSA's own library messages ("ALSA lib pcm.c:2666:(snd_pcm_open_noupdate) Unknown PCM x"), kept
// for the program's error report instead of printed on stderr by ALSA's default handler.
// Thread: the handler runs on whichever thread calls into ALSA, the poll thread included: it
// formats into a fixed buffer of that thread, without allocation or lock. KeepAlsaLibMessages
// and TakeAlsaLibMessage on the GUI thread (Take reads the calling thread's message).
#pragma once

#include <cstddef>
#include <string>

namespace nd {

// The longest message kept; ALSA's are one short line.
inline constexpr std::size_t kAlsaLibMessageBytes = 256;

// Installs the handler; later calls do nothing.
void KeepAlsaLibMessages();

// The last message ALSA's library gave on this thread since the last call, without ALSA's
// "file:line:(function)" prefix; empty when none. Clears it.
std::string TakeAlsaLibMessage();

} // namespace nd
