/*
 * Builds a description of the published properties of each of four engine control classes, each
 * property naming its getter and setter, and picks the description that fits an object's runtime
 * type. Each description is built once, on its first use. The combo's description is built on the
 * slider's, so a combo's lookup also reaches the slider's sizes; the other three are built on
 * Component's. ControlClassInfo tests the combo before the slider, most derived first.
 */
#include "app/window/ControlClasses.h"

#include "engine/ClassInfoBuilder.h"
#include "visual/TzmDXTrackBarCombo.h"
#include "visual/TzmDXTrackBarCustom.h"
#include "visual/TzmDXTrackFieldCustom.h"
#include "visual/TzmDXVisual.h"

namespace nd {
namespace ControlClasses {

    const ClassInfo& TrackBar()
    {
        using T = TzmDXTrackBarCustom;
        // A function-local static is built on the first call and reused afterwards, so the
        // returned reference stays valid for the rest of the program and every caller shares one
        // object.
        static const ClassInfo info
            = ClassInfoBuilder<T>("TzmDXTrackBarCustom", &Component::StaticClassInfo())
                  .Integer("zmDXLineWidth", &T::zmDXLineWidth, &T::SetzmDXLineWidth)
                  .Integer("zmDXThumblength", &T::zmDXThumblength, &T::SetzmDXThumblength)
                  .Integer("zmDXThumbwidth", &T::zmDXThumbwidth, &T::SetzmDXThumbwidth)
                  .Integer("zmDXWheelWidth", &T::zmDXWheelWidth, &T::SetzmDXWheelWidth)
                  .Integer("zmDXWheelRipple", &T::zmDXWheelRipple, &T::SetzmDXWheelRipple)
                  .Build();
        return info;
    }

    const ClassInfo& TrackBarCombo()
    {
        using T = TzmDXTrackBarCombo;
        static const ClassInfo info
            = ClassInfoBuilder<T>("TzmDXTrackBarCombo", &TrackBar())
                  .String("Caption", &T::Caption, &T::SetCaption)
                  .Boolean("zmDXGroupButtonsVisible", &T::zmDXGroupButtonsVisible,
                      &T::SetzmDXGroupButtonsVisible)
                  .Integer("zmDXGroupButtonsSpace", &T::zmDXGroupButtonsSpace,
                      &T::SetzmDXGroupButtonsSpace)
                  .Integer("zmDXGroupButtonsHeight", &T::zmDXGroupButtonsHeight,
                      &T::SetzmDXGroupButtonsHeight)
                  .Build();
        return info;
    }

    const ClassInfo& Visual()
    {
        using T = TzmDXVisual;
        static const ClassInfo info
            = ClassInfoBuilder<T>("TzmDXVisual", &Component::StaticClassInfo())
                  .String("zmDXText1", &T::zmDXText1, &T::SetzmDXText1)
                  .String("zmDXText2", &T::zmDXText2, &T::SetzmDXText2)
                  .Build();
        return info;
    }

    const ClassInfo& TrackField()
    {
        using T = TzmDXTrackFieldCustom;
        static const ClassInfo info
            = ClassInfoBuilder<T>("TzmDXTrackFieldCustom", &Component::StaticClassInfo())
                  .Integer("zmDXLineWidth", &T::zmDXLineWidth, &T::SetzmDXLineWidth)
                  .Integer("zmDXThumbwidth", &T::zmDXThumbwidth, &T::SetzmDXThumbwidth)
                  .Build();
        return info;
    }

} // namespace ControlClasses

const ClassInfo* ControlClassInfo(const QObject& object)
{
    // Most derived first.
    if (dynamic_cast<const TzmDXTrackBarCombo*>(&object))
        return &ControlClasses::TrackBarCombo();
    // Only reached for sliders that are not combos, since a combo already returned above.
    if (dynamic_cast<const TzmDXTrackBarCustom*>(&object))
        return &ControlClasses::TrackBar();
    if (dynamic_cast<const TzmDXVisual*>(&object))
        return &ControlClasses::Visual();
    if (dynamic_cast<const TzmDXTrackFieldCustom*>(&object))
        return &ControlClasses::TrackField();
    // Any object that none of the four casts matches has no description.
    return nullptr;
}

} // namespace nd
