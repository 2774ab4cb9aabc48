// The gallery's page of the main window's commands: the menu bar buttons, which open their menus
// and run their commands on the playing sheet, and every menu and submenu drawn open, for the
// pictures. Commands that need the main window (its dialogs and tool windows) say so in a line.
#include "app/FormCommandTarget.h"
#include "app/TfAction.h"
#include "app/window/GalleryPages.h"
#include "app/window/MainCommands.h"
#include "app/window/MainMenuBar.h"
#include "engine/TzmDXDSPCustom.h"

#include <QGridLayout>
#include <QLabel>
#include <QMenu>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

namespace nd {
namespace GalleryMenuPageFile {

    constexpr int kMenusPerRow = 5;

    // The form performs what it can; the rest belongs to the main window and is only named.
    class GalleryCommandTarget final : public FormCommandTarget {
    public:
        GalleryCommandTarget(TfAction& form, QLabel& line)
            : FormCommandTarget(form)
            , line_(line)
        {
        }
        void PrintSetup() override { Say("the printer set-up"); }
        void PrintWindow() override { Say("printing"); }
        void CloseWindow() override { Say("closing"); }
        void ShowOptions(OptionsPage) override { Say("the options dialog"); }
        void SelectDevice() override { Say("the audio set-up"); }
        void SelectASIO() override { Say("the JACK set-up"); }
        void SelectDirectX() override { Say("the ALSA set-up"); }
        void ShowMidiDialog() override { Say("the MIDI set-up"); }
        void ShowJoystickDialog() override { Say("the joystick set-up"); }
        void ToggleJoystick() override { Say("the joystick switch"); }
        void ToggleForceFeedback() override { Say("the force feedback switch"); }
        void ScaleSetup() override { Say("the limiter's curve editor"); }
        void ToggleCloudAnimation() override { Say("the cloud view's animation"); }
        void ToggleStructureAnimation() override { Say("the structure view's animation"); }
        void ShowHelp() override { Say("the help"); }
        void ShowAbout() override { Say("the about box"); }
        void OpenUsersPage() override { Say("the users' page"); }

    private:
        void Say(const char* what)
        {
            line_.setText(QStringLiteral("The main window offers %1.").arg(QLatin1String(what)));
        }
        QLabel& line_;
    };

    // The page owns the commands, which act on the gallery's form.
    class MenuPage final : public QWidget {
    public:
        explicit MenuPage(TfAction& form)
            : line_(new QLabel(this))
            , target_(form, *line_)
            , commands_(target_, *this)
        {
            // The gallery speaks English until a language is chosen.
            commands_.ShowLanguage(std::max(form.Language(), 0));
            commands_.ShowNewbieMode(form.NewbieMode());
            commands_.ShowUndoState(false, false);
            commands_.ShowBridgeState(false);
            commands_.ShowDeviceState(form.ActiveDevice().GetzmDXDSPOn(), form.UsesAsio());

            auto* layout = new QVBoxLayout(this);
            layout->addWidget(new MainMenuBar(commands_, this));
            layout->addWidget(line_);
            auto* scroll = new QScrollArea(this);
            scroll->setWidget(DrawMenus());
            layout->addWidget(scroll, 1);
        }

        QWidget* Menus() const { return menus_; }

    private:
        // Every menu and submenu as it looks open, titled, in rows.
        QWidget* DrawMenus()
        {
            menus_ = new QWidget;
            auto* grid = new QGridLayout(menus_);
            int cell = 0;
            const auto draw = [&](QMenu& menu, const QString& title) {
                menu.ensurePolished();
                menu.adjustSize();
                auto* caption = new QLabel(title, menus_);
                auto* picture = new QLabel(menus_);
                picture->setPixmap(menu.grab());
                const int row = cell / kMenusPerRow * 2;
                const int column = cell % kMenusPerRow;
                grid->addWidget(caption, row, column, Qt::AlignLeft | Qt::AlignBottom);
                grid->addWidget(picture, row + 1, column, Qt::AlignLeft | Qt::AlignTop);
                ++cell;
            };
            const auto drawWithSubmenus
                = [&](auto& self, QMenu& menu, const QString& title) -> void {
                draw(menu, title);
                for (QAction* entry : menu.actions())
                    if (QMenu* submenu = entry->menu())
                        self(self, *submenu,
                            title + QStringLiteral(" > ") + submenu->title().remove(u'&'));
            };
            for (const MainMenu& menu : MainMenus()) {
                QMenu& shown = commands_.Menu(menu.id);
                if (shown.isEmpty())
                    continue;
                drawWithSubmenus(drawWithSubmenus, shown,
                    QString::fromUtf8(menu.name.data(), static_cast<qsizetype>(menu.name.size())));
            }
            return menus_;
        }

        QLabel* line_;
        GalleryCommandTarget target_;
        MainCommands commands_;
        QWidget* menus_ = nullptr;
    };

} // namespace GalleryMenuPageFile

using namespace GalleryMenuPageFile;

GalleryPage MakeMenuPage(TfAction& form)
{
    auto* page = new MenuPage(form);
    return { QStringLiteral("Menus"), page, { { "menus", page->Menus() } } };
}

} // namespace nd
