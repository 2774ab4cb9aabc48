// TzmDXComboBox: the engine's drop-down list: a plain combo box that is a component and carries
// the library banner.
// Thread: GUI.
#pragma once

#include "engine/Component.h"
#include "engine/TzmDXComponent.h"

#include <QComboBox>

#include <string>

namespace nd {

class TzmDXComboBox : public QComboBox, public Component {
public:
    explicit TzmDXComboBox(Component* owner = nullptr, QWidget* parent = nullptr)
        : QComboBox(parent)
        , Component(owner)
    {
    }
    std::string zmDXAbout() const { return kLibraryBanner; }
};

} // namespace nd
