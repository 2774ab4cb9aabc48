/*
 * Registers TzmLanguage as a class of its own, with TzmWLanguage's class info as parent and no
 * properties added.
 */
#include "engine/TzmLanguage.h"

#include "engine/ClassInfoBuilder.h"

namespace nd {

const ClassInfo& TzmLanguage::StaticClassInfo()
{
    static const ClassInfo info
        = ClassInfoBuilder<TzmLanguage>("TzmLanguage", &TzmWLanguage::StaticClassInfo()).Build();
    return info;
}

} // namespace nd
