/*
 * Keeps the program's main GUI dispatcher in one atomic pointer that any thread may read or
 * replace.
 */
#include "engine/GuiDispatcher.h"

#include <atomic>

namespace nd {
namespace {

    std::atomic<GuiDispatcher*> mainDispatcher { nullptr };

} // namespace

GuiDispatcher* MainGuiDispatcher() { return mainDispatcher.load(std::memory_order_acquire); }

void SetMainGuiDispatcher(GuiDispatcher* dispatcher)
{
    // The release store pairs with the acquire load, so a thread that sees the pointer also sees
    // the dispatcher fully built.
    mainDispatcher.store(dispatcher, std::memory_order_release);
}

} // namespace nd
