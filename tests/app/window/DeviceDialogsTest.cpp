// The device set-up dialogs against the machine's own back ends: the ALSA dialog lists the PCMs
// the device enumerates and stores what its controls say; the JACK dialog (under
// scripts/with_jack.sh) shows the running server in its info window; the MP3 dialog shows the
// encoder library's version and stores its choices into the recorder node.
#include "app/LameDialogLogic.h"
#include "app/window/AsioSetupDialog.h"
#include "app/window/DXSetupDialog.h"
#include "app/window/LameSetupDialog.h"
#include "devices/DXSetupChoices.h"
#include "devices/TzmDXASIO.h"
#include "devices/TzmDXDSP.h"
#include "platform/jack/JackServerList.h"
#include "soundfiles/LameLibrary.h"
#include "soundfiles/TzmDXTransFileOut.h"
#include "support/LanguageTables.h"
#include "support/RecordingDialogs.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <stdexcept>

namespace nd::test {
namespace {

    // Finds a descendant widget by type and object name. Throwing instead of returning null turns
    // a missing or renamed widget into a failure that names it, rather than a null dereference.
    template <class W> W& Child(QWidget& dialog, const char* name)
    {
        W* child = dialog.findChild<W*>(name);
        if (!child)
            throw std::runtime_error(std::string("no widget named ") + name);
        return *child;
    }

    // Collects the caption of every combo item in order, so a whole list can be compared in one
    // expectation.
    std::vector<std::string> ItemTexts(const QComboBox& combo)
    {
        std::vector<std::string> texts;
        for (int i = 0; i < combo.count(); ++i)
            texts.push_back(combo.itemText(i).toStdString());
        return texts;
    }

    TEST(DXSetupDialog, listsTheMachinesPcmsAndStoresANewBufferAndPowerIntoTheDevice)
    {
        Component form { nullptr };
        auto* device = new TzmDXDSP(&form);
        // Two output pairs are set before the dialog is built, so it shows exactly cbOutput1 and
        // cbOutput2.
        device->SetzmDXDeviceCountOutput(2);
        DXSetupDialog dialog(*device);
        EXPECT_EQ(dialog.objectName(), "fzmDXDXDlg");
        EXPECT_EQ(dialog.windowTitle(), "DirectX Setup");

        // The expected list starts with the no-device entry from the language table, followed by
        // the captions built from the device's own output list. The test therefore follows
        // whatever PCMs the machine enumerates.
        std::vector<std::string> expected { LangText("CDX_SelectNoDevice") };
        for (const DXComboItem& item : DXDeviceComboItems(device->OutputDevices(), false, false))
            expected.push_back(item.text);
        EXPECT_GE(expected.size(), 2u) << "ALSA always offers its default PCM";
        auto& first = Child<QComboBox>(dialog, "cbOutput1");
        EXPECT_EQ(ItemTexts(first), expected);
        EXPECT_EQ(first.currentData().toInt(), 0) << "the first pair plays on default";
        // The second pair starts unset, which its current data shows as -1.
        EXPECT_EQ(Child<QComboBox>(dialog, "cbOutput2").currentData().toInt(), -1);
        EXPECT_EQ(Child<QLabel>(dialog, "lOutput2").text(), "3 + 4:");
        EXPECT_EQ(dialog.findChild<QComboBox*>("cbOutput3"), nullptr) << "two pairs in use";
        EXPECT_TRUE(Child<QPushButton>(dialog, "bStart").isEnabled());
        EXPECT_FALSE(Child<QPushButton>(dialog, "bStop").isEnabled());
        // Clearing the first selection must disable Start. Index 1 then selects the first entry
        // after the no-device entry again.
        first.setCurrentIndex(-1);
        EXPECT_FALSE(Child<QPushButton>(dialog, "bStart").isEnabled())
            << "no start without a first output";
        first.setCurrentIndex(1);

        Child<QComboBox>(dialog, "cbMode").setCurrentIndex(2); // 44100 Hz
        // A buffer of 4410 samples at 44100 Hz lasts 4410 / 44100 = 0.1 s, which the label shows
        // as 100 msec.
        Child<QSlider>(dialog, "tbDeviceBuffer").setValue(4410);
        EXPECT_EQ(Child<QLabel>(dialog, "lLatency").text(), "100 msec");
        Child<QSlider>(dialog, "tbPower").setValue(14);
        Child<QComboBox>(dialog, "cbOutput2").setCurrentIndex(1);
        // Apply writes the buffer, the power and the second pair's output into the device.
        // Choosing index 1 for cbOutput2 is stored as output device 0 for pair 1.
        Child<QPushButton>(dialog, "bApply").click();
        EXPECT_EQ(device->zmDXDeviceSampleCount(), 4410);
        EXPECT_EQ(device->zmDXDeviceInterrupts(), 4) << "power runs reversed";
        EXPECT_EQ(device->GetOutputDeviceNo(1), 0);
        EXPECT_FALSE(device->GetzmDXDSPOn()) << "Apply does not start a device that was off";
        EXPECT_NE(Child<QSlider>(dialog, "tbPower").toolTip().indexOf('\n'), -1)
            << "the hint runs over several lines";
    }

    // Runs check on the next modal dialog that opens, then closes it.
    void OnNextModal(std::function<void(QWidget&)> check)
    {
        // A zero-delay timer fires only once an event loop runs, and that is inside the modal
        // dialog's own loop. The check thus sees the window that the following click opens, and
        // closing it lets the click return.
        QTimer::singleShot(0, [check = std::move(check)] {
            QWidget* modal = QApplication::activeModalWidget();
            ASSERT_NE(modal, nullptr);
            check(*modal);
            modal->close();
        });
    }

    TEST(AsioSetupDialog, showsTheRunningServerWithItsChannelsInTheInfoWindow)
    {
        std::vector<JackServerPorts> servers;
        // The test skips unless a JACK server is listed and running. The channel counts it expects
        // later come from this same listing.
        if (!ListJackServers({}, "nd-dialog-probe", servers) || servers.empty()
            || !servers.front().running)
            GTEST_SKIP() << "no JACK server answers; run the tests under scripts/with_jack.sh";
        // Message boxes are recorded rather than shown, and none may appear while the info window
        // is used.
        RecordingDialogs dialogs;
        Component form { nullptr };
        auto* device = new TzmDXASIO(&form);
        AsioSetupDialog dialog(*device);
        EXPECT_EQ(dialog.objectName(), "fzmDXAsioDlg");
        EXPECT_EQ(ItemTexts(Child<QComboBox>(dialog, "cbDriver")),
            std::vector<std::string> { "default" });
        EXPECT_EQ(Child<QSpinBox>(dialog, "seOutputOffset").value(), 1);

        std::map<std::string, std::string> shown;
        // The info labels are copied into a map while the window is open, because it is closed
        // right away. The expectations then run once the click has returned.
        OnNextModal([&shown](QWidget& info) {
            EXPECT_EQ(info.objectName(), "fzmDXAsioInfo");
            for (const char* name : { "lNameValue", "lInputChannelsValue", "lOutputChannelsValue",
                     "lOutputLatencyValue", "lSampleTypeValue" })
                shown[name] = Child<QLabel>(info, name).text().toStdString();
        });
        Child<QPushButton>(dialog, "bInfo").click();
        EXPECT_EQ(shown["lNameValue"], "default");
        EXPECT_EQ(shown["lInputChannelsValue"], std::to_string(servers.front().capture.size()));
        EXPECT_EQ(shown["lOutputChannelsValue"], std::to_string(servers.front().playback.size()));
        EXPECT_TRUE(shown["lOutputLatencyValue"].ends_with(" ms")) << shown["lOutputLatencyValue"];
        EXPECT_EQ(shown["lSampleTypeValue"], "Float32LSB " + LangText("CASIO_GoodChannelType"));
        EXPECT_TRUE(dialogs.calls.empty());

        // While the device runs, the controls that would change it are disabled and only Stop
        // stays usable. Stopping enables Info again.
        Child<QPushButton>(dialog, "bStart").click();
        ASSERT_TRUE(device->GetzmDXDSPOn());
        for (const char* name : { "cbMode", "seInputOffset", "bInfo", "bOptions", "bStart" })
            EXPECT_FALSE(Child<QWidget>(dialog, name).isEnabled()) << name;
        EXPECT_TRUE(Child<QPushButton>(dialog, "bStop").isEnabled());
        EXPECT_EQ(Child<QComboBox>(dialog, "cbMode").count(), 1) << "the server's own rate";
        Child<QPushButton>(dialog, "bStop").click();
        EXPECT_FALSE(device->GetzmDXDSPOn());
        EXPECT_TRUE(Child<QPushButton>(dialog, "bInfo").isEnabled());
    }

    TEST(LameSetupDialog, showsTheEncoderVersionAndOkStoresTheChoicesIntoTheNode)
    {
        std::string why;
        const auto version = LameVersionLine(&why);
        // Skips when the encoder library cannot be loaded, giving the reason the loader reported.
        if (!version)
            GTEST_SKIP() << "the MP3 encoder library cannot be loaded: " << why;
        Component form { nullptr };
        auto* node = new TzmDXTransFileOut(&form);
        // The settings are stored before the dialog is built, so it opens showing them: 320 as
        // bitrate and VBR off.
        StoreLameSettings(*node, { 320, MPEG_QUALITY::HIGH_QUALITY, 2, 320, false });
        LameSetupDialog dialog(*node);
        EXPECT_EQ(Child<QLabel>(dialog, "lVersion").text().toStdString(), *version);
        EXPECT_EQ(Child<QComboBox>(dialog, "cbBitrate").currentText(), "320");
        EXPECT_FALSE(Child<QSlider>(dialog, "tbVBRQuality").isEnabled()) << "VBR is off";

        // Default changes only the dialog's controls and enables the VBR slider. The node keeps
        // its bitrate until OK writes every choice at once.
        Child<QPushButton>(dialog, "bDefault").click();
        EXPECT_TRUE(Child<QSlider>(dialog, "tbVBRQuality").isEnabled());
        EXPECT_EQ(node->zmDXLameBitrate(), 320u) << "nothing stored before OK";
        Child<QComboBox>(dialog, "cbMaxBitrate").setCurrentIndex(0);
        Child<QPushButton>(dialog, "bOK").click();
        EXPECT_EQ(LameSettingsOf(*node),
            (LameSettings { 128, MPEG_QUALITY::NORMAL_QUALITY, 4, 320, true }));
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
    }

    TEST(LameSetupDialog, withoutTheEncoderLibrarySaysSoAndAnswersFalse)
    {
        // The library name is swapped for one that cannot load and is restored right after
        // Execute, before any expectation. A failed expectation therefore cannot leave the bad
        // name behind for later tests.
        const std::string saved = LameLibraryName();
        SetLameLibraryName("libnd-no-such-encoder.so.0");
        RecordingDialogs dialogs;
        Component form { nullptr };
        auto* node = new TzmDXTransFileOut(&form);
        LameSetupDialog dialog(*node);
        const bool ok = dialog.Execute();
        SetLameLibraryName(saved);
        EXPECT_FALSE(ok);
        // Exactly one message must be shown, with the not-found text and caption taken from the
        // language table.
        ASSERT_EQ(dialogs.calls.size(), 1u);
        EXPECT_EQ(dialogs.calls[0].text, LangText("CLAME_LameDllNotFound"));
        EXPECT_EQ(dialogs.calls[0].title, LangText("CLAME_LameDllNotFoundCaption"));
    }

} // namespace
} // namespace nd::test
