/*
 * Talks to the freedesktop desktop portal on the session bus. It checks whether the portal
 * answers, and asks it to make a file the wallpaper by handing over an open file descriptor rather
 * than a path. ProgramWallpaperFile finds the picture or writes it, first in the program folder
 * and then in the user data folder. DesktopWallpaperCommand ties the check, the file and the
 * request together. Each bus call blocks for at most kTimeoutMs.
 */
#include "app/window/DesktopWallpaper.h"

#include "app/window/TfBackground.h"
#include "support/DataFolders.h"
#include "support/Dialogs.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusUnixFileDescriptor>
#include <QDBusVariant>
#include <QFile>
#include <QVariantMap>

#include <fcntl.h>
#include <filesystem>
#include <unistd.h>

namespace nd {
namespace DesktopWallpaperFile {

    constexpr char kService[] = "org.freedesktop.portal.Desktop";
    constexpr char kPath[] = "/org/freedesktop/portal/desktop";
    constexpr char kInterface[] = "org.freedesktop.portal.Wallpaper";
    // A portal that does not answer by then is taken as absent: the dialog must not hang.
    constexpr int kTimeoutMs = 1500;

    // Folder creation errors are ignored. A folder that cannot be made or written shows up as a
    // failed save, so the return value alone decides.
    bool WritePicture(const std::filesystem::path& file)
    {
        std::error_code ec;
        std::filesystem::create_directories(file.parent_path(), ec);
        return BuiltinBackgroundPicture().save(QString::fromStdString(file.string()), "BMP");
    }

} // namespace DesktopWallpaperFile

using namespace DesktopWallpaperFile;

// Probes by reading the Wallpaper interface's "version" property through the standard Properties
// interface. An error reply or a timeout counts as unsupported.
bool DesktopWallpaperSupported()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return false;
    QDBusMessage get
        = QDBusMessage::createMethodCall(kService, kPath, "org.freedesktop.DBus.Properties", "Get");
    get << QString::fromLatin1(kInterface) << QString::fromLatin1("version");
    const QDBusMessage reply = bus.call(get, QDBus::Block, kTimeoutMs);
    return reply.type() == QDBusMessage::ReplyMessage;
}

// Support is checked once, when the command is made, not each time it runs.
std::function<void()> DesktopWallpaperCommand(int languageIndex)
{
    if (!DesktopWallpaperSupported())
        return nullptr;
    return [languageIndex] {
        const std::string file = ProgramWallpaperFile();
        // Preset for the case where no file could be found or made; SetDesktopWallpaper overwrites
        // it with its own reason when it fails.
        std::string error = "the picture " + std::string(kWallpaperFileName) + " cannot be made";
        if (file.empty() || !SetDesktopWallpaper(file, error))
            CurrentDialogs().ShowError(error, "Desktop wallpaper", languageIndex);
    };
}

bool SetDesktopWallpaper(const std::string& file, std::string& error)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        error = "no session bus";
        return false;
    }
    // O_CLOEXEC keeps the descriptor out of any child process started later.
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        error = file + ": cannot be opened";
        return false;
    }
    // The message keeps its own duplicate of the descriptor.
    const QDBusUnixFileDescriptor descriptor(fd);
    ::close(fd);
    QVariantMap options;
    options.insert("show-preview", false);
    options.insert("set-on", QString::fromLatin1("background"));
    QDBusMessage call
        = QDBusMessage::createMethodCall(kService, kPath, kInterface, "SetWallpaperFile");
    // The empty first argument is the portal's parent window identifier.
    call << QString() << QVariant::fromValue(descriptor) << options;
    const QDBusMessage reply = bus.call(call, QDBus::Block, kTimeoutMs);
    if (reply.type() != QDBusMessage::ReplyMessage) {
        error = reply.errorMessage().toStdString();
        return false;
    }
    return true;
}

std::string ProgramWallpaperFile()
{
    const std::filesystem::path shipped = ProgramFolder() / kWallpaperFileName;
    std::error_code ec;
    // The shipped picture is used when present; otherwise writing it there is tried before falling
    // back to the user folder.
    if (std::filesystem::is_regular_file(shipped, ec) || WritePicture(shipped))
        return shipped.string();
    const std::filesystem::path own = UserDataFolder() / kWallpaperFileName;
    // Without a user data folder there is nowhere left to write, so the result is empty.
    if (UserDataFolder().empty())
        return {};
    if (std::filesystem::is_regular_file(own, ec) || WritePicture(own))
        return own.string();
    return {};
}

} // namespace nd
