// QtTranslatableNode: a Qt window, its components (widgets, actions and menus found by object
// name) and their fonts as the language and layout lines see them. Names map to Qt: Caption (a
// button's, label's or action's text, a group box's or menu's title, a tab's text, the window
// title), Hint (tool tip), Title (file dialogs), Items.Text (combo boxes), Lines.Text (plain text
// edits), Font (Name, Size), left/top/width/height, visible, EndPixelCount (where a panel has
// that dynamic property) and the published properties of engine controls (zmDXThumbwidth...).
// A widget with the dynamic property "ndFrame" set is a frame: its components are reached only
// through it. "ndParentFont" and "ndAutoSize" stand for the controls' ParentFont and AutoSize.
// Panels of our own that are no Qt group boxes keep their title in the dynamic property
// "Caption".
// Thread: GUI.
#pragma once

#include "support/TranslatableNode.h"

class QObject;
class QWidget;

namespace nd {

class QtTranslatableNode final : public TranslatableNode {
public:
    // isForm: object is the window the lines start from.
    explicit QtTranslatableNode(QObject& object, bool isForm = false);

    std::string NodeName() const override;
    bool IsFormOrFrame() const override;
    bool IsImageList() const override { return false; }
    std::unique_ptr<TranslatableNode> FindOwned(std::string_view name) override;
    TranslatableKind PropertyKind(std::string_view property) const override;
    std::unique_ptr<TranslatableNode> PropertyObject(std::string_view property) override;
    bool BooleanProperty(std::string_view property) const override;
    void SetIntegerProperty(std::string_view property, int value) override;
    bool SetEnumerationProperty(std::string_view property, std::string_view value) override;
    void SetStringProperty(std::string_view property, const std::string& value) override;
    bool SetListLines(std::string_view list, const std::vector<std::string>& lines) override;

private:
    // The kind of a property Qt itself holds for this object; Missing leaves the name to the
    // engine control's published properties.
    TranslatableKind QtKind(std::string_view property) const;

    QObject& object_;
    bool isForm_;
};

// Translates window (named as its language section, "fMain", "fOptions"...) from the program's
// language file of languageIndex; the number of properties set.
int TranslateWindow(QWidget& window, int languageIndex);

} // namespace nd
