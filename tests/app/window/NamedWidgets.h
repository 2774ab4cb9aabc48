// The widgets a window's layout places: its named panels (group boxes) and their named direct
// children, the controls and frames (the parts inside a control or a frame are theirs to place).
// Also writes a window's layout text.
// Thread: GUI (tests).
#pragma once

#include <QGroupBox>
#include <QWidget>

#include <map>
#include <string>
#include <vector>

namespace nd::test {

inline std::vector<QWidget*> NamedWidgets(QWidget& window)
{
    std::vector<QWidget*> candidates;
    std::map<QString, int> uses;
    for (QObject* o : window.children()) {
        auto* panel = qobject_cast<QGroupBox*>(o);
        if (!panel)
            continue;
        candidates.push_back(panel);
        for (QObject* c : panel->children())
            if (auto* w = qobject_cast<QWidget*>(c); w && !w->isWindow())
                candidates.push_back(w);
    }
    for (QWidget* w : candidates)
        ++uses[w->objectName().toLower()];
    // A name two widgets share (the parts controls name alike) is no line's to address.
    std::vector<QWidget*> found;
    for (QWidget* w : candidates) {
        const QString name = w->objectName().toLower();
        if (!name.isEmpty() && !name.startsWith("qt_") && uses[name] == 1)
            found.push_back(w);
    }
    return found;
}

// The layout that keeps window as built: every named widget's place and size, "visible=True" for
// the shown ones (a layout that hid them is undone) and the window's font size for the panels (a
// style sheet would otherwise hold them at the font they had when first styled). Lines end in
// CR LF as the program's layout files do.
inline std::string DescribeLayout(QWidget& window)
{
    const std::string form = window.objectName().toStdString();
    std::string lines;
    int count = 0;
    const auto add = [&](const QWidget& w, const std::string& property, const std::string& value) {
        lines += form + "." + w.objectName().toStdString() + "." + property + "=" + value + "\r\n";
        ++count;
    };
    for (QWidget* w : NamedWidgets(window)) {
        add(*w, "left", std::to_string(w->x()));
        add(*w, "top", std::to_string(w->y()));
        add(*w, "width", std::to_string(w->width()));
        add(*w, "height", std::to_string(w->height()));
        if (!w->isHidden())
            add(*w, "visible", "True");
        if (w->parentWidget() == &window)
            add(*w, "Font.Size", std::to_string(window.font().pointSize()));
    }
    return "[Interface]\r\n" + lines
        + "[Counts]\r\nProbs, (you can clear that section)=" + std::to_string(count) + "\r\n";
}

} // namespace nd::test
