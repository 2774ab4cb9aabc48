// Every class the program registers announces the size of its sheet block (AddStreamSize) as
// exactly the bytes its SaveToStream writes: the sheet writer lays out the blocks by the sizes
// announced, so a wrong one shifts everything after it.
#include "app/ProgramClasses.h"
#include "engine/ClassInfo.h"
#include "engine/Stream.h"
#include "engine/TzmDXComponent.h"
#include "engine/TzmWStream.h"
#include "nodes/TzmDXTransScale.h"
#include "nodes/TzmDXTransTable.h"
#include "soundfiles/WaveBytes.h"
#include "support/RecordingDialogs.h"
#include "support/TestFolders.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <string>

namespace nd::test {
namespace {

    // UTF-8 that cp1252 holds in fewer bytes ("Grüße") and that it cannot hold (a snowman):
    // stored lengths differ from the lengths in memory.
    const std::string kNarrowerText = "Gr\xC3\xBC\xC3\x9F"
                                      "e";
    const std::string kWiderText = "\xE2\x98\x83 x";

    // States whose block length depends on more than texts, by class name.
    const std::map<std::string, std::function<void(Component&)>>& SpecialStates()
    {
        static const std::map<std::string, std::function<void(Component&)>> states {
            { "TzmDXTransScale",
                [](Component& c) {
                    // Three points of 17 bytes each after the count.
                    dynamic_cast<TzmDXTransScale&>(c).SetzmDXPointsText(
                        "-90 -90 false\n-20.5 -18.25 true\n40 -3 false");
                } },
        };
        return states;
    }

    // Every text and text list a class publishes set to kWiderText, where the class takes it.
    void FillTexts(const ClassInfo& info, Component& c)
    {
        for (const PropertyInfo* property : info.AllProperties()) {
            if (!property->set
                || (property->kind != PropertyKind::String
                    && property->kind != PropertyKind::Strings))
                continue;
            try {
                property->set(c, kWiderText);
            } catch (const std::exception&) {
                // A text this property refuses: it keeps what it had.
            }
        }
    }

    TEST(SavedSize, everyRegisteredClassAnnouncesTheBytesItsSheetBlockHolds)
    {
        ScopedDataFolders folders;
        RecordingDialogs dialogs; // files named by the texts are not found: say so quietly
        const std::filesystem::path tableFile
            = folders.ProgramFile("Tabelle " + kWiderText + ".wav");
        WriteBytes(
            tableFile, Riff(Chunk("fmt ", Fmt(1, 1, 44100, 16)) + Chunk("data", Frames(20, 2))));
        RegisterProgramClasses();
        int checked = 0;
        for (const ClassInfo* info : ClassRegistry::All()) {
            if (!info->create)
                continue; // abstract
            SCOPED_TRACE(info->name);
            Component form(nullptr);
            Component* made = info->create(&form);
            auto* saved = dynamic_cast<TzmWStream*>(made);
            if (!saved)
                continue; // not stored in sheets
            saved->SetName(kNarrowerText);
            if (auto* dx = dynamic_cast<TzmDXComponent*>(made)) {
                dx->zmDXMessagerLink().SetReceiveChannel(kWiderText);
                dx->zmDXMessagerLink().SetSendChannel("");
            }
            FillTexts(*info, *made);
            if (auto* table = dynamic_cast<TzmDXTransTable*>(made))
                table->SetzmDXFilename(tableFile.string()); // only a wave file it can read is kept
            if (auto special = SpecialStates().find(info->name); special != SpecialStates().end())
                special->second(*made);

            int size = 0;
            saved->AddStreamSize(size);
            MemoryStream s;
            saved->SaveToStream(s);
            EXPECT_EQ(size, s.Size());
            ++checked;
        }
        // The engine's, the nodes', the cloud's, the sound files', the devices' and the program's.
        EXPECT_GE(checked, 30);
        for (const auto& [name, state] : SpecialStates())
            EXPECT_NE(ClassRegistry::Find(name), nullptr) << name << " is not registered";
    }

} // namespace
} // namespace nd::test
