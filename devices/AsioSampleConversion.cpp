/*
 * Maps each sample-type code of the header's enum to the name the setup dialog shows.
 */
#include "devices/AsioSampleConversion.h"

namespace nd {

std::string_view AsioSampleTypeName(int type)
{
    switch (type) {
    case kAsioInt16MSB:
        return "Int16MSB";
    case kAsioInt24MSB:
        return "Int24MSB";
    case kAsioInt32MSB:
        return "Int32MSB";
    case kAsioFloat32MSB:
        return "Float32MSB";
    case kAsioFloat64MSB:
        return "Float64MSB";
    case kAsioInt32MSB16:
        return "Int32MSB16";
    case kAsioInt32MSB18:
        return "Int32MSB18";
    case kAsioInt32MSB20:
        return "Int32MSB20";
    case kAsioInt32MSB24:
        return "Int32MSB24";
    case kAsioInt16LSB:
        return "Int16LSB";
    case kAsioInt24LSB:
        return "Int24LSB";
    case kAsioInt32LSB:
        return "Int32LSB";
    case kAsioFloat32LSB:
        return "Float32LSB";
    case kAsioFloat64LSB:
        return "Float64LSB";
    case kAsioInt32LSB16:
        return "Int32LSB16";
    case kAsioInt32LSB18:
        return "Int32LSB18";
    case kAsioInt32LSB20:
        return "Int32LSB20";
    case kAsioInt32LSB24:
        return "Int32LSB24";
    // The gaps between the codes (5 to 7, 12 to 15, 21 to 23) and every other value land here and
    // give an empty view, which callers can test to reject the code.
    default:
        return {};
    }
}

} // namespace nd
