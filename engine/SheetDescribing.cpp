/*
 * Keeps the describing flag per thread; each scope saves the flag it found and puts it back, so
 * nested scopes restore the outer state.
 */
#include "engine/SheetDescribing.h"

namespace nd {
namespace {

    thread_local bool describing = false;

} // namespace

bool DescribingSheet() { return describing; }

ScopedSheetDescribing::ScopedSheetDescribing()
    : previous_(describing)
{
    describing = true;
}

ScopedSheetDescribing::~ScopedSheetDescribing() { describing = previous_; }

} // namespace nd
