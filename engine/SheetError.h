// The error a damaged sheet raises: a block that does not fit, a size its reader did not consume,
// a value that cannot be read.
// Thread: any.
#pragma once

#include "engine/Stream.h"

namespace nd {

class SheetError : public StreamError {
public:
    using StreamError::StreamError;
};

// The texts that open the size errors of component and application blocks.
inline constexpr const char* kClassSizeNotCorrect = "Loading zmWStream: Class Size is not correct!";
inline constexpr const char* kEventSizeNotCorrect
    = "Loading zmWStream: Applications event Size is not correct!";
inline constexpr const char* kNilSourceClass = "Nil Source Class!";

} // namespace nd
