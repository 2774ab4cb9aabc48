#include "platform/alsa/AlsaLibMessages.h"

#include <alsa/asoundlib.h>

#include <cstdarg>
#include <cstdio>
#include <mutex>

namespace nd {
namespace {

    // Static storage of each thread: no allocation when the poll thread first writes to it.
    thread_local char lastMessage[kAlsaLibMessageBytes] = {};

    void KeepMessage(const char*, int, const char*, int error, const char* format, ...)
    {
        va_list args;
        va_start(args, format);
        int used = std::vsnprintf(lastMessage, sizeof lastMessage, format, args);
        va_end(args);
        if (used < 0) {
            lastMessage[0] = '\0';
            return;
        }
        // snd_strerror gives static text.
        if (error != 0 && static_cast<std::size_t>(used) < sizeof lastMessage)
            std::snprintf(lastMessage + used, sizeof lastMessage - static_cast<std::size_t>(used),
                ": %s", snd_strerror(error));
    }

} // namespace

void KeepAlsaLibMessages()
{
    static std::once_flag installed;
    std::call_once(installed, [] { snd_lib_error_set_handler(&KeepMessage); });
}

std::string TakeAlsaLibMessage()
{
    std::string message = lastMessage;
    lastMessage[0] = '\0';
    return message;
}

} // namespace nd
