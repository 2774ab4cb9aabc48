/*
 * Keeps the program's options in an INI file through QSettings. Each settable property of a
 * component is stored as text under the options section by its name, read back through the
 * property parser, and written the same way. A file that exists but is refused is never opened:
 * Read then only warns, Write fails with the reason, and InstallerValue returns empty. Read and
 * Write both sync, so changes made to the file in the meantime are taken in.
 */
#include "app/OptionsStore.h"

#include "engine/ClassInfo.h"
#include "engine/Component.h"
#include "support/RegularFile.h"

#include <QSettings>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <exception>
#include <filesystem>

namespace nd {
namespace {

    constexpr char organisation[] = "kolu </tarvinex>";
    constexpr char application[] = "Nimbulo-Dovo!";
    // The version key below the program's, then the section the options live in.
    constexpr char versionKey[] = "3/";
    constexpr char group[] = "3/System/";

    bool IsSafe(char c)
    {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')
            || c == '.' || c == '_';
    }

    QString Key(const PropertyInfo& property)
    {
        return QString::fromLatin1(group) + QString::fromStdString(property.name);
    }

    // A hand-edited value with commas outside quotes comes back as a list.
    std::string StoredText(const QVariant& value)
    {
        if (value.typeId() == QMetaType::QStringList)
            return value.toStringList().join(QLatin1Char(',')).toStdString();
        return value.toString().toStdString();
    }

    std::string StatusText(QSettings::Status status)
    {
        switch (status) {
        case QSettings::NoError:
            return {};
        case QSettings::AccessError:
            return "access error";
        case QSettings::FormatError:
            return "format error";
        }
        // Any other status value gives a generic text, so a non-empty result always means a
        // failure.
        return "error";
    }

    // Warnings stay one line whatever the file holds.
    std::string OneLine(std::string text)
    {
        for (char& c : text)
            if (c == '\n' || c == '\r')
                c = ' ';
        return text;
    }

} // namespace

std::string SafeFileName(std::string_view name)
{
    std::string safe;
    // Each run of other characters becomes one dash, and no dash is added while the result is
    // still empty. For example, "My App!" gives "My-App-" before trimming, then "My-App".
    for (char c : name) {
        if (IsSafe(c))
            safe += c;
        else if (!safe.empty() && safe.back() != '-')
            safe += '-';
    }
    while (!safe.empty() && (safe.back() == '-' || safe.back() == '.'))
        safe.pop_back();
    // Leading dashes and dots are cut as well, so a name made only of them gives an empty string.
    const auto first = safe.find_first_not_of("-.");
    return first == std::string::npos ? std::string() : safe.substr(first);
}

OptionsStore::OptionsStore(const std::string& iniPath)
    : fileName_(iniPath.empty() ? DefaultFileName() : iniPath)
{
    // The settings read their file as they are made: a named pipe there would hold the program.
    std::error_code ec;
    if (std::filesystem::exists(fileName_, ec)) {
        // settings_ stays null while refused_ holds a reason; each member checks one of the two
        // before it uses the settings.
        refused_ = RegularFileProblem(fileName_);
        if (!refused_.empty())
            return;
    }
    settings_
        = std::make_unique<QSettings>(QString::fromStdString(fileName_), QSettings::IniFormat);
    // Only the user's own file counts, as only the user's registry key did.
    settings_->setFallbacksEnabled(false);
}

OptionsStore::~OptionsStore() = default;

std::string OptionsStore::DefaultFileName()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation).toStdString()
        + "/" + SafeFileName(organisation) + "/" + SafeFileName(application) + ".ini";
}

void OptionsStore::Read(Component& component, std::FILE* warnings)
{
    const std::string& file = fileName_;
    if (!refused_.empty()) {
        if (warnings)
            std::fprintf(warnings, "%s: %s; the options there were not read\n", file.c_str(),
                refused_.c_str());
        return;
    }
    settings_->sync(); // takes in what was written to the file since
    if (warnings && settings_->status() != QSettings::NoError)
        std::fprintf(warnings, "%s: %s; the options there may be incomplete\n", file.c_str(),
            StatusText(settings_->status()).c_str());
    for (const PropertyInfo* property : component.GetClassInfo().AllProperties()) {
        // Properties without a setter are neither read nor written.
        if (!property->set)
            continue;
        const QVariant stored = settings_->value(Key(*property));
        // A missing key leaves the property's present value in place.
        if (!stored.isValid())
            continue;
        try {
            property->set(component, ParsePropertyValue(*property, StoredText(stored)));
        } catch (const std::exception& e) {
            if (warnings)
                std::fprintf(warnings, "%s\n",
                    OneLine(file + ": " + property->name + ": " + e.what() + "; kept "
                        + PropertyValueText(*property, property->get(component)))
                        .c_str());
        }
    }
}

bool OptionsStore::Write(const Component& component)
{
    if (!refused_.empty()) {
        lastError_ = refused_;
        return false;
    }
    for (const PropertyInfo* property : component.GetClassInfo().AllProperties())
        if (property->set)
            settings_->setValue(Key(*property),
                QString::fromStdString(PropertyValueText(*property, property->get(component))));
    settings_->sync();
    // An empty status text means the sync succeeded; otherwise the reason stays in lastError_ for
    // the caller.
    lastError_ = StatusText(settings_->status());
    return lastError_.empty();
}

std::string OptionsStore::InstallerValue(const std::string& name)
{
    if (!settings_)
        return {};
    settings_->sync();
    // Installer values sit directly under the version key, not in the options section.
    return StoredText(
        settings_->value(QString::fromLatin1(versionKey) + QString::fromStdString(name)));
}

} // namespace nd
