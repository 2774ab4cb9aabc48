/*
 * Checks that RegisterSoundFileClasses makes the recorder and the converter creatable through
 * ClassRegistry by name. For the recorder, each published property set from text must read back as
 * the same text, and dotted names must reach properties of the nested LAME coder. The typed
 * getters must show each change on the object itself. A version field under the coder must be
 * published without a setter. For the converter, only the presence of its properties is checked.
 */
#include "soundfiles/SoundFileClasses.h"

#include "engine/ClassInfo.h"
#include "soundfiles/TzmDXFileConvert.h"
#include "soundfiles/TzmDXTransFileOut.h"

#include <gtest/gtest.h>

#include <memory>

namespace nd {
namespace {

    TEST(SoundFileClasses, theRecorderAndTheConverterAreCreatedByNameAndSetThroughTheirProperties)
    {
        // Registration has to run before any Find; the form is a parentless owner for the created
        // components.
        RegisterSoundFileClasses();
        Component form(nullptr);

        const ClassInfo* recorderInfo = ClassRegistry::Find("TzmDXTransFileOut");
        ASSERT_NE(recorderInfo, nullptr);
        // The test takes ownership of the created component, and the dynamic_cast reference throws
        // if the class registered under the name is not the recorder.
        std::unique_ptr<Component> made(recorderInfo->create(&form));
        auto& recorder = dynamic_cast<TzmDXTransFileOut&>(*made);
        // Each text is parsed, set through the property table, read back, and printed again; it
        // must round-trip for enums, booleans, numbers and dotted sub-properties.
        const struct {
            const char* property;
            const char* text;
        } sets[] = {
            { "zmDXBitsPerSample", "bps24" },
            { "zmDXLameQuality", "HIGH_QUALITY" },
            { "zmDXLameEnableVBR", "true" },
            { "zmDXLameBitrate", "192" },
            { "zmDXLameCoder.Original", "true" },
            { "zmDXShift8Bit", "false" },
        };
        for (const auto& s : sets) {
            const PropertyInfo* p = recorderInfo->FindProperty(s.property);
            ASSERT_NE(p, nullptr) << s.property;
            ASSERT_TRUE(p->set) << s.property;
            p->set(recorder, ParsePropertyValue(*p, s.text));
            EXPECT_EQ(PropertyValueText(*p, p->get(recorder)), s.text) << s.property;
        }
        // A round trip could pass with a table that never touched the object, so the typed getters
        // are checked too; setting zmDXLameEnableVBR shows up as the coder's WriteVBRHeader.
        EXPECT_EQ(recorder.zmDXBitsPerSample(), TDXBitsPerSample::bps24);
        EXPECT_EQ(recorder.zmDXLameQuality(), MPEG_QUALITY::HIGH_QUALITY);
        EXPECT_TRUE(recorder.zmDXLameCoder().WriteVBRHeader());
        EXPECT_TRUE(recorder.zmDXLameCoder().Original());
        // A property with an empty setter is read-only.
        for (const char* readOnly : { "zmDXLameCoder.LameVersion.MajorVersion" }) {
            const PropertyInfo* p = recorderInfo->FindProperty(readOnly);
            ASSERT_NE(p, nullptr) << readOnly;
            EXPECT_FALSE(p->set) << readOnly;
        }

        const ClassInfo* convertInfo = ClassRegistry::Find("TzmDXFileConvert");
        ASSERT_NE(convertInfo, nullptr);
        std::unique_ptr<Component> converter(convertInfo->create(&form));
        // Only the presence of these converter properties is checked.
        for (const char* p : { "zmDXFilename", "zmDXFileSampleRate", "zmDXFileSampleCount",
                 "zmDXFileChannels", "zmDXBitsPerSample", "zmDXConvertPerCent", "zmDXExport" })
            EXPECT_NE(convertInfo->FindProperty(p), nullptr) << p;
    }

} // namespace
} // namespace nd
